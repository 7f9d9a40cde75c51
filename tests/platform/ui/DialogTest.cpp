/*
 * Runs modal dialogs built from in-memory templates and checks their layout, data exchange,
 * keyboard handling and nesting. A test registers a script under a window title with OnNextModal,
 * then calls DoModal, which runs the script inside the modal loop and returns the dialog's result.
 * A script that closes nothing ends the dialog as IDCANCEL. Values move between controls and
 * members through DoDataExchange, so members are checked after DoModal returns. For nested
 * dialogs, each inner script must be registered before the click that opens its dialog.
 */
#include <gtest/gtest.h>

#include "tests/support/UiDriver.h"

using ui::WindowKind;

namespace {

ui::DialogTemplate SampleTemplate() {
    ui::DialogTemplate t;
    t.title = u"Sample";
    t.cx = 200;
    t.cy = 100;
    // The combo box has no CBS_SORT, so its entries keep the order b, a and index 1 shows "a". The
    // group box has no WS_TABSTOP, which keeps it out of the tab order.
    t.items = {
        {-1, WindowKind::Button, u"Frame", {6, 4, 188, 60}, BS_GROUPBOX},
        {142, WindowKind::Edit, u"", {62, 16, 125, 12}, WS_TABSTOP | ES_AUTOHSCROLL},
        {148, WindowKind::ComboBox, u"", {62, 33, 100, 50}, CBS_DROPDOWNLIST | WS_TABSTOP, {u"b", u"a"}},
        {IDOK, WindowKind::Button, u"OK", {89, 80, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, WindowKind::Button, u"Cancel", {144, 80, 50, 14}, WS_TABSTOP},
    };
    return t;
}

// A dialog with one integer box and one text box.
class NumberDialog : public CDialog {
public:
    explicit NumberDialog(const ui::DialogTemplate& t, CWnd* parent = nullptr) : CDialog(t, parent) {}
    int number = 7;
    CString name = u"seven";
    int index = 1;

protected:
    // The same calls serve both directions: they fill the controls when the dialog opens and read
    // them back on OK. Cancelling skips the reading, so the members keep their values.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, 142, number);
        DDX_CBIndex(exchange, 148, index);
    }
};

struct DpiCase {
    int dpi;
    const char* dump;
};

class TemplateAtDpi : public testing::TestWithParam<DpiCase> {};

// Base units of the dialog font (8 points, the sans-serif face): 7 × 13 at
// 96 dpi, 10 × 19 at 144; x = MulDiv(x, bx, 4), y = MulDiv(y, by, 8), each
// of x, y, cx, cy on its own; a drop-down list as high as its field.
TEST_P(TemplateAtDpi, ControlsLieWhereTheDialogUnitRulePutsThem) {
    UiDriver ui(GetParam().dpi);
    const ui::DialogTemplate t = SampleTemplate();
    NumberDialog dialog(t);
    std::string dump;
    ui.OnNextModal(u"Sample", [&](UiDriver& d) { dump = d.Dump(); });
    // The script only takes the dump and clicks nothing, hence the cancelled result.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dump, GetParam().dump);
}

// The OK button at 96 dpi: x = 89 × 7 / 4 = 155.75, so 156; width 50 × 7 / 4 = 87.5, so 88, and
// the right edge is 244. The dialog itself is 200 × 7 / 4 = 350 wide and centred on x = 960, from
// 785 to 1135.
INSTANTIATE_TEST_SUITE_P(
    Dpi, TemplateAtDpi,
    testing::Values(DpiCase{96,
                            "Dialog 0 \"Sample\" (785,458)-(1135,621)\n"
                            "  GroupBox -1 \"Frame\" (11,7)-(340,105)\n"
                            "  Edit 142 \"7\" (109,26)-(328,46) focus\n"
                            "  DropList 148 \"a\" (109,54)-(284,75) entries=2 sel=1\n"
                            "  DefButton 1 \"OK\" (156,130)-(244,153)\n"
                            "  Button 2 \"Cancel\" (252,130)-(340,153)\n"},
                    DpiCase{144,
                            "Dialog 0 \"Sample\" (710,421)-(1210,659)\n"
                            "  GroupBox -1 \"Frame\" (15,10)-(485,153)\n"
                            "  Edit 142 \"7\" (155,38)-(468,67) focus\n"
                            "  DropList 148 \"a\" (155,78)-(405,105) entries=2 sel=1\n"
                            "  DefButton 1 \"OK\" (223,190)-(348,223)\n"
                            "  Button 2 \"Cancel\" (360,190)-(485,223)\n"}));

TEST(DialogUnits, BaseUnitsFollowTheResolution) {
    const struct {
        int dpi;
        int x;
        int y;
    } cases[] = {{96, 7, 13}, {120, 8, 15}, {144, 10, 19}, {192, 13, 24}};
    for (const auto& c : cases) {
        // The resolution is fixed when the driver is built, so each case needs its own.
        UiDriver ui(c.dpi);
        const ui::DialogBaseUnits units = ui::GetDialogBaseUnits(ui::DialogFont(SampleTemplate()));
        EXPECT_EQ(units.x, c.x) << c.dpi;
        EXPECT_EQ(units.y, c.y) << c.dpi;
    }
}

TEST(DialogUnits, HalvesRoundAwayFromZeroOnEachEdge) {
    // 62 × 7 / 4 = 108.5 and 125 × 7 / 4 = 218.75; 12 × 13 / 8 = 19.5.
    EXPECT_EQ(ui::DialogUnitsToPixels({62, 16, 125, 12}, {7, 13}), (RECT{109, 26, 328, 46}));
    // Negative halves move away from zero as well: -6 × 7 / 4 = -10.5 gives -11, and -4 × 13 / 8 =
    // -6.5 gives -7. An empty size puts the right and bottom edges on the left and top ones.
    EXPECT_EQ(ui::DialogUnitsToPixels({-6, -4, 0, 0}, {7, 13}), (RECT{-11, -7, -11, -7}));
}

// For refused texts `value` is not looked at; the test expects the 42 typed on the second attempt.
struct IntegerCase {
    const char16_t* typed;
    bool accepted;
    int value;
};

class IntegerBox : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerBox, NotAnIntegerKeepsTheDialogOpenWithTheFocusOnTheBox) {
    UiDriver ui;
    const ui::DialogTemplate t = SampleTemplate();
    NumberDialog dialog(t);
    const IntegerCase& c = GetParam();
    ui.OnNextModal(u"Sample", [&](UiDriver& d) {
        d.Type(142, c.typed);
        // Moves the focus off the box first; otherwise finding it there after the refusal would
        // prove nothing.
        d.Control(148)->SetFocus();
        d.Click(IDOK);
        // Accepted input has closed the dialog by now, refused input must have left it open. The
        // accepted case returns here because the remaining steps need the controls.
        EXPECT_NE(dialog.IsWindowVisible(), c.accepted);
        if (c.accepted) return;
        EXPECT_EQ(d.FocusId(), 142);
        int start = -1;
        int end = -1;
        // After a refusal the whole text is selected, from 0 to its length, so that the next
        // typing replaces it.
        static_cast<CEdit*>(d.Control(142))->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, int(CString(c.typed).size()));
        d.Type(142, u"42");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.number, c.accepted ? c.value : 42);
    ASSERT_EQ(ui.MessageBoxes().size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
        EXPECT_EQ(ui.MessageBoxes()[0].text, u"Please enter an integer.");
        EXPECT_EQ(ui.MessageBoxes()[0].type, MB_ICONEXCLAMATION);
    }
}

