/*
 * Exercises the colour picker button from its layout to its exchange with a dialog. The tests
 * drive a picker inside a Harness, whose parent keeps the notifications it receives, or inside a
 * small modal dialog. Drawing is checked twice: as the list of calls made on a recording device
 * context, and as pixels rendered through Cairo. The tests with a visual style replace two theme
 * functions by ones that write to a shared log, so each of them resets that log before it builds
 * its Harness.
 */
#include "controls/ColorPicker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CairoDC.h"
#include "tests/controls/ColorPickerTesting.h"

namespace {

using namespace picker_testing;

// Three different bytes, so that swapped channels would show. A COLORREF keeps red in the low
// byte, which is why the expected fills read 0x00563412.
constexpr COLORREF kColour = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kButtonFace = RGB(192, 192, 192);

// The arrow sits two pixels inside the right, top and bottom edges: for a width of 100 it ends at
// 98. A width of 20 is too small and is raised to 2 * (17 + 2) = 38, giving a window from 10 to
// 48.
TEST(ColorPicker, TakesItsSizeFromTheSystemMetrics) {
    const struct {
        int dpi;
        int width;
        RECT window;  // in the parent
        RECT arrow;
    } cases[] = {
        // The arrow is the scroll thumb's 17 pixels, 5 edges being less.
        {96, 100, {10, 10, 110, 31}, {81, 2, 98, 19}},
        {96, 20, {10, 10, 48, 31}, {19, 2, 36, 19}},  // at least two arrows and edges wide
        {144, 100, {10, 10, 110, 40}, {72, 2, 98, 28}},
    };
    for (const auto& c : cases) {
        Harness h(c.dpi, POINT{100, 100}, nullptr, c.width);
        RECT window;
        h.picker.GetWindowRect(&window);
        // GetWindowRect answers in screen coordinates, while the expected rectangles are relative
        // to the parent.
        h.parent.ScreenToClient(&window);
        EXPECT_EQ(window, c.window) << c.dpi << " " << c.width;
        EXPECT_EQ(h.picker.arrowRect, c.arrow) << c.dpi << " " << c.width;
        EXPECT_EQ(h.picker.GetButtonStyle(), BS_OWNERDRAW);
    }
}

// The order of the calls is part of the expectation: arrow, frame, swatch, then focus. In the
// arrow's state, 0x0001 is the scroll-down arrow, 0x0100 is added when it is inactive and 0x0200
// when it is pushed. Disabled and automatic pickers fill the swatch with the button face instead
// of the selected colour.
TEST(ColorPicker, DrawsArrowFrameSwatchAndFocus) {
    const FrameColors classic{kButtonFace, RGB(255, 255, 255), RGB(223, 223, 223), RGB(128, 128, 128), 0, 0};
    const struct {
        const char* state;
        std::function<void(Harness&)> set;
        std::vector<std::string> lines;
    } cases[] = {
        {"normal", [](Harness&) {},
         {"DrawFrameControl (81,2)-(98,19) 3 0x0001", "FrameRect (0,0)-(100,21) 0x00808080",
          "FillSolidRect (3,3)-(80,19) 0x00563412"}},
        {"focused", [](Harness& h) { h.picker.SetFocus(); },
         {"DrawFrameControl (81,2)-(98,19) 3 0x0001", "FrameRect (0,0)-(100,21) 0x00808080",
          "FillSolidRect (3,3)-(80,19) 0x00563412", "DrawFocusRect (4,4)-(79,18)"}},
        {"disabled", [](Harness& h) { h.picker.EnableWindow(false); },
         {"DrawFrameControl (81,2)-(98,19) 3 0x0101", "FrameRect (0,0)-(100,21) 0x00808080",
          "FillSolidRect (3,3)-(80,19) 0x00C0C0C0"}},
        {"automatic", [](Harness& h) { h.picker.selectedColor = AutomaticColor; },
         {"DrawFrameControl (81,2)-(98,19) 3 0x0001", "FrameRect (0,0)-(100,21) 0x00808080",
          "FillSolidRect (3,3)-(80,19) 0x00C0C0C0"}},
        // While the popup is open the arrow is pushed.
        {"open", [](Harness& h) { h.Open(); },
         {"DrawFrameControl (81,2)-(98,19) 3 0x0201", "FrameRect (0,0)-(100,21) 0x00808080",
          "FillSolidRect (3,3)-(80,19) 0x00563412"}},
    };
    for (const auto& c : cases) {
        Harness h;
        // Set before the case's own step, so that the automatic case can replace it.
        h.picker.selectedColor = kColour;
        c.set(h);
        CRecordingDC dc;
        ui::input::Paint(h.picker.GetSafeHwnd(), &dc);
        EXPECT_EQ(Lines(dc), c.lines) << c.state;
        // Stops the test here if nothing was drawn, as the next line indexes the first call.
        ASSERT_FALSE(dc.Calls().empty()) << c.state;
        EXPECT_EQ(dc.Calls()[0].frameColors, classic) << c.state;
    }
}

// A back-end with visual styles whose combo-box theme opens when `opens`.
struct ThemeLog {
    bool opens = true;
    std::vector<std::string> calls;
    HWND window = nullptr;
};
// The theme functions are lambdas without captures and cannot carry test state, so they reach it
// through this one object.
ThemeLog& Log() {
    static ThemeLog log;
    return log;
}
// A made-up handle that only has to differ from null. The replaced drawing function ignores it, so
// it is never dereferenced there.
ui::Theme* const kCombo = reinterpret_cast<ui::Theme*>(uintptr_t(0x10));

// Starts from the headless back-end and replaces only the theme entries. The table is built once
// and shared; whether the theme opens is read from the log at each call, so a test can still
// change it through Log().opens.
const ui::UiBackend& Themed() {
    static const ui::UiBackend backend = [] {
        ui::UiBackend table = headless::Backend();
        table.isAppThemed = [] { return true; };
        table.openTheme = [](HWND window, CStringView list) -> ui::HTHEME {
            Log().calls.push_back("open " + platform::ToUtf8(list));
            Log().window = window;
            return Log().opens ? kCombo : nullptr;
        };
        table.drawThemeBackground = [](ui::HTHEME, CDC&, int part, int state, const RECT& rect, const RECT*) {
            Log().calls.push_back("draw " + std::to_string(part) + " " + std::to_string(state) + " " +
                                  std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                                  std::to_string(rect.right) + "," + std::to_string(rect.bottom));
            return 0;
        };
        return table;
    }();
    return backend;
}

// Part 1 of the combo-box class is the drop-down button, in state 1 when normal and 3 when
// pressed. Setting active by hand gives the pressed state without opening a popup. A single "open"
// entry for two paintings shows that the handle is kept.
TEST(ColorPicker, DrawsTheArrowInTheVisualStyleWhenThereIsOne) {
    Log() = ThemeLog{};
    Harness h(96, POINT{100, 100}, &Themed());
    CRecordingDC dc;
    ui::input::Paint(h.picker.GetSafeHwnd(), &dc);
    h.picker.active = true;
    ui::input::Paint(h.picker.GetSafeHwnd(), &dc);
    // Opened once for the dialog and kept for the next drawing.
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"open COMBOBOX", "draw 1 1 81,2,98,19", "draw 1 3 81,2,98,19"}));
    EXPECT_EQ(Log().window, h.parent.GetSafeHwnd());
    for (const DrawCall& call : dc.Calls()) EXPECT_NE(call.op, DrawCall::Op::DrawFrameControl) << ToString(call);
}

