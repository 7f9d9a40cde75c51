/*
 * These tests drive the real popup the way a user would: a harness opens it by clicking the
 * picker, and simulated mouse, key and paint messages then reach its window. Results are read from
 * the popup's own fields, from the notifications the parent window has kept, and from drawing
 * calls or pixels. Back-ends with single functions replaced supply edge sizes, text measuring and
 * a colour dialog. A back-end is installed by the harness constructor and taken out by its
 * destructor, so table-driven tests build a new harness per case. Texts and the initial colour
 * have to be set on the picker before the popup is opened.
 */
#include "controls/ColorPopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/CairoDC.h"
#include "tests/controls/ColorPickerTesting.h"

namespace {

using namespace picker_testing;
using testing::Contains;
using testing::Not;

// Short forms for the three cell values that are not palette indexes; the grid itself uses 0 to
// 139.
constexpr int NO = CColorPopup::NO_CELL;
constexpr int MORE = CColorPopup::MORE_COLORS_CELL;
constexpr int DEF = CColorPopup::DEFAULT_CELL;
constexpr COLORREF kBurlyWood = RGB(0xDE, 0xB8, 0x87);  // cell 20

// The colours are pinned by value as well as by name because Fuchsia and Magenta, like Aqua and
// Cyan, differ by one step in two channels. Making such a pair equal would leave the lookup from
// colour to cell ambiguous.
TEST(ColorPopup, PaletteKeepsGridOrderNamesAndItsOwnThreeValues) {
    const auto colors = CColorPopup::Colors();
    std::set<std::u16string> names;
    // A set counts a repeated name once, so a size of 140 means that many different names.
    for (const auto& color : colors) names.insert(color.name);
    EXPECT_EQ(names.size(), 140u);
    const struct {
        int cell;
        const char16_t* name;
        COLORREF color;
    } cases[] = {
        {0, u"Black", RGB(0, 0, 0)},
        {10, u"Slate Gray", kSlateGray},
        {14, u"Dark Slate Gray", RGB(0x4F, 0x4F, 0x4F)},  // not the web's #2F4F4F
        {40, u"Fuchsia", RGB(0xFE, 0x00, 0xFE)},          // not #FF00FF, which is Magenta's
        {54, u"Magenta", RGB(0xFF, 0x00, 0xFF)},
        {123, u"Aqua", RGB(0x00, 0xFE, 0xFE)},  // not #00FFFF, which is Cyan's
        {137, u"Cyan", RGB(0x00, 0xFF, 0xFF)},
        {139, u"Sea Shell", RGB(0xFF, 0xF5, 0xEE)},
    };
    // The cell number is streamed into each check, since a failure inside the loop would otherwise
    // not tell which row of the table it came from.
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(colors[size_t(c.cell)].name), c.name) << c.cell;
        EXPECT_EQ(colors[size_t(c.cell)].color, c.color) << c.cell;
    }
}

// Reports the edges as 6 pixels, so the cell's minimum size applies.
const ui::UiBackend& WideEdges() {
    // Built once and kept for the rest of the program, because the harness installs a pointer to
    // it and needs it to outlive every use.
    static const ui::UiBackend backend = [] {
        ui::UiBackend table = headless::Backend();
        // Only the two edge metrics are replaced; any other index is passed on to the headless
        // back-end so that the rest of the layout sees its usual values.
        table.systemMetric = [](int index) {
            return index == SM_CXEDGE || index == SM_CYEDGE ? 6 : headless::Backend().systemMetric(index);
        };
        return table;
    }();
    return backend;
}

// Box size and margin start from 18 and 2 at 96 dpi and are rounded after scaling: at 120 dpi 18 *
// 1.25 = 22.5 gives 23 and 2 * 1.25 = 2.5 gives 3. With wide edges the box grows instead, until
// the swatch has its minimum size.
TEST(ColorPopup, CellsAndMarginFollowTheResolution) {
    const struct {
        int dpi;
        const ui::UiBackend* backend;
        int boxSize;
        int margin;
    } cases[] = {
        {96, nullptr, 18, 2},
        {100, nullptr, 18, 2},  // below 1.1 times 96: not scaled
        {120, nullptr, 23, 3},
        {144, nullptr, 27, 3},
        {192, nullptr, 36, 4},
        // 18 - 12 - 2 leaves less than 5 for the swatch: 12 + 2 + 5.
        {96, &WideEdges(), 19, 6},
        // 27 - 18 - 3 is less than 8: 18 + 3 + 8.
        {144, &WideEdges(), 29, 9},
    };
    for (const auto& c : cases) {
        Harness h(c.dpi, POINT{100, 100}, c.backend);
        // Without this text there is no box below the grid, which leaves the window's height as
        // the ten rows and two margins checked below.
        h.picker.moreColorsText.clear();
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->boxSize, c.boxSize) << c.dpi;
        EXPECT_EQ(popup->margin, c.margin) << c.dpi;
        // The grid has 14 columns and 10 rows. At 120 dpi that makes 2 * 3 + 14 * 23 = 328 pixels
        // across and 2 * 3 + 10 * 23 = 236 down.
        EXPECT_EQ(popup->windowRect.Width(), 2 * c.margin + 14 * c.boxSize) << c.dpi;
        EXPECT_EQ(popup->windowRect.Height(), 2 * c.margin + 10 * c.boxSize) << c.dpi;
    }
    Harness h;
    h.picker.moreColorsText.clear();
    EXPECT_EQ(h.Open()->windowRect.Width(), 256);  // at 96 dpi with an edge of 2
}

