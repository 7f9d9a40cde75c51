/*
 * Runs the window layer on the headless back-end, where a script stands in for the user. A test
 * first queues the answers or steps that coming dialogs and message boxes will take, then opens
 * them through the ordinary classes, and last reads back the results, the recorded requests and
 * the script errors. The queue, the records, the clipboard and the chosen back-end table are
 * shared by the whole process, so the fixture selects the table and resets the state around each
 * test. Other tests send input to real window objects, or swap in altered tables to see how the
 * wrappers cope.
 */
#include <gtest/gtest.h>

#include "tests/support/UiDriver.h"

namespace {

// The template has no items, so no button can end such a dialog: the script or the back-end has
// to.
ui::DialogTemplate EmptyTemplate(CStringView title) {
    ui::DialogTemplate t;
    t.title = CString(title);
    t.cx = 50;
    t.cy = 20;
    return t;
}

// The back-end chosen and reset without the driver, whose checks would
// fail these tests on purpose.
class HeadlessTest : public testing::Test {
protected:
    void SetUp() override {
        // A test may have left another table in use, so the headless one is chosen again before
        // its state is reset.
        ui::UseBackend(&headless::Backend());
        headless::Reset();
    }
    void TearDown() override { headless::Reset(); }
};

TEST_F(HeadlessTest, AStepForAnotherKindIsAnErrorAndTheDialogEndsAsCancel) {
    const ui::DialogTemplate t = EmptyTemplate(u"Editor");
    CDialog dialog(t);
    // Steps are taken in order. The plain dialog meets the file answer first, uses it up with an
    // error and ends as Cancel, which leaves the colour answer at the front for the colour dialog.
    headless::AnswerNextFileDialog(u"/tmp/a");
    headless::AnswerNextColorDialog(RGB(1, 2, 3));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CColorDialog colors(RGB(9, 9, 9), CC_FULLOPEN | CC_ANYCOLOR);
    EXPECT_EQ(colors.DoModal(), IDOK);
    EXPECT_EQ(colors.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(headless::ScriptErrors(),
              std::vector<std::string>{"a dialog opened where the script expected a file dialog"});
    ASSERT_EQ(headless::ColorDialogs().size(), 1u);
    EXPECT_EQ(headless::ColorDialogs()[0].initial, RGB(9, 9, 9));
    EXPECT_TRUE(headless::ColorDialogs()[0].fullOpen && headless::ColorDialogs()[0].anyColor);
    // With the queue empty, a colour dialog ends as Cancel.
    EXPECT_EQ(CColorDialog(RGB(9, 9, 9)).DoModal(), IDCANCEL);  // nothing left
}

TEST_F(HeadlessTest, TheFolderDialogTakesItsAnswerAndAnOlderTableAnswersCancelled) {
    headless::AnswerNextFolderDialog(u"/tmp/site");
    // An empty optional queues a cancelled dialog, which must leave the path at its initial
    // folder.
    headless::AnswerNextFolderDialog(std::nullopt);
    CFolderDialog chosen(u"Publish to", u"/tmp/old");
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetFolderPath(), u"/tmp/site");
    CFolderDialog cancelled(u"Publish to", u"/tmp/old");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetFolderPath(), u"/tmp/old");
    ASSERT_EQ(headless::FolderDialogs().size(), 2u);
    EXPECT_EQ(headless::FolderDialogs()[0].title, u"Publish to");
    EXPECT_EQ(headless::FolderDialogs()[0].initialFolder, u"/tmp/old");

    // A table of the first version ends before the entry; its wrapper must
    // not read past it even when the field holds something.
    ui::UiBackend older = headless::Backend();
    // The copy still has the entry filled in, so only the version number can tell the wrapper to
    // leave it alone.
    older.version = 1;
    ui::UseBackend(&older);
    headless::AnswerNextFolderDialog(u"/tmp/site");
    EXPECT_EQ(CFolderDialog(u"Publish to").DoModal(), IDCANCEL);
    EXPECT_EQ(headless::FolderDialogs().size(), 2u);
    // The wrapper cancelled by itself: the back-end recorded no third dialog and the queued answer
    // is still waiting.
    EXPECT_EQ(headless::PendingSteps(), 1u);
    // The table in use is a local of this test, so the headless one goes back before it leaves
    // scope.
    ui::UseBackend(&headless::Backend());
}

