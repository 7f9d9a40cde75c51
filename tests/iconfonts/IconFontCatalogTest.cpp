#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/TesselExtension.h"
#include "iconfonts/IconFontCatalog.h"
#include "iconfonts/IconFontTables.h"
#include "output/Format.h"
#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"

namespace {

using namespace icon_testing;

CStringArray MapOf(CTesselExtension& element, CStringView font) {
    CStringArray entries;
    element.GetIconFontMap(font, entries);
    return entries;
}

bool Has(const CStringArray& entries, CStringView entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool NamesSorted(const CStringArray& entries) {
    return std::is_sorted(entries.begin(), entries.end(), [](const CString& a, const CString& b) {
        return SplitIconMapEntry(a).name < SplitIconMapEntry(b).name;
    });
}

// name -> code point of every `.fa-NAME:before` rule of a Font Awesome style sheet.
std::multimap<std::string, unsigned> FontAwesomeSheet(const std::string& package) {
    const std::string css = support::ReadFile(kNodeModules + "/" + package + "/css/font-awesome.css");
    static const std::regex rule(R"re(((?:\.fa-[a-z0-9-]+:before\s*,?\s*)+)\{\s*content:\s*"\\([0-9a-f]+)")re");
    static const std::regex name(R"(\.fa-([a-z0-9-]+):before)");
    std::multimap<std::string, unsigned> names;
    for (std::sregex_iterator r(css.begin(), css.end(), rule), end; r != end; ++r) {
        const std::string selectors = (*r)[1];
        for (std::sregex_iterator n(selectors.begin(), selectors.end(), name); n != end; ++n)
            names.emplace((*n)[1], std::stoul((*r)[2], nullptr, 16));
    }
    return names;
}

class IconFontCatalog : public ::testing::Test {
protected:
    void SetUp() override { UseFolders(element, kLibrary, kFontAwesome); }
    CTesselExtension element;
};

TEST_F(IconFontCatalog, FontAwesomeTableNamesEachPublishedCodePointOnce) {
    const CStringArray map = MapOf(element, u"Font Awesome");
    ASSERT_EQ(map.size(), 636u);
    EXPECT_EQ(map[0], u"500px|f26e");
    EXPECT_EQ(map[1], u"adjust|f042");
    EXPECT_EQ(map.back(), u"youtube-square|f166");
    EXPECT_TRUE(NamesSorted(map));
    for (const CStringView row : {u"envelope|f0e0", u"instagram|f16d", u"twitter|f099", u"youtube|f167",
                                  u"glass|f000", u"font-awesome|f2b4", u"gear|f013", u"times|f00d",
                                  u"save|f0c7", u"edit|f044", u"facebook|f09a", u"facebook-f|f09a",
                                  u"circle-thin|f1db", u"genderless|f1db", u"inr|f156", u"rupee|f156"})
        EXPECT_TRUE(Has(map, row)) << platform::ToUtf8(row);
    for (const CStringView alias : {u"cog", u"close", u"floppy-o", u"pencil-square-o", u"fa"})
        EXPECT_TRUE(FontAwesomeGlyph(alias).empty()) << platform::ToUtf8(alias);

    // Every row is a name that a published Font Awesome 4 release gives that
    // code point, and every code point of the current release has a row.
    std::multimap<std::string, unsigned> published;
    std::istringstream releases(GLIDEBAR_FONT_AWESOME_RELEASES);
    for (std::string release; releases >> release;)
        published.merge(FontAwesomeSheet("font-awesome-" + release));
    const auto current = FontAwesomeSheet("font-awesome");
    published.insert(current.begin(), current.end());
    std::map<unsigned, int> names;
    for (const CString& entry : map) {
        const IconMapEntry fields = SplitIconMapEntry(entry);
        const std::string name = platform::ToUtf8(fields.name);
        const unsigned code = platform::ParseLeadingHex(fields.code);
        const auto [first, last] = published.equal_range(name);
        EXPECT_TRUE(std::any_of(first, last, [code](const auto& row) { return row.second == code; })) << name;
        ++names[code];
    }
    EXPECT_EQ(names.size(), 633u);
    for (const auto& row : current)
        EXPECT_TRUE(names.count(row.second) || row.second == 0xF22D) << row.first;
    for (const auto& [code, count] : names)
        EXPECT_EQ(count, code == 0xF1DB || code == 0xF09A || code == 0xF156 ? 2 : 1) << std::hex << code;
}

TEST_F(IconFontCatalog, MaterialIconsTableIsTheCodepointsFile) {
    const CStringArray map = MapOf(element, u"Material Icons");
    ASSERT_EQ(map.size(), 932u);
    EXPECT_EQ(map[0], u"3d rotation|e84d");
    EXPECT_EQ(map.back(), u"zoom out map|e56b");
    EXPECT_TRUE(NamesSorted(map));
    for (const CStringView row : {u"ac unit|eb3b", u"home|e88a", u"menu|e5d2", u"search|e8b6"})
        EXPECT_TRUE(Has(map, row)) << platform::ToUtf8(row);

    std::istringstream codepoints(
        support::ReadFile(kNodeModules + "/material-design-icons-iconfont/dist/fonts/codepoints"));
    std::set<CString> published;
    for (std::string name, code; codepoints >> name >> code;) {
        std::replace(name.begin(), name.end(), '_', ' ');
        published.insert(Text(name + "|" + code));
    }
    EXPECT_EQ(std::set<CString>(map.begin(), map.end()), published);
}

TEST_F(IconFontCatalog, GlyphiconsInAnyCase) {
    for (const CStringView font : {u"GLYPHICONS HALFLINGS", u"glyphicons halflings", u"Glyphicons Halflings"}) {
        const CStringArray map = MapOf(element, font);
        ASSERT_EQ(map.size(), 260u);
        EXPECT_EQ(map[0], u"002a|002a");
        EXPECT_EQ(map.back(), u"e260|e260");
        EXPECT_EQ(std::count(map.begin(), map.end(), u"00a5|00a5"), 2);
        EXPECT_EQ(std::count(map.begin(), map.end(), u"20bd|20bd"), 2);
        // The run where the list leaves code order.
        const CStringArray run = {u"e216|e216", u"26fa|26fa", u"e218|e218", u"e219|e219", u"f8ff|f8ff",
                                  u"e221|e221", u"231b|231b", u"e223|e223"};
        EXPECT_NE(std::search(map.begin(), map.end(), run.begin(), run.end()), map.end());
        EXPECT_FALSE(Has(map, u"e061|e061"));
    }
}

TEST_F(IconFontCatalog, FallbackForFontsWithoutAMap) {
    // Wrong case and the name without a space do not reach the built-in table.
    for (const CStringView font : {u"font awesome", u"FontAwesome", u"No Such Font"}) {
        const CStringArray map = MapOf(element, font);
        ASSERT_EQ(map.size(), 94u);
        EXPECT_EQ(map[0], u"a|a");
        EXPECT_EQ(map[26], u"A|A");
        EXPECT_EQ(map[52], u"1|1");
        EXPECT_EQ(map[61], u"0|0");
        EXPECT_EQ(map[62], u"`|`");
        EXPECT_EQ(map.back(), u"?|?");
        std::set<char16_t> characters;
        for (const CString& entry : map) {
            ASSERT_EQ(entry.size(), 3u);
            EXPECT_EQ(entry[0], entry[2]);
            characters.insert(entry[0]);
        }
        EXPECT_EQ(characters.size(), 94u);
        EXPECT_FALSE(characters.count(u' '));
    }
}

TEST_F(IconFontCatalog, LibraryFontFromItsGeneratedMap) {
    const CStringArray map = MapOf(element, u"Iconic");
    ASSERT_EQ(map.size(), 223u);
    EXPECT_EQ(map[0], u"account-login|e000");
    EXPECT_EQ(map.back(), u"zoom-out|e0de");
    EXPECT_EQ(element.GetIconFontGlyph(u"Iconic", u"Zoom-Out"), u"\xE0DE");
    EXPECT_EQ(element.GetFamilyName(u"Iconic"), u"Icons");
    EXPECT_EQ(element.GetIconFontFileName(u"Iconic"), Text(kIconicTtf));
}

TEST(IconFontMapFile, ReadsTheFirstMapFileOfTheFontsFolder) {
    const FixtureLibrary library;
    library.Put("Json", "a.json",
                R"({"icons":{"e900":{"name":"Home"},"e901":{"name":"News","alias":"Paper &amp; Ink"}}})");
    library.Put("Json", "b.json", R"({"icons":{"e902":{"name":"Second file"}}})");
    library.Put("Ijmap", "m.ijmap", R"({"ICONS":{"e910":{"name":"Only ijmap"}}})");
    library.Put("Both", "m.ijmap", R"({"icons":{"e920":{"name":"From ijmap"}}})");
    library.Put("Both", "m.json", R"({"icons":{"e921":{"name":"From json"}}})");
    library.MakeFolder("FolderFirst/a.json");
    library.Put("FolderFirst", "b.json", R"({"icons":{"e930":{"name":"After the folder"}}})");
    // A folder matching ".json" stops the search for ".ijmap".
    library.MakeFolder("OnlyFolder/a.json");
    library.Put("OnlyFolder", "m.ijmap", R"({"icons":{"e940":{"name":"Never read"}}})");
    library.Put("NoIcons", "m.json", R"({"glyphs":{"e950":{"name":"X"}}})");
    library.Put("Broken", "m.json", R"({"icons":{"e960":{"name":"X"})");
    library.Put("Empty", "m.json", "");
    library.Put("Truncated", "m.ijmap",
                Head(kLibrary + "Material Icons/MaterialIcons-Regular.ijmap", 5000));
    library.Put("Whole", "m.ijmap", support::ReadFile(kLibrary + "Material Icons/MaterialIcons-Regular.ijmap"));

    CTesselExtension element;
    UseFolders(element, library.folder(), kFontAwesome);
    EXPECT_EQ(MapOf(element, u"Json"), (CStringArray{u"Home|e900", u"News|e901", u"Paper & Ink|e901"}));
    EXPECT_EQ(MapOf(element, u"Ijmap"), (CStringArray{u"Only ijmap|e910"}));
    EXPECT_EQ(MapOf(element, u"Both"), (CStringArray{u"From json|e921"}));
    EXPECT_EQ(MapOf(element, u"FolderFirst"), (CStringArray{u"After the folder|e930"}));
    for (const CStringView font : {u"OnlyFolder", u"NoIcons", u"Broken", u"Empty", u"Truncated"})
        EXPECT_EQ(MapOf(element, font).size(), 94u) << platform::ToUtf8(font);
    const CStringArray whole = MapOf(element, u"Whole");
    ASSERT_EQ(whole.size(), 932u);
    EXPECT_EQ(whole[0], u"3d Rotation|e84d");
}

TEST(IconFontMapFile, FontNamesStayInsideTheLibrary) {
    const FixtureLibrary root;
    root.Put("Outside", "m.json", R"({"icons":{"e900":{"name":"Escaped"}}})");
    root.Put("Outside", "font.ttf", "not a font");
    root.Put("lib/Inside", "m.json", R"({"icons":{"e901":{"name":"Inside"}}})");
    root.Put("lib/Inside/Deeper", "m.json", R"({"icons":{"e902":{"name":"Deeper"}}})");
    root.Put("lib", "top.json", R"({"icons":{"e903":{"name":"Library root"}}})");
    root.Put("lib", "top.ttf", "not a font");

    // Dots inside a name are part of a plain folder name.
    for (const std::string dotted : {"A..B", "Inside..", "..Leading"}) {
        root.Put("lib/" + dotted, "m.json", R"({"icons":{"e904":{"name":"Dotted"}}})");
        root.Put("lib/" + dotted, "font.ttf", support::ReadFile(kIconicTtf));
    }

    CTesselExtension element;
    UseFolders(element, root.folder() + "lib/", kFontAwesome);
    EXPECT_EQ(MapOf(element, u"Inside"), (CStringArray{u"Inside|e901"}));
    for (const CStringView font : {u"A..B", u"Inside..", u"..Leading"}) {
        EXPECT_EQ(MapOf(element, font), (CStringArray{u"Dotted|e904"})) << platform::ToUtf8(font);
        EXPECT_EQ(element.GetIconFontFileName(font), Text(root.folder() + "lib/" + platform::ToUtf8(font) + "/font.ttf"));
        EXPECT_EQ(element.GetFamilyName(font), u"Icons") << platform::ToUtf8(font);
    }
    for (const CStringView font : std::initializer_list<CStringView>{u"../Outside", u"..", u"Inside/Deeper", u"Inside\\..\\..\\Outside",
                                   u"Inside/../../Outside", u"", u".", CStringView(u"Inside\0x", 8)}) {
        EXPECT_EQ(MapOf(element, font).size(), 94u) << platform::ToUtf8(font);
        EXPECT_EQ(element.GetIconFontFileName(font), u"") << platform::ToUtf8(font);
    }
    // Without a library folder nothing is looked up relative to the working folder.
    CTesselExtension unset;
    EXPECT_EQ(unset.GetIconFontFileName(u"Inside"), u"");
    EXPECT_EQ(MapOf(unset, u"Inside").size(), 94u);
}

TEST(IconFontGlyph, CodeTextsAndCodePointsAboveTheBasicPlane) {
    const FixtureLibrary library;
    library.Put("Codes", "m.json",
                R"({"icons":{"f000":{"name":"Four"},"7":{"name":"Seven"},"1f600":{"name":"Smile"},)"
                R"("ffff":{"name":"Top"},"110000":{"name":"Beyond"},"zz":{"name":"None"}}})");
    CTesselExtension element;
    UseFolders(element, library.folder(), kFontAwesome);
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"four"), u"\xF000");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"Seven"), u"7");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"Smile"), u"\xD83D\xDE00");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"Top"), u"\xFFFF");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"None"), CString(1, u'\0'));
    // No character has this code: no glyph, and nothing cached.
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"Beyond"), u"");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"Missing"), u"");
    EXPECT_EQ(element.glyphCache.count(u"Codes|Beyond") + element.glyphCache.count(u"Codes|Missing"), 0u);

    // The cache is never invalidated: a changed map is not read again for
    // names already looked up.
    library.Put("Codes", "m.json", R"({"icons":{"f001":{"name":"Four"}}})");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"four"), u"\xF000");
    EXPECT_EQ(element.GetIconFontGlyph(u"Codes", u"Four"), u"\xF001");
}

