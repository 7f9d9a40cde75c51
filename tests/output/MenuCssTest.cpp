/*
 * Checks the style sheet that GetCSS builds for a whole menu. One test compares the complete text
 * for an untouched element; the others change a few fields and look for the rules those fields
 * should alter. Widths follow from the number of items, item colours fall back to the menu's
 * background, and shadow, font and easing settings each control lines of their own. Nothing is
 * carried over between tests, as each creates its own elements.
 */
#include <gtest/gtest.h>

#include "core/TesselExtension.h"
#include "tests/output/Lines.h"
#include "tests/support/MenuBuilders.h"

namespace {

using support::Item;

// The part must carry CR LF itself, either spelled out or by way of Lines, or a search across a
// line end finds nothing.
bool Contains(const CString& text, CStringView part) { return text.find(part) != CString::npos; }

TEST(MenuCss, NewElement) {
    CTesselExtension element;
    // The numbers hang together. Five items give a share of 20%, a hovered width of 40% and (100 -
    // 40) / 4 = 15% for the rest. Each hover background is the item's colour blended with black at
    // weight 192, so 0x94 = 148 becomes floor(148 * 192 / 255) = 111 = 0x6F.
    EXPECT_EQ(element.GetCSS(), Lines(uR"(#$ID$
{
   box-sizing: border-box;
   margin: 0 auto;
   padding: 0;
   height: 100%;
   background-color: #C0C0C0;
   font-family: Arial;
   font-weight: normal;
   font-style: normal;
   font-size: 0px;
   white-space: nowrap;
}
#$ID$:hover li
{
   width: 15%;
}
#$ID$ li
{
   display: inline-block;
   height: 100%;
   white-space: nowrap;
   width: 20%;
   transition: all 200ms ease-out;
   text-align: center;
   box-sizing: border-box;
   text-shadow: 1px 1px 4px rgba(0,0,0,1.00);
   border-right: 1px solid #212121;
}
#$ID$ li:last-child
{
   border-right: none;
}
#$ID$ li:hover
{
   background: #e6e6e6;
   width: 40%;
}
#$ID$ li a
{
   display: inline-flex;
   align-items: center;
   justify-content: center;
   width: 100%;
   height: 100%;
   box-sizing: border-box;
   text-decoration: none;
   font-size: 32px;
   color: #FFFFFF;
}
#$ID$ li a:hover
{
   color: #DEDEDE;
   text-shadow: 1px 1px 4px rgba(0,0,0,1.00);
}
#$ID$ li div
{
   margin-top: 4px;
   font-size: 16px;
}
#$ID$ li:nth-child(1)
{
   background: #C0C0C0;
}
#$ID$ li:nth-child(1) a:hover,
#$ID$ li:nth-child(1) a:active,
#$ID$ li:nth-child(1) a:focus
{
   background: #909090;
}
#$ID$ li:nth-child(2)
{
   background: #949494;
}
#$ID$ li:nth-child(2) a:hover,
#$ID$ li:nth-child(2) a:active,
#$ID$ li:nth-child(2) a:focus
{
   background: #6F6F6F;
}
#$ID$ li:nth-child(3)
{
   background: #808080;
}
#$ID$ li:nth-child(3) a:hover,
#$ID$ li:nth-child(3) a:active,
#$ID$ li:nth-child(3) a:focus
{
   background: #606060;
}
#$ID$ li:nth-child(4)
{
   background: #606060;
}
#$ID$ li:nth-child(4) a:hover,
#$ID$ li:nth-child(4) a:active,
#$ID$ li:nth-child(4) a:focus
{
   background: #484848;
}
#$ID$ li:nth-child(5)
{
   background: #383838;
}
#$ID$ li:nth-child(5) a:hover,
#$ID$ li:nth-child(5) a:active,
#$ID$ li:nth-child(5) a:focus
{
   background: #2A2A2A;
}
#$ID$ li i
{
   text-align: center;
   vertical-align: middle;
   font-size: 32px;
   width: 32px;
}
)"));
}

// The three width rules for n items, computed in single precision.
TEST(MenuCss, WidthsForEachItemCount) {
    // The share is 100 / n, a hovered item takes twice that, and the other n - 1 items divide what
    // is left: for n = 4 that is 25, 50 and (100 - 50) / 3 = 16.66667. With two items nothing is
    // left, hence 0. Zero items and one item have no others to divide by, so the shrunk width
    // stays at 100.
    const struct {
        int n;
        const char16_t* shrunk;   // "#$ID$:hover li"
        const char16_t* share;    // "#$ID$ li"
        const char16_t* hovered;  // "#$ID$ li:hover"
    } rows[] = {
        {0, u"100", u"100", u"100"},
        {1, u"100", u"100", u"200"},
        {2, u"0", u"50", u"100"},
        {3, u"16.66667", u"33.33333", u"66.66666"},
        {4, u"16.66667", u"25", u"50"},
        {5, u"15", u"20", u"40"},
        {6, u"13.33333", u"16.66667", u"33.33333"},
        {7, u"11.90476", u"14.28571", u"28.57143"},
        {8, u"10.71429", u"12.5", u"25"},
    };
    for (const auto& row : rows) {
        CTesselExtension element;
        element.items.assign(size_t(row.n), Item(u"x"));
        const CString css = element.GetCSS();
        // The check covers the whole rule, selector included, because two of the widths can be
        // equal, as both are 100 for n = 1.
        EXPECT_TRUE(Contains(css, u"#$ID$:hover li\r\n{\r\n   width: " + CString(row.shrunk) + u"%;\r\n}\r\n")) << row.n;
        // This width stands in the middle of a longer rule, so the lines before and after it tell
        // it apart from the other two.
        EXPECT_TRUE(Contains(css, u"   white-space: nowrap;\r\n   width: " + CString(row.share) +
                                      u"%;\r\n   transition: all 200ms ease-out;\r\n"))
            << row.n;
        EXPECT_TRUE(Contains(css, u"#$ID$ li:hover\r\n{\r\n   background: #e6e6e6;\r\n   width: " +
                                      CString(row.hovered) + u"%;\r\n}\r\n"))
            << row.n;
    }
}

TEST(MenuCss, NoItemsEndWithTheLabelRule) {
    CTesselExtension element;
    // Without items there are no icon names either, so the icon rules that normally close the
    // sheet are missing as well as the colour rules.
    element.items.clear();
    const CString css = element.GetCSS();
    const CString tail = u"#$ID$ li div\r\n{\r\n   margin-top: 4px;\r\n   font-size: 16px;\r\n}\r\n";
    // Stops the test here if the sheet is too short, since the start position computed below would
    // wrap round.
    ASSERT_GE(css.size(), tail.size());
    EXPECT_EQ(css.substr(css.size() - tail.size()), tail);
    EXPECT_FALSE(Contains(css, u"nth-child"));
}

TEST(MenuCss, ShadowNeedsBlurOrOffset) {
    CTesselExtension element;
    // A shadow colour alone does not bring out the property: with no blur and no offset the
    // text-shadow line is left out of both rules.
    element.shadowBlur = element.shadowOffsetX = element.shadowOffsetY = 0;
    element.shadowColor = 0x123456;
    EXPECT_FALSE(Contains(element.GetCSS(), u"text-shadow"));

    // One offset other than zero is enough, and a negative one counts. The normal and the hover
    // shadow share offsets, blur and alpha and differ only in colour: 0x123456 has red 0x56 = 86,
    // green 0x34 = 52 and blue 0x12 = 18.
    element.shadowOffsetY = -2;
    element.shadowAlpha = 128;
    element.shadowHoverColor = 0x0000FF;
    const CString css = element.GetCSS();
    EXPECT_TRUE(Contains(css, u"   box-sizing: border-box;\r\n   text-shadow: 0px -2px 0px rgba(86,52,18,0.50);\r\n"
                              u"   border-right: 1px solid #212121;\r\n}\r\n"));
    EXPECT_TRUE(Contains(css, u"#$ID$ li a:hover\r\n{\r\n   color: #DEDEDE;\r\n"
                              u"   text-shadow: 0px -2px 0px rgba(255,0,0,0.50);\r\n}\r\n"));
}

TEST(MenuCss, ItemColours) {
    CTesselExtension element;
    element.backgroundColor = 0x102030;
    // An item without a colour of its own gets no background rule, but its hover rule is still
    // written and is derived from the menu's background: red 0x30 = 48 gives floor(48 * 192 / 255)
    // = 36 = 0x24.
    element.items = {Item(u"auto"), Item(u"black"), Item(u"white is unset")};
    // Black is a real colour and must not be taken for "unset": the item gets its own rule, and
    // darkening leaves it black.
    element.items[1].color = 0x000000;
    // All 32 bits set mark a colour as unset, so the third item is treated like the first. In the
    // text below its hover rule directly follows the second item's, with no background rule
    // between them.
    element.items[2].color = 0xFFFFFFFF;
    EXPECT_TRUE(Contains(element.GetCSS(), Lines(uR"(#$ID$ li:nth-child(1) a:hover,
#$ID$ li:nth-child(1) a:active,
#$ID$ li:nth-child(1) a:focus
{
   background: #24180C;
}
#$ID$ li:nth-child(2)
{
   background: #000000;
}
#$ID$ li:nth-child(2) a:hover,
#$ID$ li:nth-child(2) a:active,
#$ID$ li:nth-child(2) a:focus
{
   background: #000000;
}
#$ID$ li:nth-child(3) a:hover,
#$ID$ li:nth-child(3) a:active,
#$ID$ li:nth-child(3) a:focus
{
   background: #24180C;
}
)")));
    // The line end after the selector matters, as the hover selectors for the same item begin with
    // the same text.
    EXPECT_FALSE(Contains(element.GetCSS(), u"#$ID$ li:nth-child(1)\r\n"));
}

TEST(MenuCss, FontStyleSizeAndEasing) {
    // The style is a pair of bits: 1 turns on italic and 2 turns on bold, so 3 gives both.
    const struct {
        int style;
        const char16_t* lines;
    } styles[] = {
        {0, u"   font-weight: normal;\r\n   font-style: normal;\r\n"},
        {1, u"   font-weight: normal;\r\n   font-style: italic;\r\n"},
        {2, u"   font-weight: bold;\r\n   font-style: normal;\r\n"},
        {3, u"   font-weight: bold;\r\n   font-style: italic;\r\n"},
    };
    for (const auto& s : styles) {
        CTesselExtension element;
        element.fontStyle = s.style;
        EXPECT_TRUE(Contains(element.GetCSS(), s.lines)) << s.style;
    }

    CTesselExtension element;
    // The label size goes through the points table, where 17 points become 24px. Past the end of
    // the table, 100 points fall back to 12px.
    element.fontSize = 17;
    element.spacing = 9;
    EXPECT_TRUE(Contains(element.GetCSS(), u"#$ID$ li div\r\n{\r\n   margin-top: 9px;\r\n   font-size: 24px;\r\n}\r\n"));
    element.fontSize = 100;
    EXPECT_TRUE(Contains(element.GetCSS(), u"   margin-top: 9px;\r\n   font-size: 12px;\r\n"));

    // The valid indexes are 0 to 14. Just outside them the easing text is empty, and the
    // transition line is still written, with the space left before its semicolon.
    for (const int outside : {15, -1}) {
        element.easing = outside;
        EXPECT_EQ(element.GetEasing(), u"");
        EXPECT_TRUE(Contains(element.GetCSS(), u"   transition: all 200ms ;\r\n")) << outside;
    }
}

TEST(MenuCss, EasingTable) {
    // Position matters here: an element stores only the index, so moving an entry would change the
    // look of menus already saved with it.
    const struct {
        int index;
        const char16_t* text;
    } rows[] = {
        {0, u"linear"},
        {1, u"ease"},
        {2, u"ease-in"},
        {3, u"ease-out"},
        {4, u"ease-in-out"},
        {5, u"cubic-bezier(0.680, -0.550, 0.265, 1.550)"},
        {6, u"cubic-bezier(0.3, 1.4, 0.5, 0.9)"},
        {7, u"cubic-bezier(0, 0, 0.2, 1)"},
        {8, u"cubic-bezier(0.17, 0.67, 0.05, 1.29)"},
        {9, u"cubic-bezier(0.2, 1, 0.3, 1)"},
        {10, u"cubic-bezier(0.22, 0.61, 0.36, 1)"},
        {11, u"cubic-bezier(0.4, 0, 0.2, 1)"},
        {12, u"cubic-bezier(0.44, 0.05, 0.55, 0.95)"},
        {13, u"cubic-bezier(1, 0.01, 0, 1)"},
        {14, u"cubic-bezier(1, 0.68, 0.16, 0.9)"},
    };
    CTesselExtension element;
    for (const auto& row : rows) {
        element.easing = row.index;
        EXPECT_EQ(element.GetEasing(), row.text) << row.index;
    }
}

}  // namespace
