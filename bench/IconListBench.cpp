// The icon list drawing every Material Icons entry once on the raster
// surface, beside the same drawing done with Cairo directly.
//
// BM_DrawIconList draws the placeholder and the 932 names through the list's
// DrawItem, as a dropped list does while it scrolls: twelve rows of 24 pixels
// in turn, the third of them selected, the icon font made for every entry.
// BM_DrawIconListCairo, the peer, makes the same fills, glyphs and names with
// Cairo's own calls, its two font faces made once: the glyph at the left of
// its box and the name after it, each vertically centred. The list's and the
// layer's overhead together is the ratio of the two times.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/IconComboBox.h"
#include "iconfonts/IconFontTables.h"
#include "platform/CairoDC.h"
#include "platform/headless/Headless.h"

namespace {

constexpr int kWidth = 240;
constexpr int kRows = 12;
constexpr int kRowHeight = 24;

void RegisterMaterialIcons() {
    static const bool registered = platform::RegisterFontFile(
        platform::FromUtf8(GLIDEBAR_FONT_LIBRARY_DIR "Material Icons/MaterialIcons-Regular.ttf"));
    if (!registered) throw std::runtime_error("cannot load the Material Icons font");
}

// The placeholder, then the table's names in order, as the editor fills it.
std::vector<CString> Entries() {
    std::vector<CString> entries{u"(none)"};
    for (const IconTableRow& row : MaterialIconsTable()) entries.emplace_back(row.name);
    return entries;
}

RECT Row(int index) {
    const int top = index % kRows * kRowHeight;
    return RECT{0, top, kWidth, top + kRowHeight};
}

UINT State(int index) { return index % kRows == 2 ? ODS_SELECTED : 0; }

// The list on the headless back-end, in a window of its own.
struct List {
    List() {
        RegisterMaterialIcons();
        ui::UseBackend(&headless::Backend());
        headless::Reset();
        box = std::make_unique<CIconComboBox>();
        if (!window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0) ||
            !box->Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, RECT{0, 0, kWidth, 300},
                         &window, 5065))
            throw std::runtime_error("cannot make the icon list");
        box->iconFontName = u"Material Icons";
        box->iconFontLibraryFolder = platform::FromUtf8(GLIDEBAR_FONT_LIBRARY_DIR);
        for (const CString& entry : Entries()) box->AddString(entry);
    }
    ~List() { window.DestroyWindow(); }
    CWnd window;
    std::unique_ptr<CIconComboBox> box;
};

void SetColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The text with its left edge at x, its cell centred in [top, bottom).
void Text(cairo_t* cr, const std::string& text, double x, double top, double bottom) {
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_move_to(cr, x, std::floor((top + bottom - (font.ascent + font.descent)) / 2) + font.ascent);
    cairo_show_text(cr, text.c_str());
}

struct Peer {
    Peer()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kRows * kRowHeight)),
          cr(cairo_create(surface)),
          icon(cairo_toy_font_face_create("Material Icons", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL)),
          label(cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL)) {
        RegisterMaterialIcons();
        for (const CString& entry : Entries()) names.push_back(platform::ToUtf8(entry));
        glyphs.emplace_back();  // the placeholder has none
        for (const IconTableRow& row : MaterialIconsTable()) glyphs.push_back(platform::ToUtf8(CString(1, row.code)));
    }
    ~Peer() {
        cairo_font_face_destroy(label);
        cairo_font_face_destroy(icon);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Run() {
        for (size_t i = 0; i < names.size(); ++i) {
            const RECT row = Row(int(i));
            const bool selected = State(int(i)) != 0;
            SetColour(cr, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            cairo_rectangle(cr, row.left, row.top, row.right - row.left, row.bottom - row.top);
            cairo_fill(cr);
            SetColour(cr, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            if (i != 0) {
                cairo_set_font_face(cr, icon);
                cairo_set_font_size(cr, 16);
                Text(cr, glyphs[i], row.left + 2, row.top, row.bottom);
            }
            cairo_set_font_face(cr, label);
            cairo_set_font_size(cr, 11);
            Text(cr, names[i], row.left + 24, row.top, row.bottom);
        }
        cairo_surface_flush(surface);
    }
    std::vector<std::string> names;
    std::vector<std::string> glyphs;
    cairo_surface_t* surface;
    cairo_t* cr;
    cairo_font_face_t* icon;
    cairo_font_face_t* label;
};

void BM_DrawIconList(benchmark::State& state) {
    const List list;
    const auto dc = CCairoDC::Create(kWidth, kRows * kRowHeight, 96);
    const int count = list.box->GetCount();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            ui::input::DrawListItem(list.box->GetSafeHwnd(), i, *dc, Row(i), State(i));
        benchmark::DoNotOptimize(dc->GetPixel(0, 0));
    }
    state.counters["entries"] = count;
}
BENCHMARK(BM_DrawIconList)->Unit(benchmark::kMillisecond);

void BM_DrawIconListCairo(benchmark::State& state) {
    Peer peer;
    for (auto _ : state) {
        peer.Run();
        benchmark::DoNotOptimize(peer.surface);
    }
    state.counters["entries"] = double(peer.names.size());
}
BENCHMARK(BM_DrawIconListCairo)->Unit(benchmark::kMillisecond);

}  // namespace
