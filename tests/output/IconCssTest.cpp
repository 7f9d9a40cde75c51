/*
 * Checks the style rules for menu icons, both as glyphs of an icon font and as inline SVG, and the
 * rules that resize a menu at a breakpoint. Each test sets public fields on a fresh element, asks
 * it for CSS and compares the exact text, with $ID$ still in place as the element's id. The font
 * chosen decides how much is written: Font Awesome gets a size rule only, while other fonts also
 * get a font-family rule and one rule for each icon name. Expected text is written with plain line
 * breaks and passed through Lines, because the generated CSS uses CR LF.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/TesselExtension.h"
#include "tests/output/Lines.h"
#include "tests/support/Files.h"
#include "tests/support/MenuBuilders.h"
#include "tests/support/TempFolder.h"

namespace {

using support::Item;

TEST(IconCss, NoNamesNoRules) {
    // An empty name list gives no CSS at all, not even the size rule, in font mode and in SVG mode
    // alike.
    for (const int svg : {0, 1}) {
        CTesselExtension element;
        element.inlineSvg = svg;
        CStringArray none;
        EXPECT_EQ(element.GetIconCSS(none, 32, 0), u"") << svg;
    }
}

TEST(IconCss, InlineSvgRules) {
    // The two rules, with the shadow lines given (empty when it is off).
    const auto rules = [](CStringView shadow, CStringView hoverShadow) {
        // Only the fixed parts go through Lines. The shadow lines arrive with CR LF already, and
        // converting them again would double the carriage return.
        return Lines(uR"(.$ID$-icon
{
   fill: #FF0000;
   font-size: 0;
   overflow: visible;
   width: 24px;
   height: 24px;
   line-height: 24px;
   vertical-align: middle;
)") + CString(shadow) + Lines(u"}\n#$ID$ a:hover .$ID$-icon\n{\n   fill: #DEDEDE;\n") + CString(hoverShadow) +
               Lines(u"}\n");
    };
    CTesselExtension element;
    element.inlineSvg = 1;
    element.textColor = 0x0000FF;
    element.shadowAlpha = 128;
    element.shadowHoverColor = 0xFFFFFF;
    // The names only have to be present: two icons still give a single pair of rules, since all
    // inline icons share the class $ID$-icon.
    CStringArray names{u"home", u"menu"};
    EXPECT_EQ(element.GetIconCSS(names, 24, 0),
              rules(u"   filter: drop-shadow(1px 1px 4px rgba(0,0,0,0.50));\r\n",
                    u"   filter: drop-shadow(1px 1px 4px rgba(255,255,255,0.50));\r\n"));

    // With blur and both offsets at zero the filter lines vanish, although the shadow's alpha and
    // colours are still set.
    element.shadowBlur = element.shadowOffsetX = element.shadowOffsetY = 0;
    EXPECT_EQ(element.GetIconCSS(names, 24, 0), rules(u"", u""));
}

TEST(IconCss, FontAwesomeHasOnlyTheSizeRule) {
    for (const char16_t* font : {u"Font Awesome", u"FontAwesome"}) {
        CTesselExtension element;
        // Either spelling of the name leaves out the font-family rule and the rules for single
        // icons, so "home" appears nowhere in the result.
        element.iconFontName = font;
        CStringArray names{u"home"};
        EXPECT_EQ(element.GetIconCSS(names, 40, 0),
                  Lines(u"#$ID$ li i\n{\n   text-align: center;\n   vertical-align: middle;\n"
                        u"   font-size: 40px;\n   width: 40px;\n}\n"));
    }
}

TEST(IconCss, MaterialIconsFromTheStyleSheet) {
    CTesselExtension element;
    element.iconFontName = u"Material Icons";
    // "home" is used by two items but gets one rule, in the place of its first use, and the item
    // without an icon adds none.
    element.items = {Item(u"a").Icon(u"home"), Item(u"b"), Item(u"c").Icon(u"home"), Item(u"d").Icon(u"zoom out map")};
    const CString css = element.GetCSS();
    const CString rules = Lines(uR"(#$ID$ li i
{
   text-align: center;
   vertical-align: middle;
   font-size: 32px;
   width: 32px;
}
#$ID$ i
{
   position: relative;
   left: 0;
   top: 0;
   display: inline-block;
   font-family: "Material Icons";
   font-style: normal;
   font-weight: normal;
   line-height: 1;
}
#$ID$ .home:before
{
   content: "\e88a";
}
#$ID$ .zoom-out-map:before
{
   content: "\e56b";
}
)");
    // Without this stop a shorter style sheet would make the unsigned subtraction below wrap round
    // to a huge start position.
    ASSERT_GE(css.size(), rules.size());
    EXPECT_EQ(css.substr(css.size() - rules.size()), rules);
}

// The per-name rules at the end of the font icons' style sheet.
CString NameRules(CTesselExtension& element, CStringArray names) {
    const CString css = element.GetIconCSS(names, 16, 0);
    // The general rules select "li i" and "i", so the first "#$ID$ ." marks the start of the rules
    // for single names. When there are none the result is empty, as npos is no valid start for
    // substr.
    const size_t first = css.find(u"#$ID$ .");
    return first == CString::npos ? CString() : css.substr(first);
}

// A font without a map file gives each glyph as itself, which the content
// string takes by its code: "\b" alone would be U+000B. A selector cannot
// start with a digit, so the digit is escaped there, and only there.
TEST(IconCss, FallbackGlyphsAndLeadingDigitsAsEscapes) {
    CTesselExtension element;
    element.iconFontName = u"No Such Font";
    // The space after the four digits ends the escape, in the content string and in the selector
    // alike.
    EXPECT_EQ(NameRules(element, {u"b", u"f", u"A", u"0", u"~"}), Lines(uR"(#$ID$ .b:before
{
   content: "\0062 ";
}
#$ID$ .f:before
{
   content: "\0066 ";
}
#$ID$ .A:before
{
   content: "\0041 ";
}
#$ID$ .\0030 :before
{
   content: "\0030 ";
}
#$ID$ .~:before
{
   content: "\007e ";
}
)"));

    element.iconFontName = u"Material Icons";
    // Here the space in the selector matters: "d" is itself a hexadecimal digit, so "\0033d" would
    // be read as one character, U+033D, and not as "3" followed by "d".
    EXPECT_EQ(NameRules(element, {u"3d rotation", u"9dp"}),
              Lines(u"#$ID$ .\\0033 d-rotation:before\n{\n   content: \"\\e84d\";\n}\n"
                    u"#$ID$ .\\0039 dp:before\n{\n   content: \"\\\";\n}\n"));
    element.items = {Item(u"a").Icon(u"3d rotation")};
    // The escape belongs to the style sheet alone. The class attribute in the HTML holds the plain
    // name, which the escaped selector matches.
    EXPECT_NE(element.GetHtml(nullptr).find(u"<i class=\"3d-rotation\">"), CString::npos);
}

// A library font with its own map file, naming one icon twice. Its codes are
// hexadecimal, one digit long or more.
TEST(IconCss, LibraryFontCodesInMapOrder) {
    const support::TempFolder library;
    // The subfolder carries the name of the font, while the map file inside it may be called
    // something else.
    std::filesystem::create_directory(library / "Tiny Icons");
    support::WriteFile(library / "Tiny Icons/tiny.json",
                           R"({"icons":{"e5d8":{"name":"arrow up"},"e900":{"name":"Home"},"e5d9":{"name":"arrow up"},"7":{"name":"bell"}}})");
    CTesselExtension element;
    element.SetFontLibraryFolder(platform::FromUtf8(library.path() + "/").c_str(), u"");
    element.iconFontName = u"Tiny Icons";
    // Names are matched by case, so "home" does not pick up the e900 that the map gives to "Home".
    // The code of "bell" is written as it stands, without leading zeros.
    CStringArray names{u"arrow up", u"home", u"Home", u"bell"};
    EXPECT_EQ(element.GetIconCSS(names, 16, 0), Lines(uR"(#$ID$ li i
{
   text-align: center;
   vertical-align: middle;
   font-size: 16px;
   width: 16px;
}
#$ID$ i
{
   position: relative;
   left: 0;
   top: 0;
   display: inline-block;
   font-family: "Tiny Icons";
   font-style: normal;
   font-weight: normal;
   line-height: 1;
}
#$ID$ .arrow-up:before
{
   content: "\e5d8e5d9";
}
#$ID$ .home:before
{
   content: "\";
}
#$ID$ .Home:before
{
   content: "\e900";
}
#$ID$ .bell:before
{
   content: "\7";
}
)"));
}

TEST(BreakPointCss, SizesOfOneBreakpoint) {
    const CString fontRules = Lines(uR"(#$ID$ li a
{
   font-size: 32px;
}
#$ID$ li div
{
   font-size: 16px;
}
#$ID$ li i
{
   font-size: 32px;
   width: 32px;
}
)");
    CTesselExtension element;
    // Each entry is "points|icon pixels" under the breakpoint's width as text. In "12|32" the 12
    // points become 16px for the label, while 32 is used unchanged for the link and the icon.
    element.breakpointData = {{u"-1", u"12|32"}, {u"480", u"14|0"}, {u"600", u"12"},   {u"700", u"0|48"},
                              {u"800", u""},     {u"900", u"x|9"},  {u"0480", u"9|9"}};
    // The third argument selects the entry. The sevens leave no trace in the result, whose sizes
    // come from the entry "12|32".
    EXPECT_EQ(element.GetBreakPointCSS(7, 7, -1, 7), fontRules);
    // 480 takes "14|0" and not the "9|9" stored under "0480". An icon size of zero is still
    // written out, as 0px.
    EXPECT_EQ(element.GetBreakPointCSS(0, 0, 480, 0),
              Lines(u"#$ID$ li a\n{\n   font-size: 0px;\n}\n#$ID$ li div\n{\n   font-size: 19px;\n}\n"
                    u"#$ID$ li i\n{\n   font-size: 0px;\n   width: 0px;\n}\n"));
    // A missing icon size counts as 0, while the 12 points still give 16px.
    EXPECT_EQ(element.GetBreakPointCSS(0, 0, 600, 0),
              Lines(u"#$ID$ li a\n{\n   font-size: 0px;\n}\n#$ID$ li div\n{\n   font-size: 16px;\n}\n"
                    u"#$ID$ li i\n{\n   font-size: 0px;\n   width: 0px;\n}\n"));
    // No rules come out when the font size is zero, absent or not a number, even if an icon size
    // is given as in "0|48", nor when the width has no entry, as with 1000.
    for (const int empty : {700, 800, 900, 1000})
        EXPECT_EQ(element.GetBreakPointCSS(0, 0, empty, 0), u"") << empty;

    // For inline SVG the "li i" rule gives way to one for the class $ID$-icon, which sets width,
    // height and line height in place of a font size.
    element.inlineSvg = 1;
    EXPECT_EQ(element.GetBreakPointCSS(0, 0, -1, 0),
              Lines(u"#$ID$ li a\n{\n   font-size: 32px;\n}\n#$ID$ li div\n{\n   font-size: 16px;\n}\n"
                    u".$ID$-icon\n{\n   width: 32px;\n   height: 32px;\n   line-height: 32px;\n}\n"));
}

}  // namespace