TEST_F(IconFontCatalog, GlyphLookupIgnoresCaseAndIsCached) {
    EXPECT_EQ(element.GetIconFontGlyph(u"Material Icons", u"HOME"), u"\xE88A");
    EXPECT_EQ(element.glyphCache.at(u"Material Icons|HOME"), u"\xE88A");
    element.glyphCache[u"Material Icons|HOME"] = u"X";
    EXPECT_EQ(element.GetIconFontGlyph(u"Material Icons", u"HOME"), u"X");
    EXPECT_EQ(element.GetIconFontGlyph(u"Material Icons", u"Home"), u"\xE88A");
    EXPECT_EQ(element.glyphCache.size(), 2u);

    EXPECT_EQ(element.GetIconFontGlyph(u"Font Awesome", u"Envelope"), u"\xF0E0");
    EXPECT_EQ(element.GetIconFontGlyph(u"GLYPHICONS Halflings", u"E218"), u"\xE218");
    // The fallback entries: "A" finds "a|a" first; the bar's entry is never found.
    EXPECT_EQ(element.GetIconFontGlyph(u"No Such Font", u"A"), u"a");
    EXPECT_EQ(element.GetIconFontGlyph(u"No Such Font", u"|"), u"");
    EXPECT_EQ(element.GetIconFontGlyph(u"Font Awesome", u"no-such-icon"), u"");
}