// Each text box adds 28 pixels to the 184 of the bare grid: 24 for the box and 2 * 2 for margins,
// hence 212 with one box and 240 with two. The wide text makes the window 300 + 2 * 2 = 304 across
// while the cells keep their places.
TEST(ColorPopup, LaysOutTheGridBetweenTheBoxes) {
    const CString wide(50, u'x');  // 300 pixels by the measuring rule
    const struct {
        CString defaultText;
        CString moreText;
        SIZE window;
        RECT defaultRect;
        RECT moreRect;
        RECT first;
        RECT last;
    } cases[] = {
        {u"", u"", {256, 184}, {}, {}, {2, 2, 20, 20}, {236, 164, 254, 182}},
        // Without the default box the grid starts right below the top margin.
        {u"", u"More Colors...", {256, 212}, {}, {2, 184, 254, 208}, {2, 2, 20, 20}, {236, 164, 254, 182}},
        {u"default", u"", {256, 212}, {2, 2, 254, 26}, {}, {2, 28, 20, 46}, {236, 190, 254, 208}},
        {u"default", u"More Colors...", {256, 240}, {2, 2, 254, 26}, {2, 212, 254, 236}, {2, 28, 20, 46},
         {236, 190, 254, 208}},
        // A wide text widens the window and both boxes.
        {wide, u"More Colors...", {304, 240}, {2, 2, 302, 26}, {2, 212, 302, 236}, {2, 28, 20, 46},
         {236, 190, 254, 208}},
    };
    for (const auto& c : cases) {
        // Both texts together identify the case in a failure message, as neither is unique in the
        // table.
        const std::string key = platform::ToUtf8(c.defaultText) + "|" + platform::ToUtf8(c.moreText);
        Harness h(96, POINT{100, 100}, &MeasuringBackend());
        h.picker.defaultText = c.defaultText;
        h.picker.moreColorsText = c.moreText;
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr) << key;
        // Below the picker, whose bottom-left corner is (110, 131).
        EXPECT_EQ(popup->windowRect, (RECT{110, 131, 110 + c.window.cx, 131 + c.window.cy})) << key;
        // The stored rectangle and the actual window are compared separately: the first is what
        // the popup computed, the second where its window really ended up.
        RECT actual;
        popup->GetWindowRect(&actual);
        EXPECT_EQ(actual, popup->windowRect) << key;
        // A box without text is not part of the layout, so its rectangle is not asked for and the
        // empty one in the table is only a filler.
        if (!c.defaultText.empty()) {
            EXPECT_EQ(popup->CellRect(DEF), c.defaultRect) << key;
        }
        if (!c.moreText.empty()) {
            EXPECT_EQ(popup->CellRect(MORE), c.moreRect) << key;
        }
        EXPECT_EQ(popup->CellRect(0), c.first) << key;
        EXPECT_EQ(popup->CellRect(139), c.last) << key;
    }
}

// The popup is 256 by 212 here and the screen 800 by 600. A parent at x = 700 would put it at 710,
// so it is moved left to 800 - 256 = 544; one at -50 would give -40, which becomes 0. Opening
// upwards from 460 gives 460 - 212 = 248.
TEST(ColorPopup, StaysOnTheScreenAndOpensAbovePickersNearTheBottom) {
    const struct {
        POINT parent;
        POINT popup;
    } cases[] = {
        {{100, 100}, {110, 131}},
        {{700, 100}, {544, 131}},  // its right edge on the screen's
        {{-50, 100}, {0, 131}},
        // 481 + 212 passes 600: it ends at the picker's top, 460.
        {{100, 450}, {110, 248}},
        {{700, 450}, {544, 248}},
    };
    for (const auto& c : cases) {
        Harness h(96, c.parent, &MeasuringBackend());
        // The size has to be set before the popup opens, since that is when its position is
        // chosen.
        headless::SetScreenSize(800, 600);
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr) << c.parent.x << "," << c.parent.y;
        RECT actual;
        popup->GetWindowRect(&actual);
        // The size is the same in each case, grid plus \"More Colors...\" box: keeping the popup
        // on the screen moves it but must not shrink it.
        EXPECT_EQ(actual, (RECT{c.popup.x, c.popup.y, c.popup.x + 256, c.popup.y + 212}))
            << c.parent.x << "," << c.parent.y;
    }
}