// Visual styles are reported as on, yet opening the theme yields null; the picker must then fall
// back to the same call as in the unthemed case.
TEST(ColorPicker, DrawsTheClassicArrowWhenTheThemeDoesNotOpen) {
    Log() = ThemeLog{};
    Log().opens = false;
    Harness h(96, POINT{100, 100}, &Themed());
    CRecordingDC dc;
    ui::input::Paint(h.picker.GetSafeHwnd(), &dc);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(ToString(dc.Calls()[0]), "DrawFrameControl (81,2)-(98,19) 3 0x0001");
}

// The texts and the colour are set before opening because the popup is expected to show them. Its
// top left corner meets the picker's bottom left one.
TEST(ColorPicker, AClickOpensThePopupBelowAndTellsTheParent) {
    Harness h;
    h.picker.selectedColor = kSlateGray;
    h.picker.SetDefaultBoxText(u"default");
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(h.picker.active);
    EXPECT_EQ(h.parent.notes, (std::vector<Note>{{PICKER_DROPDOWN, kSlateGray, kPickerId}}));
    RECT picker;
    h.picker.GetWindowRect(&picker);
    EXPECT_EQ(popup->windowRect.left, picker.left);
    EXPECT_EQ(popup->windowRect.top, picker.bottom);
    EXPECT_EQ(popup->initialColor, kSlateGray);
    EXPECT_EQ(popup->defaultText, u"default");
    EXPECT_EQ(popup->moreColorsText, u"More Colors...");
}