TEST(IconFontTables, DirectLookups) {
    EXPECT_EQ(FontAwesomeGlyph(u"envelope"), u"\xF0E0");
    EXPECT_EQ(FontAwesomeGlyph(u"Envelope"), u"");
    EXPECT_EQ(FontAwesomeGlyph(u"no-such-icon"), u"");
    EXPECT_EQ(MaterialIconGlyph(u"3d rotation"), u"\xE84D");
    EXPECT_EQ(MaterialIconGlyph(u"spa"), u"\xEB4C");
    EXPECT_EQ(MaterialIconGlyph(u"Home"), u"\xE88A");
    EXPECT_EQ(MaterialIconGlyph(u"menu"), u"\xE5D2");
    // Every row is found by its name, and names between rows are not: the
    // lookup goes by halves over the sorted tables.
    for (const auto table : {FontAwesomeTable(), MaterialIconsTable()}) {
        for (const IconTableRow& row : table) {
            const IconTableRow* found = FindIconRow(table, row.name);
            ASSERT_NE(found, nullptr) << platform::ToUtf8(row.name);
            EXPECT_EQ(found->name, row.name);
            EXPECT_EQ(found, &*std::find_if(table.begin(), table.end(), [&](const IconTableRow& r) {
                return r.name == row.name;
            })) << platform::ToUtf8(row.name);
            EXPECT_EQ(FindIconRow(table, CString(row.name) + u"!"), nullptr) << platform::ToUtf8(row.name);
        }
        EXPECT_EQ(FindIconRow(table, u""), nullptr);
        EXPECT_EQ(FindIconRow(table, u"\xFFFF"), nullptr);
    }
}