// The limits are those of a 32-bit int: 2147483647 passes and 2147483648 is refused instead of
// wrapping. Spaces around the number and a leading plus are accepted; a space inside, a thousands
// separator or trailing letters are not.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerBox,
                         testing::Values(IntegerCase{u"17", true, 17}, IntegerCase{u" -3 ", true, -3},
                                         IntegerCase{u"+5000", true, 5000},
                                         IntegerCase{u"-2147483648", true, INT32_MIN},
                                         IntegerCase{u"2147483647", true, INT32_MAX},
                                         IntegerCase{u"2147483648", false, 0}, IntegerCase{u"", false, 0},
                                         IntegerCase{u"-", false, 0}, IntegerCase{u"12x", false, 0},
                                         IntegerCase{u"1 2", false, 0}, IntegerCase{u"1,000", false, 0}));

TEST(Dialog, EnterClicksTheDefaultButtonOnlyWhileItIsEnabled) {
    UiDriver ui;
    const ui::DialogTemplate t = SampleTemplate();
    NumberDialog dialog(t);
    ui.OnNextModal(u"Sample", [](UiDriver& d) {
        d.Control(IDOK)->EnableWindow(false);
        // With the default button disabled, Enter does nothing at all: it does not fall through to
        // Cancel, so the dialog must still be visible.
        d.Key(VK_RETURN);
        EXPECT_TRUE(d.Window()->IsWindowVisible());
        d.Control(IDOK)->EnableWindow(true);
        d.Type(142, u"9");
        d.Key(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.number, 9);
}

TEST(Dialog, TabMovesTheFocusThroughTheTabStopsAndEscapeCancels) {
    UiDriver ui;
    const ui::DialogTemplate t = SampleTemplate();
    NumberDialog dialog(t);
    std::vector<int> focus;
    ui.OnNextModal(u"Sample", [&](UiDriver& d) {
        // Four tabs pass through the four tab stops and wrap round, so the fifth recorded id is
        // the first again.
        for (int i = 0; i < 4; ++i) {
            focus.push_back(d.FocusId());
            d.Key(VK_TAB);
        }
        focus.push_back(d.FocusId());
        // Leaves a changed text behind, to show that Escape drops it and number stays 7.
        d.Type(142, u"1");
        d.Key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(focus, (std::vector<int>{142, 148, IDOK, IDCANCEL, 142}));
    EXPECT_EQ(dialog.number, 7);
}

TEST(Dialog, NothingScriptedEndsAsCancelAtOnceAndChangesNothing) {
    UiDriver ui;
    const ui::DialogTemplate t = SampleTemplate();
    NumberDialog dialog(t);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.number, 7);
    // The object outlives its window: after DoModal the handle is null, and the list of modal
    // windows is empty again.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(ui::ModalWindows().empty());
}

// Sheet → editor → picker → file dialog, each opened from the one below.
class Opener : public CDialog {
public:
    Opener(const ui::DialogTemplate& t, std::function<void(Opener&)> open) : CDialog(t), open(std::move(open)) {}
    std::function<void(Opener&)> open;
    int opened = 0;

protected:
    // Button 500 runs the callback from inside the command handler, so a dialog opened there nests
    // in this one's loop and the click returns only when that dialog has closed. Other commands go
    // to CDialog, which OK and Cancel depend on.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) != 500) return CDialog::OnCommand(wParam, lParam);
        ++opened;
        open(*this);
        return true;
    }
};

ui::DialogTemplate OpenerTemplate(CStringView title) {
    ui::DialogTemplate t;
    t.title = CString(title);
    t.cx = 100;
    t.cy = 40;
    t.items = {{500, WindowKind::Button, u"Open...", {4, 4, 50, 14}, WS_TABSTOP},
               {IDOK, WindowKind::Button, u"OK", {4, 22, 40, 14}, BS_DEFPUSHBUTTON}};
    return t;
}

TEST(Dialog, ModalLoopsNestWithEachOwnerDisabledMeanwhile) {
    UiDriver ui;
    const ui::DialogTemplate pickerTemplate = OpenerTemplate(u"Picker");
    const ui::DialogTemplate editorTemplate = OpenerTemplate(u"Editor");
    const ui::DialogTemplate pageTemplate = OpenerTemplate(u"General");
    CString chosen;
    int pickerResult = 0;
    HWND pickerWindow = nullptr;
    // Neither the picker nor the editor is given a parent, yet the window below each is expected
    // to be disabled. The file dialog alone names its owner, which is checked at the end.
    Opener picker(pickerTemplate, [&](Opener& self) {
        CFileDialog files(true, u"", u"", OFN_HIDEREADONLY, u"All Files (*.*)|*.*||", &self);
        if (files.DoModal() == IDOK) chosen = files.GetPathName();
    });
    Opener editor(editorTemplate, [&](Opener&) { pickerResult = picker.DoModal(); });
    // Does for a property page what Opener does for a dialog. `editor` starts out null and is
    // dereferenced on the click, so it must be set before the sheet runs.
    struct Page : CPropertyPage {
        using CPropertyPage::CPropertyPage;
        Opener* editor = nullptr;
        bool OnCommand(WPARAM wParam, LPARAM lParam) override {
            if (LOWORD(wParam) != 500) return CPropertyPage::OnCommand(wParam, lParam);
            editor->DoModal();
            return true;
        }
    } page(pageTemplate);
    page.editor = &editor;
    CPropertySheet sheet(u"Glidebar");
    sheet.AddPage(&page);

    // The scripts are nested like the dialogs: each is registered just before the click that opens
    // its window, because that click does not return until the window is closed. Closing therefore
    // runs from the picker outwards.
    ui.OnNextModal(u"Glidebar", [&](UiDriver& d) {
        ui.OnNextModal(u"Editor", [&](UiDriver& e) {
            ui.OnNextModal(u"Picker", [&](UiDriver& p) {
                // The answer has to be waiting before the click on 500, since the file dialog
                // opens within that click.
                ui.AnswerFileDialog(u"/home/user/report.pdf");
                pickerWindow = p.Window()->GetSafeHwnd();
                // The sheet, the editor and the picker; the file dialog has not been opened yet.
                EXPECT_EQ(ui::ModalWindows().size(), 3u);
                EXPECT_FALSE(editor.IsWindowEnabled());
                EXPECT_FALSE(sheet.IsWindowEnabled());
                p.Click(500);
                p.Click(IDOK);
            });
            e.Click(500);
            // The picker has closed by now, and its owner must be usable again before OK can be
            // clicked.
            EXPECT_TRUE(editor.IsWindowEnabled());
            e.Click(IDOK);
        });
        d.Click(500);
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(pickerResult, IDOK);
    EXPECT_EQ(chosen, u"/home/user/report.pdf");
    ASSERT_EQ(headless::FileDialogs().size(), 1u);
    EXPECT_EQ(headless::FileDialogs()[0].filter, u"All Files (*.*)|*.*||");
    EXPECT_TRUE(headless::FileDialogs()[0].hideReadOnly);
    EXPECT_EQ(headless::FileDialogs()[0].owner, pickerWindow);
    EXPECT_EQ(editor.opened, 1);
    EXPECT_EQ(picker.opened, 1);
}

TEST(Dialog, ClicksOnAnOwnerBehindAModalDialogAreIgnored) {
    UiDriver ui;
    const ui::DialogTemplate outerTemplate = OpenerTemplate(u"Outer");
    const ui::DialogTemplate innerTemplate = OpenerTemplate(u"Inner");
    Opener inner(innerTemplate, [](Opener&) {});
    Opener outer(outerTemplate, [&](Opener&) { inner.DoModal(); });
    ui.OnNextModal(u"Outer", [&](UiDriver& d) {
        HWND const outerButton = d.Control(500)->GetSafeHwnd();
        // Sends the click straight to the saved handle while its window is disabled. Were it to
        // arrive, `opened` would reach 2. The inner script closes nothing, so that dialog cancels
        // by itself.
        ui.OnNextModal(u"Inner", [&](UiDriver&) { ui::input::Click(outerButton); });
        d.Click(500);
    });
    outer.DoModal();
    EXPECT_EQ(outer.opened, 1);
}

}  // namespace