TEST_F(HeadlessTest, AStepThatThrowsIsReportedAndTheDialogStillEnds) {
    const ui::DialogTemplate t = EmptyTemplate(u"Editor");
    CDialog dialog(t);
    // The exception must not escape DoModal. It becomes a script error, the dialog ends as Cancel,
    // and no window stays on the modal list.
    headless::OnNextDialog([](HWND) { throw std::runtime_error("boom"); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(headless::ScriptErrors(), std::vector<std::string>{"a dialog's step threw: boom"});
    EXPECT_TRUE(ui::ModalWindows().empty());
}

TEST_F(HeadlessTest, MessageBoxesAnswerAsClosedUnlessAnAnswerIsQueued) {
    // The answer is what closing the box would give: Cancel where there is such a button, OK for a
    // lone OK, and No for a Yes/No box.
    const struct {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNO | MB_ICONQUESTION, IDNO}, {MB_YESNOCANCEL, IDCANCEL}};
    for (const auto& c : cases) EXPECT_EQ(AfxMessageBox(u"Sure?", c.type), c.answer) << c.type;
    headless::AnswerNextMessageBox(IDYES);
    EXPECT_EQ(AfxMessageBox(u"Replace?", MB_YESNO), IDYES);
    // Boxes answered by default are recorded too: four from the table and the queued one, which is
    // therefore at index 4.
    ASSERT_EQ(headless::MessageBoxes().size(), 5u);
    EXPECT_EQ(headless::MessageBoxes()[4].text, u"Replace?");
    EXPECT_EQ(headless::MessageBoxes()[4].answer, IDYES);
}

TEST_F(HeadlessTest, TheClipboardIsPrivateAndSettingReplacesAllFormats) {
    const UINT menu = ui::RegisterClipboardFormat(u"TSL_MENU_DATA");
    const UINT other = ui::RegisterClipboardFormat(u"Other");
    // Registered formats start at 0xC000. The same name gives the same number again, and an empty
    // name gives 0.
    EXPECT_GE(menu, 0xC000u);
    EXPECT_NE(menu, other);
    EXPECT_EQ(ui::RegisterClipboardFormat(u"TSL_MENU_DATA"), menu);
    EXPECT_EQ(ui::RegisterClipboardFormat(u""), 0u);
    std::vector<uint8_t> read;
    EXPECT_FALSE(ui::IsClipboardFormatAvailable(menu));
    EXPECT_FALSE(ui::GetClipboardData(menu, read));
    ASSERT_TRUE(ui::SetClipboardData(other, {9}));
    ASSERT_TRUE(ui::SetClipboardData(menu, {1, 2, 3}));
    // Setting the menu's format dropped the other one, although it was set under a different
    // number.
    EXPECT_FALSE(ui::IsClipboardFormatAvailable(other));
    ASSERT_TRUE(ui::GetClipboardData(menu, read));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(HeadlessTest, MetricsFollowTheResolutionAndColoursAreClassic) {
    const struct {
        int dpi;
        int scroll;
        int icon;
    } cases[] = {{96, 17, 32}, {120, 21, 40}, {144, 26, 48}, {192, 34, 64}};
    // Sizes scale from 96 dpi and round to the nearest pixel: a 17-pixel scroll bar is 21.25 at
    // 120 dpi, so 21, and 25.5 at 144 dpi, so 26. The edges stay at 2 throughout.
    for (const auto& c : cases) {
        headless::SetDpi(c.dpi);
        EXPECT_EQ(ui::ScreenDpi(), c.dpi);
        EXPECT_EQ(ui::CreateScreenDC()->GetDeviceCaps(LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), c.scroll) << c.dpi;
        EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), c.scroll) << c.dpi;
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), c.icon) << c.dpi;
        EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
        EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
    }
    headless::SetScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_FALSE(ui::IsAppThemed());
    EXPECT_EQ(ui::OpenThemeData(nullptr, u"COMBOBOX"), nullptr);
}

TEST_F(HeadlessTest, TextIsMeasuredWithTheRealFonts) {
    const std::unique_ptr<CDC> dc = ui::CreateScreenDC();
    const std::unique_ptr<CFont> font = dc->CreateFontIndirect(dc->GetDefaultGuiFont());
    // Text is measured in the font selected into the DC, so this comes before the extents are
    // compared.
    dc->SelectObject(font.get());
    // A real face: "i" narrower than "W", unlike a fixed rule.
    EXPECT_LT(dc->GetTextExtent(u"iiii").cx, dc->GetTextExtent(u"WWWW").cx);
}

TEST_F(HeadlessTest, OpeningADocumentIsRecorded) {
    EXPECT_TRUE(ui::OpenDocument(u"/opt/Glidebar.pdf"));
    EXPECT_EQ(headless::OpenedDocuments(), std::vector<CString>{u"/opt/Glidebar.pdf"});
}

