/*
 * Drives the controls through a headless back-end and checks their state, their geometry and the
 * messages their parent receives. Most tests create controls on Host, which records each command
 * as a pair of id and notification code. Calls made straight on a control stand for the program,
 * while calls through UiDriver stand for the user, and several tests depend on that difference.
 * Two spin tests run a modal dialog instead, whose script has to be registered before DoModal. The
 * last test swaps in a counting back-end and restores the headless one afterwards.
 */
#include <gtest/gtest.h>

#include "platform/RecordingDC.h"
#include "tests/support/UiDriver.h"

using ui::WindowKind;

namespace {

// A top-level window that writes down the commands its controls send.
class Host : public CWnd {
public:
    // The window exists as soon as the object does, so a test can pass &host as a parent at once.
    Host() { CreateEx(0, u"Host", u"Host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0); }
    std::vector<std::pair<int, UINT>> commands;
    int vetoSpin = 0;

protected:
    // Records every command and reports it as handled; tests compare the whole list, so an
    // unexpected extra notification fails them as well.
    bool OnCommand(WPARAM wParam, LPARAM) override {
        commands.emplace_back(int(LOWORD(wParam)), HIWORD(wParam));
        return true;
    }
    // A nonzero result for UDN_DELTAPOS refuses the spin step. Other notifications get 0, whatever
    // vetoSpin holds.
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        *result = reinterpret_cast<const NMHDR*>(lParam)->code == UDN_DELTAPOS ? vetoSpin : 0;
        return true;
    }
};

class ControlsTest : public testing::Test {
protected:
    // Declared before host: members are built in order and destroyed in reverse, so the driver is
    // there before Host creates its window and until after that window is gone.
    UiDriver ui;
    Host host;
    void SetUp() override { ui.Use(host); }
    using Commands = std::vector<std::pair<int, UINT>>;
};

TEST_F(ControlsTest, SortedComboBoxOrdersWithoutRegardToCaseAndSearchesWrappingRound) {
    CComboBox box;
    box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, RECT{0, 0, 100, 100}, &host, 276);
    for (const char16_t* text : {u"beta", u"Alpha", u"alpha2", u"Gamma", u"ALPHA"}) box.AddString(text);
    std::vector<CString> entries;
    for (int i = 0; i < box.GetCount(); ++i) entries.push_back(box.GetLBText(i));
    // Alpha and ALPHA compare equal without case and keep the order in which they were added;
    // alpha2 follows them as the longer text.
    EXPECT_EQ(entries, (std::vector<CString>{u"Alpha", u"ALPHA", u"alpha2", u"beta", u"Gamma"}));
    // A search starts at the entry behind `after` and wraps past the end. After 2, "al" passes
    // beta and Gamma and comes round to entry 0; after 0, "AL" finds entry 1. The exact search
    // ignores case too but refuses a mere prefix such as "alp".
    const struct {
        int after;
        const char16_t* text;
        bool exact;
        int found;
    } searches[] = {{-1, u"al", false, 0}, {0, u"AL", false, 1},  {2, u"al", false, 0},
                    {-1, u"", false, 0},   {3, u"g", false, 4},   {-1, u"alpha", true, 0},
                    {0, u"alpha", true, 1}, {-1, u"alp", true, CB_ERR}, {-1, u"delta", false, CB_ERR}};
    for (const auto& s : searches) {
        EXPECT_EQ(s.exact ? box.FindStringExact(s.after, s.text) : box.FindString(s.after, s.text), s.found)
            << platform::ToUtf8(s.text) << " after " << s.after;
    }
    // A failed SelectString must leave the earlier selection alone, so one is set first; the later
    // success moves it from 3 to 4.
    box.SetCurSel(3);
    EXPECT_EQ(box.SelectString(-1, u"delta"), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), 3);
    EXPECT_EQ(box.SelectString(-1, u"GA"), 4);
    EXPECT_EQ(box.GetWindowText(), u"Gamma");
}

