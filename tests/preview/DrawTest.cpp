// The preview on the recording surface: every call with its arguments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TesselExtension.h"
#include "platform/RecordingDC.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Op = DrawCall::Op;

// Gives the recorded calls as text in their order; without a list of operations it gives them all.
std::vector<std::string> Lines(const CRecordingDC& dc, std::initializer_list<Op> ops = {}) {
    std::vector<std::string> lines;
    for (const DrawCall& call : dc.Calls())
        if (ops.size() == 0 || std::find(ops.begin(), ops.end(), call.op) != ops.end())
            lines.push_back(ToString(call));
    return lines;
}

std::vector<DrawCall> Calls(const CRecordingDC& dc, Op op) {
    std::vector<DrawCall> calls;
    for (const DrawCall& call : dc.Calls())
        if (call.op == op) calls.push_back(call);
    return calls;
}

// Finds a font by the number the surface gave it. In these tests 1 is the font selected
// beforehand, 2 the text font and 3 the icon font. An unknown number throws, which fails the test.
const LOGFONT& CreatedFont(const CRecordingDC& dc, int number) {
    for (const DrawCall& call : dc.Calls())
        if (call.op == Op::CreateFont && call.font == number) return call.description;
    throw std::runtime_error("font not created");
}

class DrawTest : public ::testing::Test {
protected:
    // A context whose state differs from every value Draw sets, so that the
    // restoring calls show.
    void Prepare(CRecordingDC& dc) {
        // Gets number 1 on a new surface, so the fonts Draw creates are 2 and 3. It is a member
        // because it has to outlive this call: Draw selects it again at the end.
        previousFont = dc.CreateFontIndirect(LOGFONT{});
        dc.SelectObject(previousFont.get());
        dc.SetTextColor(0x00123456);
        dc.SetBkMode(OPAQUE);
        // Drops the recorded calls but not the state or the numbering, so the record begins with
        // Draw's own first call.
        dc.Clear();
    }
    // Use a new surface for each call: the expected font numbers count from its first font.
    void Draw(CRecordingDC& dc, const RECT& rect = RECT{0, 0, 500, 80}) {
        Prepare(dc);
        element.Draw(&dc, &rect);
    }

    CTesselExtension element;
    std::unique_ptr<CFont> previousFont;
};