// The messages are sent straight to the picker, with the colour in the first parameter, so no
// popup is needed. When a choice ends, the parent hears PICKER_CLOSEUP before the result.
// Cancelling also stores the colour that came with the message: here the selection goes from slate
// grey to red.
TEST(ColorPicker, PassesThePopupsMessagesOn) {
    constexpr COLORREF red = RGB(255, 0, 0);
    const struct {
        UINT message;
        std::vector<Note> notes;
        COLORREF selected;
        bool active;
    } cases[] = {
        // A hot cell changes nothing of the picker's own.
        {PICKER_SELCHANGE, {{PICKER_SELCHANGE, red, kPickerId}}, kSlateGray, true},
        {PICKER_SELENDOK, {{PICKER_CLOSEUP, red, kPickerId}, {PICKER_SELENDOK, red, kPickerId}}, red, false},
        {PICKER_SELENDCANCEL, {{PICKER_CLOSEUP, red, kPickerId}, {PICKER_SELENDCANCEL, red, kPickerId}}, red, false},
    };
    for (const auto& c : cases) {
        Harness h;
        h.picker.selectedColor = kSlateGray;
        h.picker.active = true;
        h.picker.SendMessage(c.message, red, 0);
        EXPECT_EQ(h.parent.notes, c.notes) << c.message;
        EXPECT_EQ(h.picker.selectedColor, c.selected) << c.message;
        EXPECT_EQ(h.picker.active, c.active) << c.message;
    }
}

// Automatic is a value of its own: it is reported and stored as AutomaticColor, and only the
// painting turns it into the button face.
TEST(ColorPicker, TheDefaultBoxChoosesTheAutomaticColourShownAsButtonFace) {
    Harness h;
    h.picker.SetDefaultBoxText(u"default");
    h.picker.selectedColor = AutomaticColor;
    CColorPopup* popup = h.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->chosenCell, CColorPopup::DEFAULT_CELL);
    MoveTo(*popup, POINT{40, 40});  // a grid cell first
    const POINT box = Centre(popup->CellRect(CColorPopup::DEFAULT_CELL));
    MoveTo(*popup, box);
    ui::input::Mouse(popup->GetSafeHwnd(), WM_LBUTTONUP, box);
    EXPECT_EQ(h.parent.Only(PICKER_SELENDOK), (std::vector<Note>{{PICKER_SELENDOK, AutomaticColor, kPickerId}}));
    EXPECT_EQ(h.picker.selectedColor, AutomaticColor);
    CRecordingDC dc;
    ui::input::Paint(h.picker.GetSafeHwnd(), &dc);
    // The third call is the swatch, after the arrow and the frame, so at least three are needed
    // before indexing it.
    ASSERT_GE(dc.Calls().size(), 3u);
    EXPECT_EQ(ToString(dc.Calls()[2]), "FillSolidRect (3,3)-(80,19) 0x00C0C0C0");

    // A null text is accepted and clears the one set above.
    h.picker.SetDefaultBoxText(nullptr);
    EXPECT_TRUE(h.picker.defaultText.empty());
}

// ---- Exchange with a dialog -------------------------------------------------

class CountingPicker : public CColorPicker {
public:
    int draws = 0;

protected:
    // Counts a painting and leaves the drawing itself to the base class, so the dialog test can
    // tell that the picker was painted.
    void DrawItem(DRAWITEMSTRUCT* item) override {
        ++draws;
        CColorPicker::DrawItem(item);
    }
};

const ui::DialogTemplate kColours{
    100, u"Colours", 200, 80, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"MS Shell Dlg", 8,
    {ui::DialogItem(kPickerId, ui::WindowKind::Button, u"", ui::DialogRect{10, 10, 60, 14}, WS_TABSTOP),
     ui::DialogItem(IDOK, ui::WindowKind::Button, u"OK", ui::DialogRect{140, 60, 50, 14},
                    BS_DEFPUSHBUTTON | WS_TABSTOP)}};