TEST_F(ControlsTest, ComboSelectionFollowsItsEntryAndOnlyTheUserNotifies) {
    CComboBox box;
    box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{0, 0, 100, 100}, &host, 5040);
    box.AddString(u"a");
    box.AddString(u"b");
    box.SetItemData(1, 42);
    box.SetCurSel(1);
    EXPECT_EQ(box.GetWindowText(), u"b");
    // Inserting in front of the selected entry shifts it from 1 to 2. The selection and the item
    // data have to move with it, or 42 would end up on the wrong entry.
    box.InsertString(0, u"first");
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(box.GetItemData(2), 42u);
    // Adding, selecting and inserting from the program have sent nothing so far; the two commands
    // expected below both come from the driver.
    EXPECT_TRUE(host.commands.empty());
    ui.SelectIndex(5040, 0);
    ui.Type(5040, u"typed");
    EXPECT_EQ(host.commands, (Commands{{5040, CBN_SELCHANGE}, {5040, CBN_EDITCHANGE}}));
    // Typed text belongs to no entry, so the selection is dropped while the text stays.
    EXPECT_EQ(box.GetCurSel(), -1);
    EXPECT_EQ(box.GetWindowText(), u"typed");
    box.SetCurSel(2);
    // DeleteString returns the number of entries left, here 2 of 3. Deleting the selected entry
    // clears the selection instead of passing it to a neighbour.
    EXPECT_EQ(box.DeleteString(2), 2);
    EXPECT_EQ(box.GetCurSel(), -1);
    EXPECT_EQ(box.SetCurSel(5), CB_ERR);
}

TEST_F(ControlsTest, ComboArrowKeysMoveTheSelection) {
    CComboBox box;
    box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 100, 100}, &host, 148);
    box.AddString(u"a");
    box.AddString(u"b");
    ui.SelectIndex(148, 0);
    // The first press moves from 0 to 1. The second finds the last entry already selected, so it
    // neither wraps nor notifies, which leaves one command from SelectIndex and one from the keys.
    ui.Key(VK_DOWN);
    ui.Key(VK_DOWN);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(host.commands, (Commands{{148, CBN_SELCHANGE}, {148, CBN_SELCHANGE}}));
}

// Owner drawing as the icon list does it: heights asked per entry, the
// field and the entries drawn on the context the back-end paints with.
class MeasuredBox : public CComboBox {
public:
    std::vector<DRAWITEMSTRUCT> drawn;

protected:
    // An itemID of -1 asks for the height of the field. Entries get 20 plus their index, so a
    // height measured for the wrong entry shows up.
    void MeasureItem(MEASUREITEMSTRUCT* item) override {
        item->itemHeight = item->itemID == UINT(-1) ? 30 : 20 + item->itemID;
    }
    // Keeps a copy of the structure, so the test can inspect each call after painting has
    // finished.
    void DrawItem(DRAWITEMSTRUCT* item) override { drawn.push_back(*item); }
};

