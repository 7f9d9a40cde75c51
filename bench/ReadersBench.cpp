// The readers beside their peers: Parse of a site structure of 10,000 pages
// in nested folders beside pugixml building its DOM from the same document,
// and ParseJson of an icon map of 10,000 glyphs beside nlohmann::json and the
// jsmn tokenizer on the same bytes.
#include <benchmark/benchmark.h>

#define JSMN_STATIC
#define JSMN_PARENT_LINKS  // closing brackets find their token as ParseJson does
#include <jsmn.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "platform/String.h"
#include "readers/XmlDocument.h"

namespace {

// Times the XML and JSON readers against other parsers on generated documents held in memory. Two
// builders write the text, and the accessors after them keep one UTF-8 and one UTF-16 copy of
// each, the second converted from the first, so the parsers see the same characters. The
// benchmarks then vary the encoding and whether a document is reused or made afresh in each
// iteration. Throughput counts bytes in the encoding a parser is given, so for this ASCII text
// equal times show twice the rate in UTF-16; compare times across encodings, not rates.
constexpr int kPages = 10'000;

// 20 folders of 5 subfolders of 100 pages; every fourth page has a bookmark.
std::string SiteStructure() {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<site>\n";
    int page = 0;
    for (int f = 0; f < 20; ++f) {
        const std::string folder = "folder" + std::to_string(f);
        s += "<folder name=\"Folder " + std::to_string(f) + "\" url=\"" + folder + "/index.html\">\n";
        for (int sub = 0; sub < 5; ++sub) {
            const std::string subfolder = "f" + std::to_string(f) + "/s" + std::to_string(sub);
            s += " <folder name=\"Section " + std::to_string(sub) + "\" url=\"" + subfolder + "/index.html\">\n";
            // Here p restarts in each subfolder while page runs through the whole site. The 20 x 5
            // subfolders get kPages / 100 pages each, so the total equals kPages only while that
            // is a multiple of 100.
            for (int p = 0; p < kPages / 100; ++p, ++page) {
                const std::string n = std::to_string(page);
                // This string hides the counter of the same name until the end of the body, which
                // is why the number is taken into n first; the loop header still steps the
                // counter. The tag is left open for either ending below.
                const std::string page = "<page name=\"Page " + n + "\" url=\"" + subfolder + "/p" + n + ".html\"";
                // The bookmark goes to p = 0, 4, 8 and so on: 25 of the 100 pages in a subfolder,
                // 2,500 in all.
                s += p % 4 ? page + "/>\n" : page + "><bookmark name=\"Top\"/></page>\n";
            }
            s += " </folder>\n";
        }
        s += "</folder>\n";
    }
    return s + "</site>\n";
}

std::string IconMap() {
    std::string s = "{\"icons\":{";
    for (int g = 0; g < kPages; ++g) {
        char code[8];
        // Codes run from e000 to 1070f (0xe000 + 9999), passing ffff at glyph 8192, so the longest
        // has five digits and fits the buffer with its terminator.
        std::snprintf(code, sizeof code, "%x", 0xe000 + g);
        s += std::string(g ? "," : "") + "\"" + code + "\":{\"name\":\"Glyph number " + std::to_string(g) + "\"}";
    }
    return s + "}}";
}

// Built on the first call and kept for the rest of the run. The benchmarks call this and the three
// accessors below before their loops, so neither building nor converting the shared text is timed.
const std::string& SiteUtf8() {
    static const std::string text = SiteStructure();
    return text;
}
const CString& SiteUtf16() {
    static const CString text = platform::FromUtf8(SiteUtf8());
    return text;
}
const std::string& MapUtf8() {
    static const std::string text = IconMap();
    return text;
}
const CString& MapUtf16() {
    static const CString text = platform::FromUtf8(MapUtf8());
    return text;
}

// Called after the loop, when the iteration count is complete.
void SetBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void BM_Xml_Parse(benchmark::State& state) {
    const CString& text = SiteUtf16();
    CXmlDocument doc;
    for (auto _ : state) {
        doc.Parse(text);
        benchmark::DoNotOptimize(doc.m_Root.m_Children.data());
    }
    state.counters["utf16_bytes"] = double(text.size() * sizeof(char16_t));
    SetBytes(state, text.size() * sizeof(char16_t));
}
BENCHMARK(BM_Xml_Parse)->Unit(benchmark::kMillisecond);

// A new document each time: no storage of an earlier tree to refill.
void BM_Xml_ParseNewDocument(benchmark::State& state) {
    const CString& text = SiteUtf16();
    for (auto _ : state) {
        // Declared inside the loop, so making and destroying the document are timed along with the
        // parse.
        CXmlDocument doc;
        doc.Parse(text);
        benchmark::DoNotOptimize(doc.m_Root.m_Children.data());
    }
    SetBytes(state, text.size() * sizeof(char16_t));
}
BENCHMARK(BM_Xml_ParseNewDocument)->Unit(benchmark::kMillisecond);

void BM_Xml_PugixmlUtf8(benchmark::State& state) {
    const std::string& text = SiteUtf8();
    pugi::xml_document doc;
    for (auto _ : state) {
        // load_buffer parses a private copy and leaves the text unchanged, so every iteration can
        // start from the same bytes; the copying is part of the time.
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.counters["utf8_bytes"] = double(text.size());
    SetBytes(state, text.size());
}
BENCHMARK(BM_Xml_PugixmlUtf8)->Unit(benchmark::kMillisecond);

void BM_Xml_PugixmlUtf8NewDocument(benchmark::State& state) {
    const std::string& text = SiteUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    SetBytes(state, text.size());
}
BENCHMARK(BM_Xml_PugixmlUtf8NewDocument)->Unit(benchmark::kMillisecond);

void BM_Xml_PugixmlWide(benchmark::State& state) {
    // Widens each UTF-16 unit to one wchar_t, which would be wrong for surrogate pairs where
    // wchar_t is four bytes.
    const std::wstring text(SiteUtf16().begin(), SiteUtf16().end());  // all of it is ASCII
    pugi::xml_document doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size() * sizeof(wchar_t), pugi::parse_default,
                                                 pugi::encoding_wchar));
    }
    SetBytes(state, text.size() * sizeof(wchar_t));
}
BENCHMARK(BM_Xml_PugixmlWide)->Unit(benchmark::kMillisecond);