// A popup as the colour picker's: it holds the capture, sees the mouse
// anywhere, cancels when the application is deactivated.
class Popup : public CWnd {
public:
    std::vector<std::string> log;
    MINMAXINFO limits{};

protected:
    void OnMouseMove(UINT, POINT point) override {
        log.push_back("move " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnActivateApp(bool active, uint32_t) override { log.push_back(active ? "active" : "inactive"); }
    void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = POINT{120, 80}; }
    void OnSize(UINT type, int cx, int cy) override {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    // Returning false lets the message go on to its handler, so a move logs "pretranslate" first
    // and its position after it.
    bool PreTranslateMessage(MSG* message) override {
        if (message->message == WM_MOUSEMOVE) log.push_back("pretranslate");
        return false;
    }
};

TEST_F(HeadlessTest, TheCaptureGetsTheMouseInItsOwnCoordinates) {
    CWnd owner;
    owner.CreateEx(0, u"Owner", u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0);
    Popup popup;
    popup.CreateEx(0, u"Popup", u"", WS_POPUP | WS_VISIBLE, RECT{100, 50, 200, 150}, &owner, 0);
    popup.SetCapture();
    // The move is sent to the owner, but the capture takes it to the popup. The popup's corner is
    // at (100,50), so (110,60) arrives as (10,10).
    ui::input::Mouse(owner.GetSafeHwnd(), WM_MOUSEMOVE, POINT{110, 60});
    ReleaseCapture();
    ui::input::Mouse(owner.GetSafeHwnd(), WM_MOUSEMOVE, POINT{110, 60});  // not the popup's now
    EXPECT_EQ(popup.log, (std::vector<std::string>{"pretranslate", "move 10,10"}));
    ui::input::ActivateApp(false);
    EXPECT_EQ(popup.log.back(), "inactive");
    owner.DestroyWindow();  // takes its popups with it
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
}

TEST_F(HeadlessTest, ResizingKeepsTheMinimumTrackSize) {
    Popup window;
    window.CreateEx(0, u"Frame", u"", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, RECT{0, 0, 200, 100}, nullptr, 0);
    ui::input::Resize(window.GetSafeHwnd(), 300, 200);
    // 50 x 50 is below the popup's minimum in both directions, so the window becomes 120 x 80.
    ui::input::Resize(window.GetSafeHwnd(), 50, 50);
    ui::input::Resize(window.GetSafeHwnd(), 1920, 1080, SIZE_MAXIMIZED);
    EXPECT_EQ(window.log, (std::vector<std::string>{"size 0 300x200", "size 0 120x80", "size 2 1920x1080"}));
}

// The list is as high as its field in the message font (a 14-pixel cell)
// and its frame; the spin took the window made before it as its buddy.
TEST_F(HeadlessTest, ADumpNamesKindsStatesAndLists) {
    CWnd host;
    host.CreateEx(0, u"Host", u"Host", WS_POPUP | WS_VISIBLE, RECT{10, 20, 310, 220}, nullptr, 0);
    CButton check;
    check.Create(u"Inline \"SVG\"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_DISABLED, RECT{1, 2, 3, 4}, &host, 5058);
    check.SetCheck(BST_CHECKED);
    CEdit page;
    // Without WS_VISIBLE the edit is still dumped, marked as hidden.
    page.Create(WS_CHILD | ES_READONLY, RECT{0, 0, 10, 10}, &host, 434);
    CComboBox list;
    // The 100 given here is not the height in the dump: the closed field is 22, the 14-pixel cell
    // and 8 for the frame.
    list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 10, 100}, &host, 148);
    list.AddString(u"External web address");
    list.SetCurSel(0);
    CTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &host, 345);
    tree.InsertItem(u"Menu");
    CSpinButtonCtrl spin;
    spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY, RECT{}, &host, 5094);
    spin.SetRange32(-999, 999);
    tree.SetFocus();
    // The host's rectangle is on the screen, the children's are relative to the host, and the
    // children follow in the order they were made. Quotes inside a text are escaped, and the list
    // shows its selected entry as its text.
    EXPECT_EQ(headless::Dump(host.GetSafeHwnd()),
              "Window 0 \"Host\" (10,20)-(310,220)\n"
              "  CheckBox 5058 \"Inline \\\"SVG\\\"\" (1,2)-(3,4) disabled checked\n"
              "  Edit 434 \"\" (0,0)-(10,10) hidden readonly\n"
              "  DropList 148 \"External web address\" (0,0)-(10,22) entries=1 sel=0\n"
              "  Tree 345 \"\" (0,0)-(100,100) focus nodes=1\n"
              "  Spin 5094 \"\" (0,0)-(0,0) range=-999..999 pos=0 buddy=345\n");
}

// A table of another version with only some entries: the wrappers give the
// neutral answers for what it lacks.
TEST_F(HeadlessTest, WrappersAnswerNeutrallyForEntriesATableLacks) {
    // Static, so that the table outlives its time as the back-end in use.
    static const ui::UiBackend sparse = [] {
        ui::UiBackend table = headless::Backend();
        table.setClipboard = nullptr;
        table.isClipboardFormatAvailable = nullptr;
        table.openDocument = nullptr;
        table.systemMetric = nullptr;
        table.isAppThemed = nullptr;
        return table;
    }();
    ui::UseBackend(&sparse);
    EXPECT_FALSE(ui::SetClipboardData(0xC001, {1}));
    EXPECT_FALSE(ui::IsClipboardFormatAvailable(0xC001));
    // The full table answers 2 here, so 0 shows that the wrapper gave its own answer.
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 0);
    EXPECT_FALSE(ui::IsAppThemed());
    // Passing null drops the sparse table, and the layer falls back to the headless one.
    ui::UseBackend(nullptr);
    EXPECT_EQ(&ui::Backend(), &headless::Backend());
}

}  // namespace