TEST_F(ControlsTest, OwnerDrawnVariableComboMeasuresEachEntryAndDrawsOnTheGivenContext) {
    MeasuredBox box;
    box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
               RECT{10, 10, 110, 200}, &host, 5065);
    box.AddString(u"(none)");
    box.AddString(u"home");
    EXPECT_EQ(box.GetItemHeight(-1), 30);
    EXPECT_EQ(box.GetItemHeight(0), 20);
    EXPECT_EQ(box.GetItemHeight(1), 21);
    RECT rect;
    box.GetWindowRect(&rect);
    // The height follows the field, not the 190 pixels passed to Create: 30 measured plus 6 for
    // the frame. Setting the field to 24 below gives 24 + 6 = 30.
    EXPECT_EQ(rect.Height(), 36);  // the field and its frame
    box.SetItemHeight(-1, 24);
    box.GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), 30);

    box.SetCurSel(1);
    box.SetItemData(1, 7);
    CRecordingDC dc;
    // Painting the box draws its field, which shows the selected entry 1 and carries
    // ODS_COMBOBOXEDIT. DrawListItem then draws entry 0 as a list row, with exactly the state and
    // rectangle passed in, hence two recorded calls.
    ui::input::Paint(box.GetSafeHwnd(), &dc);
    ui::input::DrawListItem(box.GetSafeHwnd(), 0, dc, RECT{0, 0, 100, 20}, ODS_SELECTED);
    ASSERT_EQ(box.drawn.size(), 2u);
    EXPECT_EQ(box.drawn[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(box.drawn[0].itemID, 1u);
    EXPECT_EQ(box.drawn[0].itemData, 7u);
    EXPECT_EQ(box.drawn[0].itemState & ODS_COMBOBOXEDIT, ODS_COMBOBOXEDIT);
    // Comparing addresses proves that the drawing code receives the caller's context itself and
    // not a temporary one.
    EXPECT_EQ(box.drawn[0].pDC, &dc);
    EXPECT_EQ(box.drawn[1].itemID, 0u);
    EXPECT_EQ(box.drawn[1].itemState, ODS_SELECTED);
    EXPECT_EQ(box.drawn[1].rcItem, (RECT{0, 0, 100, 20}));
}

TEST_F(ControlsTest, ButtonsClickAsTheirKindDoes) {
    CButton push, check, group, disabled;
    push.Create(u"&Add...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 50, 20}, &host, 5027);
    check.Create(u"Inline", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{0, 30, 50, 50}, &host, 5058);
    group.Create(u"Frame", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, RECT{0, 60, 50, 80}, &host, 7);
    disabled.Create(u"Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{0, 90, 50, 110}, &host, 8);
    // Setting the check from the program changes the state without sending BN_CLICKED.
    check.SetCheck(BST_CHECKED);
    EXPECT_TRUE(host.commands.empty());
    // The group box and the disabled button swallow their clicks. The check box is clicked twice,
    // so it goes from checked to unchecked and back, and sends a command each time.
    for (const int id : {5027, 5058, 7, 8, 5058}) ui.Click(id);
    EXPECT_EQ(host.commands, (Commands{{5027, BN_CLICKED}, {5058, BN_CLICKED}, {5058, BN_CLICKED}}));
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);  // twice toggled
    // The space key goes to the focused control, so the focus has to be set before the key is
    // pressed.
    push.SetFocus();
    ui.Key(VK_SPACE);
    EXPECT_EQ(host.commands.back(), (std::pair<int, UINT>{5027, BN_CLICKED}));
}

class PaintedButton : public CButton {
public:
    std::vector<DRAWITEMSTRUCT> drawn;

protected:
    void DrawItem(DRAWITEMSTRUCT* item) override { drawn.push_back(*item); }
};

TEST_F(ControlsTest, OwnerDrawnButtonGetsItsPaintReflectedWithItsState) {
    PaintedButton button;
    button.Create(u"Color", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{5, 5, 90, 25}, &host, 5074);
    button.SetFocus();
    CRecordingDC dc;
    ui::input::Paint(button.GetSafeHwnd(), &dc);
    // Disabling the focused button must also take ODS_FOCUS out of the drawn state: the second
    // paint is expected to carry ODS_DISABLED alone.
    button.EnableWindow(false);
    ui::input::Paint(button.GetSafeHwnd(), &dc);
    ASSERT_EQ(button.drawn.size(), 2u);
    EXPECT_EQ(button.drawn[0].CtlType, ODT_BUTTON);
    EXPECT_EQ(button.drawn[0].CtlID, 5074u);
    EXPECT_EQ(button.drawn[0].itemState, ODS_FOCUS);
    // The rectangle is relative to the button itself: 90 - 5 = 85 wide and 25 - 5 = 20 high,
    // starting at 0, 0.
    EXPECT_EQ(button.drawn[0].rcItem, (RECT{0, 0, 85, 20}));
    EXPECT_EQ(button.drawn[1].itemState, ODS_DISABLED);
}

// The order of the items matters: UDS_AUTOBUDDY picks the control created just before the up-down,
// which is the edit. The up-down's own rectangle can be empty because UDS_ALIGNRIGHT places it
// against its buddy.
ui::DialogTemplate SpinTemplate() {
    ui::DialogTemplate t;
    t.title = u"Spin";
    t.cx = 100;
    t.cy = 40;
    t.items = {{5093, WindowKind::Edit, u"", {10, 10, 40, 12}, WS_TABSTOP},
               {5094, WindowKind::UpDown, u"", {0, 0, 0, 0},
                UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS}};
    return t;
}

class SpinDialog : public CDialog {
public:
    SpinDialog(const ui::DialogTemplate& t, int lower, int upper) : CDialog(t), lower(lower), upper(upper) {}
    int lower;
    int upper;

protected:
    // The controls exist by the time this runs, so the spin can be fetched and given its range
    // before the user can step it.
    bool OnInitDialog() override {
        static_cast<CSpinButtonCtrl*>(GetDlgItem(5094))->SetRange32(lower, upper);
        return CDialog::OnInitDialog();
    }
};

// One run: the range, the text typed into the buddy, a key with the number of presses, and the
// text the buddy should show afterwards.
struct SpinCase {
    int lower;
    int upper;
    const char16_t* typed;
    UINT key;
    int presses;
    const char16_t* shown;
};

class SpinKeys : public testing::TestWithParam<SpinCase> {};

TEST_P(SpinKeys, StepTheBuddyWithinTheRangeWithoutWrapOrSeparators) {
    UiDriver ui;
    const SpinCase& c = GetParam();
    const ui::DialogTemplate t = SpinTemplate();
    SpinDialog dialog(t, c.lower, c.upper);
    CString shown;
    // DoModal blocks until the dialog ends, so the script is registered first and runs inside it.
    // The text is read there too, while the edit still exists.
    ui.OnNextModal(u"Spin", [&](UiDriver& d) {
        d.Type(5093, c.typed);
        for (int i = 0; i < c.presses; ++i) d.Key(c.key);
        shown = d.Text(5093);
    });
    dialog.DoModal();
    EXPECT_EQ(shown, c.shown);
}

// Steps stop at the limits: -997 goes down to -998 and -999 and stays there for the remaining
// presses. A typed value outside the range is first brought to the nearest limit, so 5000 becomes
// 999 and one step down shows 998. Stepping 999 up shows 1000 without a separator.
INSTANTIATE_TEST_SUITE_P(Cases, SpinKeys,
                         testing::Values(SpinCase{-999, 999, u"-997", VK_DOWN, 5, u"-999"},
                                         SpinCase{-999, 999, u"998", VK_UP, 3, u"999"},
                                         SpinCase{0, 9999, u"999", VK_UP, 1, u"1000"},
                                         SpinCase{0, 999, u"5000", VK_DOWN, 1, u"998"},
                                         SpinCase{0, 255, u"", VK_UP, 2, u"2"}));

TEST(Spin, SitsAtItsBuddysRightEdgeAndAVetoedStepChangesNothing) {
    UiDriver ui;
    const ui::DialogTemplate t = SpinTemplate();
    SpinDialog dialog(t, 0, 10);
    ui.OnNextModal(u"Spin", [](UiDriver& d) {
        RECT edit;
        RECT spin;
        d.Control(5093)->GetWindowRect(&edit);
        d.Control(5094)->GetWindowRect(&spin);
        EXPECT_EQ(spin.left, edit.right);
        EXPECT_EQ(spin.Width(), GetSystemMetrics(SM_CXVSCROLL));
        // The spin takes its width out of the edit instead of adding to it: together they fill the
        // 40 template units, MulDiv(40, 7, 4) = 70 pixels.
        EXPECT_EQ(edit.Width() + spin.Width(), MulDiv(40, 7, 4));
        EXPECT_EQ(static_cast<CSpinButtonCtrl*>(d.Control(5094))->GetBuddy(), d.Control(5093));
        d.Type(5093, u"4");
        d.Spin(5094, +1);
        EXPECT_EQ(d.Text(5093), u"5");
    });
    dialog.DoModal();
}

TEST_F(ControlsTest, ASpinStepTheParentVetoesChangesNothing) {
    CEdit edit;
    CSpinButtonCtrl spin;
    edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, &host, 609);
    // Created after the edit, which UDS_AUTOBUDDY therefore takes as its buddy; UDS_SETBUDDYINT
    // makes SetPos32 below write 3 into it.
    spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT, RECT{}, &host, 611);
    spin.SetRange32(0, 255);
    spin.SetPos32(3);
    // With the veto set, Host answers UDN_DELTAPOS with 1 and the text stays at 3. Once it is
    // lifted, the same step brings both the text and the position to 4.
    host.vetoSpin = 1;
    ui.Spin(611, +1);
    EXPECT_EQ(edit.GetWindowText(), u"3");
    host.vetoSpin = 0;
    ui.Spin(611, +1);
    EXPECT_EQ(edit.GetWindowText(), u"4");
    EXPECT_EQ(spin.GetPos32(), 4);
}