// The lookup falls through in order: a palette cell with exactly this colour, the default box for
// the automatic colour, then \"More Colors...\" if that box exists, else no cell. The automatic
// colour without a default box is therefore treated like any colour outside the palette.
TEST(ColorPopup, ChoosesTheCellOfTheInitialColour) {
    const struct {
        COLORREF color;
        CString defaultText;
        CString moreText;
        int chosen;
    } cases[] = {
        {kSlateGray, u"", u"More Colors...", 10},
        {RGB(1, 2, 3), u"", u"More Colors...", MORE},  // not in the palette
        {RGB(1, 2, 3), u"", u"", NO},
        {AutomaticColor, u"default", u"More Colors...", DEF},
        {AutomaticColor, u"", u"More Colors...", MORE},
        {RGB(0xFF, 0x00, 0xFF), u"", u"", 54},  // Magenta, not Fuchsia
        {RGB(0xFE, 0x00, 0xFE), u"", u"", 40},
    };
    for (const auto& c : cases) {
        Harness h;
        h.picker.selectedColor = c.color;
        h.picker.defaultText = c.defaultText;
        h.picker.moreColorsText = c.moreText;
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr) << c.color;
        EXPECT_EQ(popup->chosenCell, c.chosen) << c.color;
        // Opening marks a chosen cell but no hot one; a cell becomes hot only through the mouse or
        // the keys. Enter relies on this difference when it is pressed straight after opening.
        EXPECT_EQ(popup->hotCell, NO) << c.color;
    }
}

TEST(ColorPopup, NamesEachCellInItsTooltip) {
    Harness h;
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    // One tool per palette cell. The \"More Colors...\" box is open here too and adds none to the
    // count.
    EXPECT_EQ(popup->toolTip.GetToolCount(), 140);
    // The first and last cells catch an index that is off by one, and the cells between them lie
    // in different rows and columns.
    for (const int cell : {0, 10, 40, 123, 139}) {
        MoveTo(*popup, Centre(popup->CellRect(cell)));
        EXPECT_EQ(popup->toolTip.GetCurrentText(), CColorPopup::Colors()[size_t(cell)].name) << cell;
    }
}

// An open popup with both boxes on Slate Gray, laid out in round numbers:
// cell 0 is (2,28)-(20,46), the default box (2,2)-(254,26), "More
// Colors..." (2,212)-(254,236).
struct BothBoxes : Harness {
    // Texts and colour go in before the popup opens, because its layout and chosen cell are fixed
    // then. A failed opening is recorded but does not stop the constructor, so each test still has
    // to check the pointer before using it.
    BothBoxes() : Harness(96, POINT{100, 100}, &MeasuringBackend()) {
        picker.defaultText = u"default";
        picker.selectedColor = kSlateGray;
        popup = Open();
    }
    CColorPopup* popup = nullptr;
};