class ColoursDialog : public CDialog {
public:
    ColoursDialog() : CDialog(kColours) {}
    CountingPicker picker;
    int color = 0;

protected:
    // The control is attached before its colour is exchanged, since DDX_PickerColor throws for a
    // control that is not a picker. The same function serves both directions, loading the colour
    // when the dialog opens and saving it on OK.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, kPickerId, picker);
        DDX_PickerColor(exchange, kPickerId, color);
    }
};

TEST(ColorPicker, ExchangesItsColourWithTheDialog) {
    UiDriver ui;
    ColoursDialog dialog;
    dialog.color = int(kSlateGray);
    // The steps have to be registered before DoModal, which runs them while the dialog is open.
    ui.OnNextModal(u"Colours", [&](UiDriver& d) {
        // Loaded, laid out and painted at once.
        EXPECT_EQ(dialog.picker.selectedColor, kSlateGray);
        EXPECT_EQ(dialog.picker.GetButtonStyle(), BS_OWNERDRAW);
        RECT rect;
        dialog.picker.GetClientRect(&rect);
        EXPECT_EQ(rect.Height(), 21);
        EXPECT_GE(dialog.picker.draws, 1);

        d.Click(kPickerId);
        CColorPopup* popup = Harness::Popup();
        ASSERT_NE(popup, nullptr);
        // Moving the pointer only makes cell 20 hot; the Return key then chooses it and OK carries
        // its colour, 0xDE 0xB8 0x87, back into the dialog's member.
        MoveTo(*popup, Centre(popup->CellRect(20)));
        d.Key(VK_RETURN);
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(COLORREF(dialog.color), RGB(0xDE, 0xB8, 0x87));
}

// IDOK names an ordinary button in the template, so the exchange finds a control there, but one of
// the wrong class.
TEST(ColorPicker, TheExchangeRefusesAControlThatIsNoPicker) {
    UiDriver ui;
    ColoursDialog dialog;
    ui.OnNextModal(u"Colours", [&](UiDriver& d) {
        CDataExchange exchange(d.Window(), true);
        int value = 0;
        EXPECT_THROW(DDX_PickerColor(&exchange, IDOK, value), std::invalid_argument);
    });
    dialog.DoModal();
}

// ---- Renderings through Cairo ------------------------------------------------

TEST(ColorPicker, RendersEachState) {
    const std::filesystem::path folder = std::filesystem::path(GLIDEBAR_RENDERINGS_DIR);
    std::filesystem::create_directories(folder);
    const struct {
        const char* state;
        std::function<void(Harness&)> set;
        COLORREF swatch;
    } cases[] = {
        {"normal", [](Harness&) {}, kColour},
        {"focused", [](Harness& h) { h.picker.SetFocus(); }, kColour},
        {"disabled", [](Harness& h) { h.picker.EnableWindow(false); }, kButtonFace},
        {"automatic", [](Harness& h) { h.picker.selectedColor = AutomaticColor; }, kButtonFace},
    };
    // Each state also leaves a picture in the folder, such as picker-normal.png. The bitmap has
    // the 100 by 21 pixels of the picker at 96 dpi, so the points below match the rectangles of
    // the drawing test: (40,10) lies in the swatch and (84,5) in the arrow.
    for (const auto& c : cases) {
        Harness h;
        h.picker.selectedColor = kColour;
        c.set(h);
        const auto dc = CCairoDC::Create(100, 21, 96);
        ASSERT_NE(dc, nullptr);
        // Pixels the picker does not paint, such as the gap between frame and swatch, keep this
        // colour.
        dc->Clear(kButtonFace);
        ui::input::Paint(h.picker.GetSafeHwnd(), dc.get());
        EXPECT_TRUE(dc->WritePng(platform::FromUtf8((folder / (std::string("picker-") + c.state + ".png")).string())));

        EXPECT_EQ(dc->GetPixel(40, 10), c.swatch) << c.state;
        EXPECT_EQ(dc->GetPixel(0, 0), RGB(128, 128, 128)) << c.state;   // the frame
        EXPECT_EQ(dc->GetPixel(84, 5), kButtonFace) << c.state;         // the arrow button's face
        const bool focused = std::string(c.state) == "focused";
        // The focus rectangle starts at (4,4) and inverts what lies under it: 0x563412 becomes
        // 0xA9CBED. The mask drops the top byte, which the inversion would otherwise set.
        EXPECT_EQ(dc->GetPixel(4, 4), focused ? (~c.swatch & 0xFFFFFF) : c.swatch) << c.state;  // the focus dots
    }
}

}  // namespace