TEST_F(DrawTest, FiveItemsShareTheWidthBetweenSeparators) {
    CRecordingDC dc;
    Draw(dc, RECT{20, 10, 520, 90});
    // 500 / 5 gives 100 for each cell, 99 of fill and 1 of separator. The last cell also ends one
    // short, at 519, and no separator follows it.
    EXPECT_THAT(Lines(dc, {Op::FillSolidRect}), ElementsAre(
        "FillSolidRect (20,10)-(119,90) 0x00C0C0C0", "FillSolidRect (119,10)-(120,90) 0x00212121",
        "FillSolidRect (120,10)-(219,90) 0x00949494", "FillSolidRect (219,10)-(220,90) 0x00212121",
        "FillSolidRect (220,10)-(319,90) 0x00808080", "FillSolidRect (319,10)-(320,90) 0x00212121",
        "FillSolidRect (320,10)-(419,90) 0x00606060", "FillSolidRect (419,10)-(420,90) 0x00212121",
        "FillSolidRect (420,10)-(519,90) 0x00383838"));
    // The text font is 16 high on this surface: the block of 16 + 32 + 4
    // is centred 14 below the top; icon squares are centred in the cells.
    EXPECT_THAT(Lines(dc, {Op::DrawText}), ElementsAre(
        "DrawText #3 0x00000000 \"\\uF0E0\" (54,25)-(86,57) 0x025",
        "DrawText #3 0x00FFFFFF \"\\uF0E0\" (53,24)-(85,56) 0x025",
        "DrawText #2 0x00000000 \"Email\" (21,61)-(120,105) 0x821",
        "DrawText #2 0x00FFFFFF \"Email\" (20,60)-(119,104) 0x821",
        "DrawText #3 0x00000000 \"\\uF09A\" (154,25)-(186,57) 0x025",
        "DrawText #3 0x00FFFFFF \"\\uF09A\" (153,24)-(185,56) 0x025",
        "DrawText #2 0x00000000 \"Facebook\" (121,61)-(220,105) 0x821",
        "DrawText #2 0x00FFFFFF \"Facebook\" (120,60)-(219,104) 0x821",
        "DrawText #3 0x00000000 \"\\uF16D\" (254,25)-(286,57) 0x025",
        "DrawText #3 0x00FFFFFF \"\\uF16D\" (253,24)-(285,56) 0x025",
        "DrawText #2 0x00000000 \"Instagram\" (221,61)-(320,105) 0x821",
        "DrawText #2 0x00FFFFFF \"Instagram\" (220,60)-(319,104) 0x821",
        "DrawText #3 0x00000000 \"\\uF099\" (354,25)-(386,57) 0x025",
        "DrawText #3 0x00FFFFFF \"\\uF099\" (353,24)-(385,56) 0x025",
        "DrawText #2 0x00000000 \"Twitter\" (321,61)-(420,105) 0x821",
        "DrawText #2 0x00FFFFFF \"Twitter\" (320,60)-(419,104) 0x821",
        "DrawText #3 0x00000000 \"\\uF167\" (454,25)-(486,57) 0x025",
        "DrawText #3 0x00FFFFFF \"\\uF167\" (453,24)-(485,56) 0x025",
        "DrawText #2 0x00000000 \"YouTube\" (421,61)-(520,105) 0x821",
        "DrawText #2 0x00FFFFFF \"YouTube\" (420,60)-(519,104) 0x821"));
}

TEST_F(DrawTest, OneItemTakesTheWholeWidthAndRestoresTheContext) {
    // Keeps the first of the default items, Email.
    element.items.resize(1);
    CRecordingDC dc;
    Draw(dc);
    // The full record fixes the order. The label is measured before anything is filled, because
    // the layout needs its height. The separator's width is taken off even for a single item, so
    // the cell is 499 wide and the icon starts at (499 - 32) / 2 = 233. At the end the old font is
    // selected before the new ones are deleted, as GDI does not allow deleting a font that is
    // still selected.
    EXPECT_THAT(Lines(dc), ElementsAre(
        "CreateFont #2 \"Arial\" h=-16 w=400 italic=0 underline=0 charset=1 quality=0",
        "CreateFont #3 \"FontAwesome\" h=32 w=400 italic=0 underline=0 charset=0 quality=0",
        "SetBkMode 1",
        "SelectObject #2",
        "SetTextColor 0x00FFFFFF",
        "GetTextExtent #2 \"Email\"",
        "FillSolidRect (0,0)-(499,80) 0x00C0C0C0",
        "SelectObject #3",
        "SetTextColor 0x00000000",
        "DrawText #3 0x00000000 \"\\uF0E0\" (234,15)-(266,47) 0x025",
        "SetTextColor 0x00FFFFFF",
        "DrawText #3 0x00FFFFFF \"\\uF0E0\" (233,14)-(265,46) 0x025",
        "SelectObject #2",
        "SetTextColor 0x00000000",
        "DrawText #2 0x00000000 \"Email\" (1,51)-(500,95) 0x821",
        "SetTextColor 0x00FFFFFF",
        "DrawText #2 0x00FFFFFF \"Email\" (0,50)-(499,94) 0x821",
        "SetTextColor 0x00123456",
        "SelectObject #1",
        "SetBkMode 2",
        "DeleteFont #3",
        "DeleteFont #2"));
}