TEST_F(ControlsTest, EditsReportEveryChangeAndRefuseTypingWhenReadOnly) {
    CEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, RECT{0, 0, 50, 20}, &host, 434);
    ui.Type(434, u"typed");
    EXPECT_EQ(edit.GetWindowText(), u"");
    // Read-only stops only typing: the program can still set the text, and unlike with the combo
    // box that does send EN_CHANGE. The second EN_CHANGE comes from typing once the flag is off;
    // the refused attempt sent none.
    edit.SetWindowText(u"Click 'Select' to choose a page");
    edit.SetReadOnly(false);
    ui.Type(434, u"typed");
    EXPECT_EQ(host.commands, (Commands{{434, EN_CHANGE}, {434, EN_CHANGE}}));
}

TEST_F(ControlsTest, ToolTipsAnswerForTheRegionUnderThePointer) {
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&host));
    const RECT first{0, 0, 18, 18};
    const RECT second{18, 0, 36, 18};
    tips.AddTool(&host, u"Black", &first, 1);
    tips.AddTool(&host, u"Midnight Blue", &second, 2);
    CString text;
    // The regions lie side by side: x = 20 falls into the second, from 18 to 36, and x = 40 into
    // neither.
    EXPECT_TRUE(tips.HitTest(&host, POINT{20, 5}, &text));
    EXPECT_EQ(text, u"Midnight Blue");
    EXPECT_FALSE(tips.HitTest(&host, POINT{40, 5}, &text));
    const MSG move{host.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), POINT{}};
    tips.RelayEvent(&move);
    EXPECT_EQ(tips.GetCurrentText(), u"Black");
    // Deactivating hides the tools from HitTest but keeps them registered, so DelTool afterwards
    // still finds one to remove and leaves one.
    tips.Activate(false);
    EXPECT_FALSE(tips.HitTest(&host, POINT{3, 3}, &text));
    tips.DelTool(&host, 1);
    EXPECT_EQ(tips.GetToolCount(), 1);
}

