// Inline SVG icons beside opentype.js, and the glyph cache.
//
// BM_IconSvg makes the inline SVG of 100 Font Awesome icons, loading the font
// for every icon as the element does. Its peer, opentype.js, loads the same
// font file and writes the same glyphs' path data (bench/icon_svg_peer.mjs,
// run once through node); the counters give both per-icon times and the
// speed-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/TesselExtension.h"
#include "output/Format.h"

namespace {

constexpr size_t kIcons = 100;

void UseFolders(CTesselExtension& element) {
    const CString library = platform::FromUtf8(GLIDEBAR_FONT_LIBRARY_DIR);
    const CString awesome = platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR);
    element.SetFontLibraryFolder(library.c_str(), awesome.c_str());
}

// The first 100 Font Awesome icons in table order.
CStringArray Icons() {
    CTesselExtension element;
    CStringArray entries;
    element.GetIconFontMap(u"Font Awesome", entries);
    entries.resize(kIcons);
    return entries;
}

// Microseconds per glyph that opentype.js takes for the same icons.
double PeerMicrosecondsPerIcon() {
    static const double peer = [] {
        std::string command = std::string("node '") + GLIDEBAR_SOURCE_DIR "/bench/icon_svg_peer.mjs' '" +
                              GLIDEBAR_NODE_MODULES + "' '" + GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf' 10";
        for (const CString& entry : Icons()) command += " " + platform::ToUtf8(SplitIconMapEntry(entry).code);
        const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        double microseconds = 0;
        unsigned written = 0;
        if (!pipe || std::fscanf(pipe.get(), "%lf %u", &microseconds, &written) != 2 || written == 0)
            throw std::runtime_error("the opentype.js peer did not run: " + command);
        return microseconds;
    }();
    return peer;
}

void BM_IconSvg(benchmark::State& state) {
    CTesselExtension element;
    UseFolders(element);
    CStringArray names;
    for (const CString& entry : Icons()) names.emplace_back(SplitIconMapEntry(entry).name);
    const double peer = PeerMicrosecondsPerIcon();
    size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const CString& name : names) {
            CString svg = element.GetIconSVG(name, u"$ID$-icon");
            written += svg.size() > 200;
            benchmark::DoNotOptimize(svg);
        }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    const double ours = elapsed.count() / double(state.iterations() * kIcons);
    if (written != size_t(state.iterations()) * kIcons) state.SkipWithError("an icon had no outline");
    state.SetItemsProcessed(int64_t(state.iterations() * kIcons));
    state.counters["us_per_icon"] = ours;
    state.counters["opentype_us_per_icon"] = peer;
    state.counters["speedup"] = peer / ours;
}
BENCHMARK(BM_IconSvg)->Unit(benchmark::kMillisecond);

// A library font's glyph: answered from the cache, and looked up afresh
// (the map file read and walked) for comparison.
void BM_IconFontGlyph(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    CTesselExtension element;
    UseFolders(element);
    element.GetIconFontGlyph(u"Iconic", u"zoom-out");
    for (auto _ : state) {
        if (!cached) element.glyphCache.clear();
        benchmark::DoNotOptimize(element.GetIconFontGlyph(u"Iconic", u"zoom-out"));
    }
    state.SetLabel(cached ? "cached" : "uncached");
}
BENCHMARK(BM_IconFontGlyph)->Arg(1)->Arg(0);

}  // namespace