TEST_F(DrawTest, NoItemsDrawNothingAndRestoreTheContext) {
    // With no items there is no width to divide and nothing to measure, yet the context is set up
    // and restored as usual.
    element.items.clear();
    CRecordingDC dc;
    Draw(dc);
    EXPECT_THAT(Lines(dc, {Op::SetBkMode, Op::SelectObject, Op::SetTextColor, Op::FillSolidRect, Op::DrawText,
                           Op::GetTextExtent, Op::DeleteFont}),
                ElementsAre("SetBkMode 1", "SelectObject #2", "SetTextColor 0x00FFFFFF", "SetTextColor 0x00123456",
                            "SelectObject #1", "SetBkMode 2", "DeleteFont #3", "DeleteFont #2"));
    // Asks the surface for its final state, which the recorded calls show only indirectly.
    EXPECT_EQ(dc.GetCurrentFont(), previousFont.get());
    EXPECT_EQ(dc.GetTextColor(), 0x00123456u);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST_F(DrawTest, OnlyTheAutomaticColourTakesTheBackground) {
    element.items.resize(3);
    // Black on the second item proves that zero is a colour of its own and does not mean
    // "automatic".
    element.items[0].color = AutomaticColor;
    element.items[1].color = 0x000000;
    element.items[2].color = 0x123456;
    element.backgroundColor = 0xABCDEF;
    CRecordingDC dc;
    Draw(dc, RECT{0, 0, 300, 80});
    EXPECT_THAT(Lines(dc, {Op::FillSolidRect}),
                ElementsAre("FillSolidRect (0,0)-(99,80) 0x00ABCDEF", "FillSolidRect (99,0)-(100,80) 0x00212121",
                            "FillSolidRect (100,0)-(199,80) 0x00000000", "FillSolidRect (199,0)-(200,80) 0x00212121",
                            "FillSolidRect (200,0)-(299,80) 0x00123456"));
}

TEST_F(DrawTest, ShadowOnlyWhenOffset) {
    struct Case {
        int dx, dy;
        std::vector<std::string> texts;
    };
    // One offset other than zero is enough for a shadow, and it may be negative: 3 across moves
    // the icon from 233 to 236 and the label from 0 to 3, and -2 down moves their tops from 14 to
    // 12 and from 50 to 48.
    const Case cases[] = {
        {0, 0, {"DrawText #3 0x00FFFFFF \"\\uF0E0\" (233,14)-(265,46) 0x025",
                "DrawText #2 0x00FFFFFF \"Email\" (0,50)-(499,94) 0x821"}},
        {3, 0, {"DrawText #3 0x000000FF \"\\uF0E0\" (236,14)-(268,46) 0x025",
                "DrawText #3 0x00FFFFFF \"\\uF0E0\" (233,14)-(265,46) 0x025",
                "DrawText #2 0x000000FF \"Email\" (3,50)-(502,94) 0x821",
                "DrawText #2 0x00FFFFFF \"Email\" (0,50)-(499,94) 0x821"}},
        {0, -2, {"DrawText #3 0x000000FF \"\\uF0E0\" (233,12)-(265,44) 0x025",
                 "DrawText #3 0x00FFFFFF \"\\uF0E0\" (233,14)-(265,46) 0x025",
                 "DrawText #2 0x000000FF \"Email\" (0,48)-(499,92) 0x821",
                 "DrawText #2 0x00FFFFFF \"Email\" (0,50)-(499,94) 0x821"}},
    };
    for (const Case& c : cases) {
        // The element is kept between the cases, so every field a case depends on is set again
        // here.
        element.items.resize(1);
        element.shadowColor = 0x0000FF;
        element.shadowBlur = 4;  // a blur alone draws no shadow
        element.shadowOffsetX = c.dx;
        element.shadowOffsetY = c.dy;
        CRecordingDC dc;
        Draw(dc);
        EXPECT_THAT(Lines(dc, {Op::DrawText}), ElementsAreArray(c.texts)) << c.dx << "," << c.dy;
    }
}

TEST_F(DrawTest, FontHeightsFollowTheResolution) {
    struct Case {
        int dpi, fontSize, iconSize, textHeight, iconHeight;
    };
    // The text height goes from points to device pixels and then to 96 dpi, rounding at each step:
    // 9 points at 72 dpi are 9 pixels, scaled to 12. The icon size goes from pixels to whole
    // points and back: at 120 dpi, 31 pixels are 18.6 points, cut to 18, which makes 30 pixels
    // again. At 96 dpi the same 31 gives 23 points and returns as 31.
    const Case cases[] = {
        {96, 12, 32, -16, 32},
        {120, 12, 32, -16, 32},  // -MulDiv(12, 120, 72) = -20, scaled back to -16
        {96, 10, 31, -13, 31},
        {120, 10, 31, -14, 30},  // -17 scaled to -14; the icon's points truncate
        {72, 9, 20, -12, 20},
        {64, 1, 33, -2, 33},     // -1 scales to -1.5, rounded away from zero; -37.125 points truncate
        {0, 12, 32, -16, 32},    // a device without a resolution counts as 96 dpi
    };
    for (const Case& c : cases) {
        element.fontSize = c.fontSize;
        element.iconSize = c.iconSize;
        CRecordingDC dc(c.dpi, c.dpi);
        Draw(dc);
        // The text height is negative and the icon height positive; in a LOGFONT the first asks
        // for a character height and the second for a cell height.
        EXPECT_EQ(CreatedFont(dc, 2).lfHeight, c.textHeight) << c.dpi << " dpi";
        EXPECT_EQ(CreatedFont(dc, 3).lfHeight, c.iconHeight) << c.dpi << " dpi";
    }
}

TEST_F(DrawTest, FontStyleGivesWeightAndSlant) {
    const struct {
        int style, weight, italic;
    } cases[] = {{0, 400, 0}, {1, 400, 1}, {2, 700, 0}, {3, 700, 1}, {4, 700, 0}};
    for (const auto& c : cases) {
        element.fontStyle = c.style;
        element.fontName = u"Liberation Serif";
        CRecordingDC dc;
        Draw(dc);
        const LOGFONT& font = CreatedFont(dc, 2);
        EXPECT_EQ(font.FaceName(), u"Liberation Serif");
        EXPECT_EQ(font.lfWeight, c.weight) << c.style;
        EXPECT_EQ(font.lfItalic, c.italic) << c.style;
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);  // from the GUI font
    }
}