// Navy (cell 15) under the mouse.
TEST(ColorPopup, PaintsOffScreenThenCopies) {
    BothBoxes h;
    CColorPopup* popup = h.popup;
    ASSERT_NE(popup, nullptr);
    // Cell 15 is the second cell of the second row, so its rectangle is (2 + 18, 28 + 18) to (38,
    // 64). The chosen cell 10 lies at 2 + 10 * 18 = 182 in the first row.
    MoveTo(*popup, Centre(popup->CellRect(15)));
    ASSERT_EQ(popup->hotCell, 15);

    // Calls on the surface passed in are recorded without a prefix, while those on the memory
    // surface created from it carry \"@1\". This shows which drawing happens off screen.
    CRecordingDC dc;
    ui::input::Paint(popup->GetSafeHwnd(), &dc);
    const std::vector<std::string> lines = Lines(dc);
    // Stops the test before the first three lines are indexed in a recording that is too short.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CreateCompatibleDC @1");
    EXPECT_EQ(lines[1], "@1 CreateCompatibleBitmap #1 256x240");
    EXPECT_EQ(lines[2], "@1 SelectObject bitmap #1");
    // Colours appear as 0x00BBGGRR, so 0x00C2F1FC is RGB(0xFC, 0xF1, 0xC2). The 0x02 on top of the
    // swatch colours is the PALETTERGB mark, which asks for the nearest entry of the logical
    // palette. Swatches sit 3 pixels inside their cell: 182 + 3 = 185.
    for (const char* line : {
             "@1 FillSolidRect (0,0)-(256,240) 0x00FFFFFF",
             // The default box: its face, the outline inside and the text.
             "@1 FillSolidRect (2,2)-(254,26) 0x00FFFFFF",
             "@1 FillSolidRect (3,3)-(253,25) 0x00FFFFFF",
             "@1 FrameRect (7,7)-(249,21) 0x00808080",
             "@1 DrawText #1 0x00000000 \"default\" (2,2)-(254,26) 0x025",
             // The chosen and the hot cell, highlighted; the swatch from the palette.
             "@1 FillSolidRect (182,28)-(200,46) 0x00C2F1FC",
             "@1 FrameRect (182,28)-(200,46) 0x003695F2",
             "@1 Rectangle (185,31)-(197,43) 0x00808080 0x02908070",
             "@1 FillSolidRect (20,46)-(38,64) 0x00C2F1FC",
             "@1 FrameRect (20,46)-(38,64) 0x003695F2",
             "@1 Rectangle (23,49)-(35,61) 0x00808080 0x02800000",
             "@1 FillSolidRect (200,28)-(218,46) 0x00FFFFFF",
             // The etched separator, then the "More Colors..." box.
             "@1 LineTo (6,212)-(250,212) 0x00808080",
             "@1 LineTo (6,213)-(250,213) 0x00FFFFFF",
             "@1 FillSolidRect (2,216)-(254,236) 0x00FFFFFF",
             "@1 FillSolidRect (3,217)-(253,235) 0x00FFFFFF",
             "@1 DrawText #1 0x00000000 \"More Colors...\" (2,216)-(254,236) 0x025",
         }) {
        // This only asks that the call was made somewhere; the order that matters is checked
        // separately at the end.
        EXPECT_THAT(lines, Contains(line));
    }
    // Cell 11, beside the chosen one, and the default box are neither chosen nor hot, so they must
    // not get the highlight frame.
    EXPECT_THAT(lines, Not(Contains("@1 FrameRect (200,28)-(218,46) 0x003695F2")));
    EXPECT_THAT(lines, Not(Contains("@1 FrameRect (3,3)-(253,25) 0x003695F2")));
    // The boxes and cells, then the window's frame, then the copy.
    const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    // The text of the \"More Colors...\" box stands for the end of the cell drawing. The frame has
    // to come later, or a box or cell could paint over it.
    const auto last = at("@1 DrawText #1 0x00000000 \"More Colors...\" (2,216)-(254,236) 0x025");
    const auto frame = at("@1 FrameRect (0,0)-(256,240) 0x00808080");
    // 0x00CC0020 is SRCCOPY, a plain copy. It covers the whole 256 by 240 window and goes straight
    // to the target surface.
    const auto copy = at("BitBlt (0,0) 256x240 @1 (0,0) 0x00CC0020");
    EXPECT_LT(last, frame);
    EXPECT_LT(frame, copy);
    // A line that is not found gets the index one past the end. The copy being below that, and the
    // other two below the copy, proves that all three were recorded.
    EXPECT_LT(copy, std::ssize(lines));
}

// The mouse has not entered the popup, so the highlight can only come from the chosen box. The
// automatic colour chooses the default box, a colour outside the palette the other one. The face
// is the box less one pixel on each side.
TEST(ColorPopup, HighlightsTheChosenBox) {
    const struct {
        COLORREF color;
        const char* face;
    } cases[] = {
        {AutomaticColor, "(3,3)-(253,25)"},
        {RGB(1, 2, 3), "(3,217)-(253,235)"},
    };
    for (const auto& c : cases) {
        Harness h(96, POINT{100, 100}, &MeasuringBackend());
        h.picker.defaultText = u"default";
        h.picker.selectedColor = c.color;
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr);
        CRecordingDC dc;
        ui::input::Paint(popup->GetSafeHwnd(), &dc);
        EXPECT_THAT(Lines(dc), Contains(std::string("@1 FillSolidRect ") + c.face + " 0x00C2F1FC")) << c.face;
        EXPECT_THAT(Lines(dc), Contains(std::string("@1 FrameRect ") + c.face + " 0x003695F2")) << c.face;
    }
}

// The exact count matters in both directions: once per grid cell on a palette device, with nothing
// extra for the \"More Colors...\" box, and not at all on other devices.
TEST(ColorPopup, RealizesItsPaletteForEachCellOnPaletteDevices) {
    for (const bool paletteDevice : {false, true}) {
        Harness h;
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr);
        CRecordingDC dc;
        // Set before painting, since the popup decides while it draws whether to select its
        // palette.
        dc.SetPaletteDevice(paletteDevice);
        ui::input::Paint(popup->GetSafeHwnd(), &dc);
        const std::vector<std::string> lines = Lines(dc);
        const int expected = paletteDevice ? 140 : 0;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "@1 SelectPalette 140 0"), expected);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "@1 RealizePalette"), expected);
    }
}