// Whether ParseJson read the whole map: the "icons" element with every glyph.
bool ReadWholeMap(int result, const CXmlDocument& doc) {
    // A result of 0 counts as success. The size test comes before icons[0], so an empty root gives
    // false instead of an access past the end.
    const auto& icons = doc.m_Root.m_Children;
    return result == 0 && icons.size() == 1 && icons[0]->m_Children.size() == size_t(kPages);
}

void BM_Json_ParseJson(benchmark::State& state) {
    const CString& text = MapUtf16();
    CXmlDocument doc;
    int result = 0;
    // The result is kept for one check after the loop, which therefore covers the last parse only
    // and costs no measured time.
    for (auto _ : state) benchmark::DoNotOptimize(result = doc.ParseJson(text));
    if (!ReadWholeMap(result, doc)) state.SkipWithError("the map was not read whole");
    state.counters["utf16_bytes"] = double(text.size() * sizeof(char16_t));
    SetBytes(state, text.size() * sizeof(char16_t));
}
BENCHMARK(BM_Json_ParseJson)->Unit(benchmark::kMillisecond);

// A new document each time, as the icon font catalog reads a map: no tree
// to refill.
void BM_Json_ParseJsonNewDocument(benchmark::State& state) {
    const CString& text = MapUtf16();
    for (auto _ : state) {
        CXmlDocument doc;
        // The document ends with the iteration, so the check has to be made here. It only compares
        // a result and two sizes, little beside parsing 10,000 entries.
        if (!ReadWholeMap(doc.ParseJson(text), doc)) {
            state.SkipWithError("the map was not read whole");
            break;
        }
    }
    SetBytes(state, text.size() * sizeof(char16_t));
}
BENCHMARK(BM_Json_ParseJsonNewDocument)->Unit(benchmark::kMillisecond);

// What LoadJson does after reading the file: the 8-bit text to UTF-16 first.
void BM_Json_ParseJsonFromBytes(benchmark::State& state) {
    const std::string& bytes = MapUtf8();
    CXmlDocument doc;
    int result = 0;
    // The conversion is inside the timed expression, and the rate below counts the 8-bit bytes,
    // unlike the UTF-16 benchmarks above.
    for (auto _ : state) benchmark::DoNotOptimize(result = doc.ParseJson(platform::From8Bit(bytes)));
    if (!ReadWholeMap(result, doc)) state.SkipWithError("the map was not read whole");
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_Json_ParseJsonFromBytes)->Unit(benchmark::kMillisecond);

void BM_Json_Nlohmann(benchmark::State& state) {
    const std::string& bytes = MapUtf8();
    for (auto _ : state) {
        // Malformed text would throw here; freeing the value at the end of each iteration is timed
        // too.
        nlohmann::json json = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(json.size());
    }
    state.counters["utf8_bytes"] = double(bytes.size());
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_Json_Nlohmann)->Unit(benchmark::kMillisecond);

// Tokens only, into an array sized beforehand by a counting pass.
void BM_Json_Jsmn(benchmark::State& state) {
    const std::string& bytes = MapUtf8();
    jsmn_parser parser;
    jsmn_init(&parser);
    // With a null token array jsmn only counts. Each glyph takes four tokens (code, object, key,
    // name) and the wrapper three, so this makes 40,003.
    std::vector<jsmntok_t> tokens(size_t(jsmn_parse(&parser, bytes.data(), bytes.size(), nullptr, 0)));
    for (auto _ : state) {
        // The parser remembers its position, so without this reset it would go on from the end of
        // the text, where the previous pass stopped.
        jsmn_init(&parser);
        benchmark::DoNotOptimize(
            jsmn_parse(&parser, bytes.data(), bytes.size(), tokens.data(), unsigned(tokens.size())));
    }
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_Json_Jsmn)->Unit(benchmark::kMillisecond);

}  // namespace