TEST_F(DrawTest, AmpersandsAreDrawnLiterally) {
    element.items.resize(1);
    element.items[0].text = u"R&D && Sales &";
    // Without shadows each text is drawn once, so the record holds two: the icon, then the label.
    element.shadowOffsetX = element.shadowOffsetY = 0;
    CRecordingDC dc;
    Draw(dc);
    const std::vector<DrawCall> texts = Calls(dc, Op::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, u"R&D && Sales &");
    // Without this flag DrawText would take "&" as the mark of an underlined letter and swallow
    // it.
    EXPECT_EQ(texts[1].value & DT_NOPREFIX, DT_NOPREFIX);
}

TEST_F(DrawTest, GlyphsComeFromTheIconFontsTable) {
    element.items.resize(3);
    element.items[0].icon = u"no-such-icon";  // an empty glyph, the label in place
    element.items[1].icon.clear();           // no icon drawn, the label in place
    element.items[2].icon = u"search";  // in both built-in tables
    element.shadowOffsetX = element.shadowOffsetY = 0;
    // Without separators the three cells are a full 100 wide, so the first icon starts at (100 -
    // 32) / 2 = 34.
    element.borderWidth = 0;
    CRecordingDC dc;
    Draw(dc, RECT{0, 0, 300, 80});
    // An unknown name still selects the icon font and draws an empty text, while an item without
    // an icon skips both steps. The labels start at 50 in all three cells, so a missing glyph does
    // not move them.
    EXPECT_THAT(Lines(dc, {Op::DrawText, Op::SelectObject}), ElementsAre(
        "SelectObject #2",
        "SelectObject #3", "DrawText #3 0x00FFFFFF \"\" (34,14)-(66,46) 0x025", "SelectObject #2",
        "DrawText #2 0x00FFFFFF \"Email\" (0,50)-(100,94) 0x821",
        "DrawText #2 0x00FFFFFF \"Facebook\" (100,50)-(200,94) 0x821",
        "SelectObject #3", "DrawText #3 0x00FFFFFF \"\\uF002\" (234,14)-(266,46) 0x025", "SelectObject #2",
        "DrawText #2 0x00FFFFFF \"Instagram\" (200,50)-(300,94) 0x821",
        "SelectObject #1"));

    element.iconFontName = u"Material Icons";
    // Numbers start again on a new surface, so font 3 is the icon font here too.
    CRecordingDC material;
    Draw(material, RECT{0, 0, 300, 80});
    EXPECT_EQ(CreatedFont(material, 3).FaceName(), u"Material Icons");
    std::vector<CString> glyphs;
    for (const DrawCall& call : Calls(material, Op::DrawText))
        if (call.font == 3) glyphs.push_back(call.text);
    // Material Icons answers its "home" glyph for an unknown name.
    EXPECT_THAT(glyphs, ElementsAre(u"\uE88A", u"\uE8B6"));
}