// Six moves give four notifications: moving within cell 0 and moving off the grid send nothing.
// Hovering is only a preview, so the picker's own colour must still be the old one afterwards.
TEST(ColorPopup, HoveringReportsEachNewCellAndLeavesThePickersColour) {
    BothBoxes h;
    CColorPopup* popup = h.popup;
    ASSERT_NE(popup, nullptr);
    MoveTo(*popup, Centre(popup->CellRect(0)));
    MoveTo(*popup, POINT{5, 35});  // cell 0 still
    MoveTo(*popup, Centre(popup->CellRect(15)));
    MoveTo(*popup, POINT{255, 100});  // right of the grid: no cell
    // Leaving the grid keeps the last hot cell instead of clearing it, so Enter would still take
    // Navy.
    EXPECT_EQ(popup->hotCell, 15);
    MoveTo(*popup, Centre(popup->CellRect(DEF)));
    MoveTo(*popup, Centre(popup->CellRect(MORE)));
    EXPECT_EQ(popup->hotCell, MORE);
    EXPECT_EQ(h.parent.Only(PICKER_SELCHANGE),
              (std::vector<Note>{{PICKER_SELCHANGE, RGB(0, 0, 0), kPickerId},
                                 {PICKER_SELCHANGE, RGB(0, 0, 0x80), kPickerId},
                                 {PICKER_SELCHANGE, AutomaticColor, kPickerId},
                                 // "More Colors..." shows the colour the popup opened with.
                                 {PICKER_SELCHANGE, kSlateGray, kPickerId}}));
    EXPECT_EQ(h.picker.selectedColor, kSlateGray);
    EXPECT_TRUE(h.picker.active);
}

// Pairs of points on either side of an edge fix the rounding: with cells of 18 pixels starting at
// 2, x = 19 is still column 0 and x = 20 is column 1. Lying inside a drawn box is not enough for a
// hit, as (3, 3) shows for the default box.
TEST(ColorPopup, FindsTheCellUnderThePointerOneMarginUpAndLeft) {
    const struct {
        POINT point;
        int cell;  // NO: ignored, the hot cell stays
    } cases[] = {
        {{2, 28}, 0},    {{19, 28}, 0},  {{20, 28}, 1},
        {{1, 30}, 0},    // the left margin truncates to the first column
        {{2, 45}, 14},   // the grid is tested a margin higher than it is drawn
        {{128, 14}, DEF}, {{3, 3}, NO}, {{128, 224}, MORE},
        {{128, 211}, NO},  // between the grid and "More Colors..."
        {{255, 100}, NO},
    };
    BothBoxes h;
    CColorPopup* popup = h.popup;
    ASSERT_NE(popup, nullptr);
    for (const auto& c : cases) {
        // A miss leaves the hot cell alone, so without this reset a hit from the previous case
        // would still be there and hide it.
        popup->hotCell = NO;
        MoveTo(*popup, c.point);
        EXPECT_EQ(popup->hotCell, c.cell) << c.point.x << "," << c.point.y;
    }
}

// One key press: which boxes exist, the hot cell before it and the one expected after it. Both
// cells may be palette indexes or one of the three special values.
struct KeyCase {
    bool withDefault;
    bool withMore;
    int from;
    UINT key;
    int to;
};

// Each row of the table becomes a test of its own with a new popup, so one wrong move does not
// affect the others.
class ColorPopupKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ColorPopupKeys, MoveTheHotCell) {
    const KeyCase& c = GetParam();
    Harness h;
    h.picker.defaultText = c.withDefault ? u"default" : u"";
    h.picker.moreColorsText = c.withMore ? u"More Colors..." : u"";
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    // Written directly, not reached with the mouse, so that no notification is sent and the count
    // below covers the key press alone.
    popup->hotCell = c.from;
    ui::input::KeyDown(c.key);
    EXPECT_EQ(popup->hotCell, c.to);
    // A notification is due only when the hot cell really changes; the VK_HOME row, from 5 to 5,
    // expects none.
    EXPECT_EQ(h.parent.Only(PICKER_SELCHANGE).size(), c.to == c.from ? 0u : 1u);
}

