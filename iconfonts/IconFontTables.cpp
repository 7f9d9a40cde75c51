/*
 * Holds the fixed data on icon fonts and finds rows in the name-sorted icon tables.
 * FontAwesomeGlyph and MaterialIconGlyph share one binary search and differ in what they return
 * for an unknown name. The Glyphicons codes are stored as runs and expanded into a flat list on
 * first use.
 */
#include "iconfonts/IconFontTables.h"

#include <algorithm>
#include <vector>

namespace {

// Runs of consecutive code points, in list order.
struct CodeRun {
    char16_t first;
    char16_t last;
};

// Both ends belong to a run, so {0xE001, 0xE003} stands for three codes. The order is that of the
// resulting list, not numeric, and 0x00A5 and 0x20BD occur twice, so sorting or merging runs would
// change the list.
constexpr CodeRun kGlyphiconsRuns[] = {
    {0x002A, 0x002A}, {0x002B, 0x002B}, {0x20AC, 0x20AC}, {0x2212, 0x2212}, {0x2601, 0x2601},
    {0x2709, 0x2709}, {0x270F, 0x270F}, {0xE001, 0xE003}, {0xE005, 0xE009}, {0xE010, 0xE019},
    {0xE020, 0xE029}, {0xE030, 0xE039}, {0xE040, 0xE049}, {0xE050, 0xE059}, {0xE060, 0xE060},
    {0xE062, 0xE069}, {0xE070, 0xE079}, {0xE080, 0xE089}, {0xE090, 0xE097}, {0xE101, 0xE109},
    {0xE110, 0xE119}, {0xE120, 0xE129}, {0xE130, 0xE139}, {0xE140, 0xE146}, {0xE148, 0xE148},
    {0xE149, 0xE149}, {0xE150, 0xE159}, {0xE160, 0xE169}, {0xE170, 0xE179}, {0xE180, 0xE189},
    {0xE190, 0xE195}, {0xE197, 0xE199}, {0xE200, 0xE206}, {0xE209, 0xE209}, {0xE210, 0xE216},
    {0x26FA, 0x26FA}, {0xE218, 0xE218}, {0xE219, 0xE219}, {0xF8FF, 0xF8FF}, {0xE221, 0xE221},
    {0x231B, 0x231B}, {0xE223, 0xE227}, {0x00A5, 0x00A5}, {0x00A5, 0x00A5}, {0x20BD, 0x20BD},
    {0x20BD, 0x20BD}, {0xE230, 0xE239}, {0xE240, 0xE249}, {0xE250, 0xE259}, {0xE260, 0xE260},
};

// IconFontFamilyName compares the display name exactly, including case; a font without a row here
// gets its family name from its font file.
constexpr IconFontFamily kFamilies[] = {
    {u"Font Awesome", u"FontAwesome"},
    {u"Material Icons", u"Material Icons"},
    {u"Drip Icons", u"dripicons-v2"},
    {u"Elusive Icons", u"elusiveicons"},
    {u"Feather", u"feathericon"},
    {u"Font Awesome 5 Brands", u"Font Awesome 5 Brands"},
    {u"Font Awesome 5 Regular", u"Font Awesome 5 Free"},
    {u"Font Awesome 5 Solid", u"Font Awesome 5 Free Solid"},
    {u"Foundation Icons", u"fontcustom"},
    {u"Glyphicons Halflings", u"GLYPHICONS Halflings"},
    {u"Ionicons", u"Ionicons"},
    {u"Linea Arrows", u"linea-arrows-10"},
    {u"Linea Basic", u"linea-basic-10"},
    {u"Linea Basic Elaboration", u"linea-basic-elaboration-10"},
    {u"Linea Ecommerce", u"linea-ecommerce-10"},
    {u"Linea Music", u"linea-music-10"},
    {u"Linea Software", u"linea-software-10"},
    {u"Linea Weather", u"linea-weather-10"},
    {u"Linearicons Free", u"Linearicons-Free"},
    {u"LineAwesome", u"LineAwesome"},
    {u"Open Iconic", u"Icons iconic"},
};

}  // namespace

const IconTableRow* FindIconRow(std::span<const IconTableRow> table, CStringView name) {
    // By halves: the preview looks up every item's icon on every draw.
    const auto row = std::lower_bound(table.begin(), table.end(), name,
                                      [](const IconTableRow& r, CStringView n) { return r.name < n; });
    // The search returns the first row not less than the name, which may be a different, greater
    // name or the end, hence both tests.
    return row != table.end() && row->name == name ? &*row : nullptr;
}

CString FontAwesomeGlyph(CStringView name) {
    const IconTableRow* row = FindIconRow(FontAwesomeTable(), name);
    return row != nullptr ? CString(1, row->code) : CString();
}

CString MaterialIconGlyph(CStringView name) {
    const IconTableRow* row = FindIconRow(MaterialIconsTable(), name);
    // The result is never empty, so a caller that must recognise an unknown name has to ask
    // FindIconRow itself, as GetMaterialIconSVG does.
    return CString(1, row != nullptr ? row->code : u'\xE88A');
}

std::span<const char16_t> GlyphiconsHalflingsCodes() {
    // Built once and kept until the program ends, so the returned span stays valid for callers.
    static const std::vector<char16_t> codes = [] {
        std::vector<char16_t> list;
        for (const CodeRun& run : kGlyphiconsRuns)
            for (char32_t code = run.first; code <= run.last; ++code) list.push_back(char16_t(code));
        return list;
    }();
    return codes;
}

// Each character serves as both name and code of one entry. The header's extern declaration gives
// this constant external linkage; without it, a const at namespace scope would be local to this
// source.
const CStringView FallbackIconCharacters =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890`-=[]\\;',./~!@#$%^&*()_+{}|:\"<>?";

std::span<const IconFontFamily> IconFontFamilyTable() { return kFamilies; }