TEST_F(DrawTest, LibraryFontsDrawTheirOwnGlyphs) {
    const CString library = platform::FromUtf8(GLIDEBAR_FONT_LIBRARY_DIR);
    const CString fontAwesome = platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR);
    // The folders must be set before drawing, since the icon font is looked up in them by name.
    // Both paths come from macros that the build has to define.
    element.SetFontLibraryFolder(library.c_str(), fontAwesome.c_str());
    element.iconFontName = u"Iconic";
    element.items.resize(2);
    element.items[0].icon = u"aperture";
    element.items[1].icon = u"no-such-icon";
    element.shadowOffsetX = element.shadowOffsetY = 0;
    CRecordingDC dc;
    Draw(dc);
    EXPECT_EQ(CreatedFont(dc, 3).FaceName(), u"Icons");  // the family recorded in the font file
    std::vector<CString> glyphs;
    for (const DrawCall& call : Calls(dc, Op::DrawText))
        if (call.font == 3) glyphs.push_back(call.text);
    // An unknown name gives an empty glyph here, unlike the fallback of Material Icons in the test
    // above.
    EXPECT_THAT(glyphs, ElementsAre(u"\uE007", u""));
}

TEST_F(DrawTest, ExtremeGeometryStaysInRange) {
    element.iconSize = INT_MAX;
    element.spacing = INT_MAX;
    element.shadowOffsetX = INT_MAX;
    element.borderWidth = INT_MAX;
    CRecordingDC dc;
    // The width of this rectangle is 2^32 - 1, more than a 32-bit int holds, and the border and
    // spacing come on top, so the layout has to calculate in a wider type or limit its results.
    Draw(dc, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    const std::vector<DrawCall> fills = Calls(dc, Op::FillSolidRect);
    // Five cells and four separators: nothing is left out even though the sizes are absurd. The
    // ASSERT also protects the index below.
    ASSERT_EQ(fills.size(), 9u);
    EXPECT_EQ(fills[0].rect.left, INT_MIN);
    // Five items, each with an icon and a label, each drawn as shadow and text: 5 * 2 * 2.
    EXPECT_EQ(Calls(dc, Op::DrawText).size(), 20u);
}

TEST_F(DrawTest, NullArgumentsDrawNothing) {
    CRecordingDC dc;
    const RECT rect{0, 0, 500, 80};
    // Calls the element directly, as the fixture's helper takes references and cannot pass a null.
    // The record must stay empty, so the arguments are checked before a font is created or any
    // state is changed.
    element.Draw(&dc, nullptr);
    element.Draw(nullptr, &rect);
    EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace
