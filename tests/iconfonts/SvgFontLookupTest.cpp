/*
 * Looks up icon names through an element and checks the path data, units per em and advance that
 * come back. The first test runs on the real font folders and takes its expected paths from the
 * raw SVG text, so the lookup isn't checked against itself. The second writes small fonts whose
 * tag order and spelling settle which glyph wins. Both reuse the two output integers between
 * calls, so the order of the lookups matters.
 */
#include <gtest/gtest.h>

#include "core/TesselExtension.h"
#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"

namespace {

using namespace icon_testing;

// The d attribute of the glyph tag that holds `marker`, read from the file's text.
CString GlyphPathInFile(const std::string& file, const std::string& marker) {
    const std::string text = support::ReadFile(file);
    // Searching backwards from the marker lands on the tag that encloses it, wherever the marker
    // stands among the attributes. The marker must occur in the file, or the search starts from
    // the end and gives the last glyph.
    const size_t tag = text.rfind("<glyph", text.find(marker));
    const size_t d = text.find("d=\"", tag) + 3;
    return Text(text.substr(d, text.find('"', d) - d));
}

TEST(SvgFontLookup, ReadsThePackagesSvgFonts) {
    CTesselExtension element;
    UseFolders(element, kLibrary, kFontAwesome);
    // Starting at -1 shows that the lookup itself wrote the values.
    int unitsPerEm = -1, horizAdvX = -1;
    const CString envelope = element.GetFontAwesomeSVG(u"envelope", unitsPerEm, horizAdvX);
    EXPECT_EQ(envelope, GlyphPathInFile(kFontAwesome + "fontawesome-webfont.svg", "unicode=\"&#xf0e0;\""));
    EXPECT_TRUE(envelope.starts_with(u"M")) << platform::ToUtf8(envelope);
    EXPECT_EQ(unitsPerEm, 1792);
    EXPECT_EQ(horizAdvX, 1536);

    unitsPerEm = horizAdvX = -1;
    const CString home = element.GetMaterialIconSVG(u"home", unitsPerEm, horizAdvX);
    EXPECT_EQ(home, GlyphPathInFile(kLibrary + "Material Icons/MaterialIcons-Regular.svg", "glyph-name=\"home\""));
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(unitsPerEm, 512);
    EXPECT_EQ(horizAdvX, 512);
    // The fixture below spells this glyph 3d_rotation, so the space has to match an underscore.
    EXPECT_FALSE(element.GetMaterialIconSVG(u"3d rotation", unitsPerEm, horizAdvX).empty());

    // Names outside the tables, or in another case, leave the outputs alone.
    unitsPerEm = horizAdvX = -7;
    EXPECT_EQ(element.GetFontAwesomeSVG(u"Envelope", unitsPerEm, horizAdvX), u"");
    EXPECT_EQ(element.GetMaterialIconSVG(u"Home", unitsPerEm, horizAdvX), u"");
    EXPECT_EQ(element.GetMaterialIconSVG(u"no such icon", unitsPerEm, horizAdvX), u"");
    EXPECT_EQ(unitsPerEm, -7);
    EXPECT_EQ(horizAdvX, -7);
}

TEST(SvgFontLookup, MatchesReferencesAsWrittenAndNamesWithoutCase) {
    const FixtureLibrary fixtures;
    // The bytes EF 83 A0 are U+F0E0 in UTF-8, so three glyphs name the same character. The two
    // decoys come first, so a lookup that decoded references or ignored their case would not
    // return "M1 2z".
    fixtures.Put("awesome", "fontawesome-webfont.svg",
                 "<?xml version=\"1.0\"?>\n<svg><metadata/><defs>\n<font id=\"f\" horiz-adv-x=\"100\">\n"
                 "<font-face units-per-em=\"200\"/>\n<glyph unicode=\"&#xF0E0;\" d=\"upper\"/>\n"
                 "<glyph unicode=\"\xEF\x83\xA0\" d=\"literal\"/>\n<glyph unicode=\"&#xf0e0;\" d=\"M1 2z\"/>\n"
                 "<font-face units-per-em=\"999\"/>\n</font><font horiz-adv-x=\"5\"/></defs></svg>\n");
    // HOME stands before the font-face and 3d_rotation after it, so only the second lookup can
    // pick up 48.
    fixtures.Put("lib/Material Icons", "MaterialIcons-Regular.svg",
                 "<svg><defs><font horiz-adv-x=\"24\"><glyph glyph-name=\"HOME\" d=\"h\"/>"
                 "<font-face units-per-em=\"48\"/><glyph glyph-name=\"3d_rotation\" d=\"r\"/></font></defs></svg>");
    fixtures.Put("second", "fontawesome-webfont.svg",
                 "<svg><defs></defs><defs><font horiz-adv-x=\"1\"><glyph unicode=\"&#xf0e0;\" d=\"x\"/></font></defs></svg>");
    fixtures.Put("truncated", "fontawesome-webfont.svg", Head(kFontAwesome + "fontawesome-webfont.svg", 30000));

    CTesselExtension element;
    int unitsPerEm = 0, horizAdvX = 0;
    UseFolders(element, fixtures.folder() + "lib/", fixtures.folder() + "awesome/");
    EXPECT_EQ(element.GetFontAwesomeSVG(u"envelope", unitsPerEm, horizAdvX), u"M1 2z");
    EXPECT_EQ(unitsPerEm, 200);  // the font-face after the glyph is not read
    EXPECT_EQ(horizAdvX, 100);
    // A glyph the file lacks: empty, with the outputs as far as the walk got.
    EXPECT_EQ(element.GetFontAwesomeSVG(u"twitter", unitsPerEm, horizAdvX), u"");
    EXPECT_EQ(unitsPerEm, 999);

    EXPECT_EQ(element.GetMaterialIconSVG(u"home", unitsPerEm, horizAdvX), u"h");
    // Still the 999 left by the twitter lookup, since the walk ended at HOME before any font-face.
    EXPECT_EQ(unitsPerEm, 999);
    EXPECT_EQ(horizAdvX, 24);
    EXPECT_EQ(element.GetMaterialIconSVG(u"3d rotation", unitsPerEm, horizAdvX), u"r");
    EXPECT_EQ(unitsPerEm, 48);

    // Only the first defs element is searched; a missing or cut file finds nothing.
    unitsPerEm = horizAdvX = -1;
    UseFolders(element, fixtures.folder() + "none/", fixtures.folder() + "second/");
    EXPECT_EQ(element.GetFontAwesomeSVG(u"envelope", unitsPerEm, horizAdvX), u"");
    EXPECT_EQ(element.GetMaterialIconSVG(u"home", unitsPerEm, horizAdvX), u"");
    EXPECT_EQ(horizAdvX, -1);
    UseFolders(element, fixtures.folder(), fixtures.folder() + "truncated/");
    EXPECT_EQ(element.GetFontAwesomeSVG(u"youtube-square", unitsPerEm, horizAdvX), u"");
    // The font-face lies within the 30000 bytes kept, so this output is set although no glyph is
    // found.
    EXPECT_EQ(unitsPerEm, 1792);
}

}  // namespace