// With 14 cells to a row, Up from 47 gives 33 and Down from 5 gives 19. Cell 131 is 9 * 14 + 5, in
// the last row, and 41 is 2 * 14 + 13, the end of the third. Boxes and grid form a ring, in which
// an absent box is passed over.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorPopupKeys,
    testing::Values(
        // The first row goes up to the default box, else "More Colors...", else the last cell.
        KeyCase{true, true, 5, VK_UP, DEF}, KeyCase{false, true, 5, VK_UP, MORE},
        KeyCase{false, false, 5, VK_UP, 139}, KeyCase{true, true, 47, VK_UP, 33},
        // The last row wraps down to "More Colors...", else the default box, else the first cell.
        KeyCase{true, true, 131, VK_DOWN, MORE}, KeyCase{true, false, 131, VK_DOWN, DEF},
        KeyCase{false, false, 131, VK_DOWN, 0}, KeyCase{true, true, 5, VK_DOWN, 19},
        KeyCase{true, true, DEF, VK_DOWN, 0}, KeyCase{true, true, DEF, VK_RIGHT, 0},
        KeyCase{true, true, DEF, VK_UP, MORE}, KeyCase{true, false, DEF, VK_LEFT, 139},
        KeyCase{true, true, MORE, VK_DOWN, DEF}, KeyCase{false, true, MORE, VK_RIGHT, 0},
        KeyCase{true, true, MORE, VK_UP, 139}, KeyCase{true, true, MORE, VK_LEFT, 139},
        // Right from the last column starts the next row; Left from the first ends the previous one.
        KeyCase{true, true, 41, VK_RIGHT, 42}, KeyCase{true, true, 139, VK_RIGHT, MORE},
        KeyCase{false, false, 139, VK_RIGHT, 0}, KeyCase{true, true, 28, VK_LEFT, 27},
        KeyCase{true, true, 0, VK_LEFT, DEF}, KeyCase{false, false, 0, VK_LEFT, 139},
        KeyCase{true, true, 7, VK_LEFT, 6},
        // Nothing hot yet.
        KeyCase{true, true, NO, VK_DOWN, MORE}, KeyCase{true, false, NO, VK_RIGHT, DEF},
        KeyCase{true, true, NO, VK_UP, DEF}, KeyCase{false, true, NO, VK_LEFT, MORE},
        KeyCase{false, false, NO, VK_LEFT, 139}, KeyCase{false, false, NO, VK_RIGHT, 0},
        // Other keys change nothing.
        KeyCase{true, true, 5, VK_HOME, 5}));

TEST(ColorPopup, UpFromEveryCellOfTheFirstRowGoesToTheDefaultBox) {
    Harness h;
    h.picker.defaultText = u"default";
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    for (int column = 0; column < 14; ++column) {
        // Set again in each round, because the previous key press left the default box hot.
        popup->hotCell = column;
        ui::input::KeyDown(VK_UP);
        EXPECT_EQ(popup->hotCell, DEF) << column;
    }
}

// Each way of closing, after Burly Wood (cell 20) was hot unless told
// otherwise, from a popup opened on Slate Gray.
struct CloseCase {
    // The name labels failures. The message and colour are those of the one closing notification
    // expected once the action has run.
    const char* name;
    std::function<void(Harness&, CColorPopup&)> act;
    UINT message;
    COLORREF color;
};

// Uses the mouse so that another colour has been previewed before the popup closes; a cancel then
// has something to take back.
void HoverBurlyWood(CColorPopup& popup) { MoveTo(popup, Centre(popup.CellRect(20))); }

// The answer has to be queued first, because Enter on this box opens the colour dialog and returns
// only after it has closed. An empty answer stands for the user cancelling the dialog.
void ChooseMoreColors(Harness& h, CColorPopup& popup, std::optional<COLORREF> answer) {
    h.ui.AnswerColorDialog(answer);
    MoveTo(popup, Centre(popup.CellRect(MORE)));
    ui::input::KeyDown(VK_RETURN);
}