TEST_F(IconFontCatalog, DrawnGlyphsTakeTheBuiltInTablesOnlyForTheTwoFonts) {
    const struct {
        CStringView font, icon, glyph;
        bool cached;
    } cases[] = {
        {u"Font Awesome", u"envelope", u"\xF0E0", false},
        {u"FontAwesome", u"envelope", u"\xF0E0", false},
        {u"Font Awesome", u"Envelope", u"", false},  // the catalog would ignore case
        {u"Material Icons", u"search", u"\xE8B6", false},
        {u"Material Icons", u"HOME", u"\xE88A", false},  // unknown: the "home" glyph
        {u"Material Icons", u"no such icon", u"\xE88A", false},
        {u"Iconic", u"Aperture", u"\xE007", true},
        {u"Iconic", u"no-such-icon", u"", false},
        {u"font awesome", u"envelope", u"", false},  // the fallback map
        {u"Material icons", u"B", u"b", true},
    };
    for (const auto& c : cases) {
        const CString key = CString(c.font) + u"|" + CString(c.icon);
        element.glyphCache.clear();
        EXPECT_EQ(DrawnIconGlyph(element, c.font, c.icon), c.glyph) << platform::ToUtf8(key);
        EXPECT_EQ(element.glyphCache.count(key), c.cached ? 1u : 0u) << platform::ToUtf8(key);
    }
}

TEST_F(IconFontCatalog, FamilyNamesAndFontFiles) {
    EXPECT_EQ(element.GetFamilyName(u"Open Iconic"), u"Icons iconic");
    EXPECT_EQ(element.GetFamilyName(u"Font Awesome"), u"FontAwesome");
    EXPECT_EQ(element.GetFamilyName(u"Linea Weather"), u"linea-weather-10");
    EXPECT_EQ(element.GetFamilyName(u"open iconic"), u"open iconic");
    EXPECT_EQ(element.GetFamilyName(u"Material Icons"), u"Material Icons");
    EXPECT_EQ(IconFontFamilyTable().size(), 21u);
    EXPECT_EQ(element.GetIconFontFileName(u"Material Icons"), Text(kMaterialTtf));
    EXPECT_EQ(element.GetIconFontFileName(u"Nowhere"), u"");
    EXPECT_EQ(element.GetFontAwesomeFileName(), Text(kAwesomeTtf));

    const FixtureLibrary library;
    library.MakeFolder("Fonts/a.ttf");
    library.Put("Fonts", "b.ttf", support::ReadFile(kIconicTtf));
    library.Put("Fonts", "c.ttf", support::ReadFile(kMaterialTtf));
    library.Put("Garbage", "g.ttf", "no font at all");
    library.Put("Truncated", "t.ttf", Head(kIconicTtf, 200));
    CTesselExtension fixtures;
    UseFolders(fixtures, library.folder(), kFontAwesome);
    EXPECT_EQ(fixtures.GetIconFontFileName(u"Fonts"), Text(library.folder() + "Fonts/b.ttf"));
    EXPECT_EQ(fixtures.GetFamilyName(u"Fonts"), u"Icons");
    EXPECT_EQ(fixtures.GetFamilyName(u"Garbage"), u"Garbage");
    EXPECT_EQ(fixtures.GetFamilyName(u"Truncated"), u"Truncated");
    EXPECT_EQ(fixtures.GetFamilyName(u"Nowhere"), u"Nowhere");
}

TEST(IconFontCatalogHelpers, HexCodesAndFolders) {
    EXPECT_EQ(HexCode(0x2A), u"002a");
    EXPECT_EQ(HexCode(0xF26E), u"f26e");
    EXPECT_EQ(HexCode(0x1F600), u"1f600");
    EXPECT_EQ(GlyphCodePoint(u"\xD83D\xDE00"), 0x1F600u);
    EXPECT_EQ(GlyphCodePoint(u"\xF0E0"), 0xF0E0u);
    EXPECT_EQ(GlyphCodePoint(u"\xD83D"), 0xD83Du);
    EXPECT_EQ(FontFolder(u"/lib/", u"Font"), u"/lib/Font/");
}

}  // namespace