TEST(ImageList, TakesIconsOfItsSizeOnly) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_MASK | ILC_COLOR32, 1, 1));
    const IconImage icon{16, 16, std::vector<uint32_t>(256, 0xFF336699)};
    const IconImage large{24, 24, std::vector<uint32_t>(576, 0)};
    EXPECT_EQ(list.Add(icon), 0);
    // A refused icon returns -1 and takes up no index, so the next one that fits gets 1.
    EXPECT_EQ(list.Add(large), -1);
    EXPECT_EQ(list.Add(icon), 1);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.GetImage(1)->pixels[0], 0xFF336699u);
}

TEST(SizeGrip, TakesTheScrollBarSizeAtTheBottomRight) {
    // The grip keeps only the bottom right corner of the rectangle it is given. At 96 dpi a side
    // of 17 puts it at 383, 283; at 144 dpi, 17 × 1.5 = 25.5 becomes 26 and puts it at 374, 274.
    for (const auto& [dpi, side] : {std::pair{96, 17}, std::pair{144, 26}}) {
        UiDriver ui(dpi);
        Host host;
        CScrollBar grip;
        grip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                    RECT{0, 0, 400, 300}, &host, 59393);
        RECT rect;
        grip.GetWindowRect(&rect);
        EXPECT_EQ(rect, (RECT{400 - side, 300 - side, 400, 300})) << dpi;
    }
}

}  // namespace

namespace {

// Lives at namespace scope so that the lambda in the back-end table can count without capturing
// anything.
int peerUpdates = 0;

TEST(Redraw, SuspendedRedrawHoldsTheBackEndsUpdatesUntilResumed) {
    UiDriver ui;
    // A copy of the headless table with one entry replaced. It is static because UseBackend is
    // given its address.
    static const ui::UiBackend counting = [] {
        ui::UiBackend table = headless::Backend();
        table.updatePeer = [](HWND, unsigned) { ++peerUpdates; };
        return table;
    }();
    ui::UseBackend(&counting);
    {
        // The inner block destroys the box and the host while the counting table is still
        // installed, before the headless back-end returns.
        Host host;
        CComboBox box;
        box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 100, 100}, &host, 5065);
        // Clears whatever creating the windows has counted.
        peerUpdates = 0;
        box.SetRedraw(false);
        for (int i = 0; i < 932; ++i) box.AddString(platform::ToString(i));
        box.SetCurSel(3);
        EXPECT_EQ(peerUpdates, 0);
        // Resuming sends one update for all 932 additions and the selection together. After that,
        // each change counts on its own again, as the next AddString shows.
        box.SetRedraw(true);
        EXPECT_EQ(peerUpdates, 1);
        box.AddString(u"more");
        EXPECT_EQ(peerUpdates, 2);
    }
    ui::UseBackend(&headless::Backend());
}

}  // namespace