TEST(ColorPopup, EveryWayOfClosingSendsExactlyOneEnd) {
    const CloseCase cases[] = {
        {"Enter", [](Harness&, CColorPopup& p) { HoverBurlyWood(p); ui::input::KeyDown(VK_RETURN); },
         PICKER_SELENDOK, kBurlyWood},
        {"Space", [](Harness&, CColorPopup& p) { HoverBurlyWood(p); ui::input::KeyDown(VK_SPACE); },
         PICKER_SELENDOK, kBurlyWood},
        // Enter before any cell was hot confirms the colour it opened with.
        {"Enter at once", [](Harness&, CColorPopup&) { ui::input::KeyDown(VK_RETURN); }, PICKER_SELENDOK,
         kSlateGray},
        {"Escape",
         [](Harness&, CColorPopup& p) {
             // Two cells are previewed before Escape, which shows that the cancel returns to the
             // opening colour and not to the one hovered before.
             MoveTo(p, Centre(p.CellRect(3)));
             HoverBurlyWood(p);
             ui::input::KeyDown(VK_ESCAPE);
         },
         PICKER_SELENDCANCEL, kSlateGray},
        {"button up inside",
         [](Harness&, CColorPopup& p) {
             HoverBurlyWood(p);
             ui::input::Mouse(p.GetSafeHwnd(), WM_LBUTTONUP, Centre(p.CellRect(20)));
         },
         PICKER_SELENDOK, kBurlyWood},
        {"button up outside",
         [](Harness&, CColorPopup& p) {
             HoverBurlyWood(p);
             // The point is in the popup's client coordinates, above and to the left of it.
             // Holding the mouse capture is what lets the popup learn of a release outside its
             // window.
             ui::input::Mouse(p.GetSafeHwnd(), WM_LBUTTONUP, POINT{-30, -30});
         },
         PICKER_SELENDCANCEL, kSlateGray},
        {"deactivation", [](Harness&, CColorPopup& p) { HoverBurlyWood(p); ui::input::ActivateApp(false); },
         PICKER_SELENDCANCEL, kSlateGray},
        {"owner destroyed", [](Harness& h, CColorPopup& p) { HoverBurlyWood(p); h.parent.DestroyWindow(); },
         PICKER_SELENDCANCEL, kSlateGray},
        {"More Colors cancelled", [](Harness& h, CColorPopup& p) { ChooseMoreColors(h, p, std::nullopt); },
         PICKER_SELENDCANCEL, kSlateGray},
        {"More Colors chosen", [](Harness& h, CColorPopup& p) { ChooseMoreColors(h, p, RGB(1, 2, 3)); },
         PICKER_SELENDOK, RGB(1, 2, 3)},
    };
    for (const CloseCase& c : cases) {
        Harness h;
        h.picker.selectedColor = kSlateGray;
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr) << c.name;
        // The action closes the popup, so the handle is kept beforehand and the popup itself is
        // not touched again afterwards.
        HWND const window = popup->GetSafeHwnd();
        c.act(h, *popup);

        // Both kinds of end are gathered in one list, so a second one of either kind fails the
        // comparison, not just a wrong one.
        std::vector<Note> ends = h.parent.Only(PICKER_SELENDOK);
        for (const Note& note : h.parent.Only(PICKER_SELENDCANCEL)) ends.push_back(note);
        EXPECT_EQ(ends, (std::vector<Note>{{c.message, c.color, kPickerId}})) << c.name;
        const std::vector<Note>& notes = h.parent.notes;
        // With fewer than two entries, the unsigned size minus 2 below would wrap to a huge index.
        ASSERT_GE(notes.size(), 2u) << c.name;
        // The close-up comes just before the end notification and already carries the final
        // colour: the new one when confirmed, the old one when cancelled.
        EXPECT_EQ(notes[notes.size() - 2], (Note{PICKER_CLOSEUP, c.color, kPickerId})) << c.name;
        EXPECT_FALSE(IsWindow(window)) << c.name;
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.name;
        EXPECT_FALSE(h.picker.active) << c.name;
        EXPECT_EQ(h.picker.selectedColor, c.color) << c.name;
        // Destroying the owner takes the picker's window with it, so only the other cases have a
        // window that can get the focus back.
        if (IsWindow(h.picker.GetSafeHwnd())) {
            EXPECT_EQ(CWnd::GetFocus(), &h.picker) << c.name;
        }
    }
}

// The dialog is cancelled at once, as only the request it was opened with is of interest. It must
// start from the picker's colour even though the hot cell is \"More Colors...\", which has no
// palette colour.
TEST(ColorPopup, OpensTheColourDialogExpandedOnTheInitialColour) {
    Harness h;
    h.picker.selectedColor = kSlateGray;
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    ChooseMoreColors(h, *popup, std::nullopt);
    ASSERT_EQ(headless::ColorDialogs().size(), 1u);
    const ui::ColorDialogRequest& request = headless::ColorDialogs()[0];
    EXPECT_EQ(request.initial, kSlateGray);
    EXPECT_TRUE(request.fullOpen);
    EXPECT_TRUE(request.anyColor);
}

// A colour dialog during which the application is deactivated, then the
// user picks a colour.
HWND& Watched() {
    // The dialog function below captures nothing, so the test hands it the popup's window through
    // this static.
    static HWND window = nullptr;
    return window;
}
// Carries the answer back the other way: whether the popup's window still existed after the
// deactivation.
bool& OpenDuringDialog() {
    static bool open = false;
    return open;
}
const ui::UiBackend& DeactivatedDuringDialog() {
    static const ui::UiBackend backend = [] {
        ui::UiBackend table = headless::Backend();
        table.chooseColor = [](const ui::ColorDialogRequest&, COLORREF& chosen) {
            // The order is the point of this function: the cancel arrives first, the window is
            // looked at while the dialog is still up, and only then is a colour returned as
            // confirmed.
            ui::input::ActivateApp(false);
            OpenDuringDialog() = IsWindow(Watched());
            chosen = RGB(1, 2, 3);
            return true;
        };
        return table;
    }();
    return backend;
}

// Destroying the popup while its own call to the dialog is still running would pull the object
// away underneath that call. The window therefore has to survive until the dialog returns and go
// away after that.
TEST(ColorPopup, StaysOpenAgainstACancelDuringTheColourDialog) {
    Harness h(96, POINT{100, 100}, &DeactivatedDuringDialog());
    h.picker.selectedColor = kSlateGray;
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    // Must be set before Enter, since the dialog function reads it during that key press.
    Watched() = popup->GetSafeHwnd();
    MoveTo(*popup, Centre(popup->CellRect(MORE)));
    ui::input::KeyDown(VK_RETURN);
    EXPECT_TRUE(OpenDuringDialog());
    EXPECT_FALSE(IsWindow(Watched()));
    // The cancel was the end; the colour picked afterwards reports nothing more.
    EXPECT_EQ(h.parent.Only(PICKER_SELENDCANCEL), (std::vector<Note>{{PICKER_SELENDCANCEL, kSlateGray, kPickerId}}));
    EXPECT_TRUE(h.parent.Only(PICKER_SELENDOK).empty());
}

// Losing the focus to another window of the same application does not close the popup, unlike
// deactivation. It gives up the mouse capture and takes it back with the next mouse message.
TEST(ColorPopup, LosingTheFocusReleasesTheMouseUntilTheNextMessage) {
    Harness h;
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    h.parent.SetFocus();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(IsWindow(popup->GetSafeHwnd()));
    // Sent to the popup's window directly, as nothing holds the capture at this point. The pointer
    // from opening is used for the same reason: the harness finds a popup by its capture.
    MoveTo(*popup, Centre(popup->CellRect(3)));
    EXPECT_EQ(CWnd::GetCapture(), popup);
    EXPECT_EQ(popup->hotCell, 3);
}

// ---- Renderings through Cairo ------------------------------------------------

std::filesystem::path Renderings() {
    const std::filesystem::path folder = std::filesystem::path(GLIDEBAR_RENDERINGS_DIR);
    // Creates missing parent folders too and does nothing when the folder is already there, so
    // repeated runs can share it.
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ColorPopup, RendersWithAndWithoutTheDefaultBox) {
    for (const bool withDefault : {false, true}) {
        Harness h;
        h.picker.defaultText = withDefault ? u"default" : u"";
        h.picker.selectedColor = kSlateGray;
        CColorPopup* popup = h.Open();
        ASSERT_NE(popup, nullptr);
        // Makes cell 40 hot while cell 10 is chosen, so one picture shows both kinds of highlight
        // beside plain cells.
        MoveTo(*popup, Centre(popup->CellRect(40)));
        RECT client;
        popup->GetClientRect(&client);
        const auto dc = CCairoDC::Create(client.Width(), client.Height(), 96);
        ASSERT_NE(dc, nullptr);
        ui::input::Paint(popup->GetSafeHwnd(), dc.get());
        const auto path = Renderings() / (withDefault ? "popup-default.png" : "popup.png");
        // Written before the pixels are compared, so the picture is there to look at when one of
        // them is wrong.
        EXPECT_TRUE(dc->WritePng(platform::FromUtf8(path.string())));

        const RECT chosen = popup->CellRect(10);
        EXPECT_EQ(dc->GetPixel(Centre(chosen).x, Centre(chosen).y), kSlateGray) << withDefault;
        // The corner belongs to the highlight frame and the pixel diagonally inside it to the
        // highlight's fill, which shows between the frame and the swatch.
        EXPECT_EQ(dc->GetPixel(chosen.left, chosen.top), RGB(0xF2, 0x95, 0x36)) << withDefault;
        EXPECT_EQ(dc->GetPixel(chosen.left + 1, chosen.top + 1), RGB(0xFC, 0xF1, 0xC2)) << withDefault;
        const RECT fuchsia = popup->CellRect(40);  // hot
        EXPECT_EQ(dc->GetPixel(Centre(fuchsia).x, Centre(fuchsia).y), RGB(0xFE, 0x00, 0xFE)) << withDefault;
        EXPECT_EQ(dc->GetPixel(fuchsia.left + 1, fuchsia.top + 1), RGB(0xFC, 0xF1, 0xC2)) << withDefault;
        // Cell 139 is neither chosen nor hot: white near its corner, then the gray outline of the
        // swatch 3 pixels in.
        const RECT plain = popup->CellRect(139);
        EXPECT_EQ(dc->GetPixel(Centre(plain).x, Centre(plain).y), RGB(0xFF, 0xF5, 0xEE)) << withDefault;
        EXPECT_EQ(dc->GetPixel(plain.left + 3, plain.top + 3), RGB(0x80, 0x80, 0x80)) << withDefault;  // outline
        EXPECT_EQ(dc->GetPixel(plain.left + 1, plain.top + 1), RGB(0xFF, 0xFF, 0xFF)) << withDefault;
        EXPECT_EQ(dc->GetPixel(0, 0), RGB(0x80, 0x80, 0x80)) << withDefault;  // the window's frame
    }
}

}  // namespace
