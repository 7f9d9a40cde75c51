/*
 * Runs a property sheet with two pages, General and Style, and checks when pages are created,
 * validated, applied and asked for help. The fixture sets up the sheet, and each test scripts the
 * user's steps before DoModal. A page's window is made the first time it is shown, and leaving the
 * page or pressing OK reads its edit box into `value`. Each page counts its calls, so tests can
 * tell a page that was visited from one that was not.
 */
#include <gtest/gtest.h>

#include "tests/support/UiDriver.h"

using ui::WindowKind;

namespace {

ui::DialogTemplate PageTemplate(CStringView title) {
    ui::DialogTemplate t;
    t.title = CString(title);
    t.style = WS_CHILD;
    t.cx = 120;
    t.cy = 60;
    t.fontName = u"MS Sans Serif";
    t.items = {{-1, WindowKind::Static, u"Value:", {4, 4, 30, 12}},
               {609, WindowKind::Edit, u"", {40, 4, 40, 12}, WS_TABSTOP}};
    return t;
}

class ValuePage : public CPropertyPage {
public:
    ValuePage(const ui::DialogTemplate& t, int value) : CPropertyPage(t), value(value) {}
    int value;
    int starts = 0;
    int applies = 0;
    int helps = 0;

protected:
    // Runs once for each window the page gets, so `starts` shows whether a page was ever opened
    // and whether it was made again.
    bool OnInitDialog() override {
        ++starts;
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, 609, value); }
    void OnOK() override { ++applies; }
    void OnHelp() override { ++helps; }
};

class PropertySheetTest : public testing::Test {
protected:
    UiDriver ui;
    const ui::DialogTemplate generalTemplate = PageTemplate(u"General");
    const ui::DialogTemplate styleTemplate = PageTemplate(u"Style");
    ValuePage general{generalTemplate, 5};
    ValuePage style{styleTemplate, 17};
    CPropertySheet sheet{u"Glidebar"};

    void SetUp() override {
        // The flags are set before DoModal, which builds the buttons from them. Help is requested
        // on the sheet and on each page.
        sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
        general.m_psp.dwFlags |= PSP_HASHELP;
        style.m_psp.dwFlags |= PSP_HASHELP;
        sheet.AddPage(&general);
        sheet.AddPage(&style);
    }
};

TEST_F(PropertySheetTest, APageNeverShownReturnsWhatItReceived) {
    ui.OnNextModal(u"Glidebar", [](UiDriver& d) {
        EXPECT_EQ(d.FocusId(), 609);
        d.Type(609, u"6");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.value, 6);
    EXPECT_EQ(general.applies, 1);
    // Style was never opened: it has no window to read from, so 17 survives and OnOK is not called
    // for it.
    EXPECT_EQ(style.value, 17);
    EXPECT_EQ(style.starts, 0);
    EXPECT_EQ(style.applies, 0);
}

TEST_F(PropertySheetTest, AVisitedPageIsMadeOnceAndApplied) {
    ui.OnNextModal(u"Glidebar", [](UiDriver& d) {
        d.SelectPage(u"Style");
        d.Type(609, u"-3");
        // Going back and forth must reuse the existing Style window. A second one would raise
        // `starts` to 2 and start again from the member.
        d.SelectPage(u"General");
        d.SelectPage(u"Style");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(style.value, -3);
    EXPECT_EQ(style.starts, 1);
    // General was only looked at, but it has a window, so OK applies it too.
    EXPECT_EQ(general.applies, 1);
    EXPECT_EQ(style.applies, 1);
}

TEST_F(PropertySheetTest, ABadIntegerKeepsTheSheetAndItsPageOpen) {
    ui.OnNextModal(u"Glidebar", [&](UiDriver& d) {
        d.SelectPage(u"Style");
        d.Type(609, u"x");
        d.Click(IDOK);
        EXPECT_TRUE(sheet.IsWindowVisible());
        EXPECT_EQ(CWnd::GetFocus(), style.GetDlgItem(609));
        d.SelectPage(u"General");  // leaving is refused too
        EXPECT_EQ(sheet.GetActivePage(), &style);
        d.Type(609, u"8");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(style.value, 8);
    // One message comes from OK and one from the refused change of page, as both validate the
    // edit.
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
}

TEST_F(PropertySheetTest, CancelLeavesEveryPageAsItWas) {
    ui.OnNextModal(u"Glidebar", [](UiDriver& d) {
        d.Type(609, u"99");
        d.SelectPage(u"Style");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Neither count can go below zero, so a sum of 0 means that no page was applied, although both
    // were shown.
    EXPECT_EQ(style.applies + general.applies, 0);
    EXPECT_EQ(style.value, 17);
}

TEST_F(PropertySheetTest, HasHelpButNoApplyAndHelpGoesToTheShownPage) {
    ui.OnNextModal(u"Glidebar", [](UiDriver& d) {
        EXPECT_TRUE(d.IsEnabled(IDHELP));
        // The Apply button is not merely disabled; it is never created.
        EXPECT_EQ(d.Window()->GetDlgItem(ID_APPLY_NOW), nullptr);
        d.SelectPage(u"Style");
        d.Click(IDHELP);
    });
    sheet.DoModal();
    EXPECT_EQ(general.helps, 0);
    EXPECT_EQ(style.helps, 1);
}

// The tab widens to the three buttons (158 units) around the 120 × 60
// page; units of 7 × 13 pixels.
TEST_F(PropertySheetTest, TheSheetShowsTabsPagesAndButtons) {
    std::string dump;
    ui.OnNextModal(u"Glidebar", [&](UiDriver& d) { dump = d.Dump(); });
    sheet.DoModal();
    // Three buttons of 50 units with gaps of 4 make the 158 units: 158 × 7 / 4 = 276.5, so 277
    // pixels, from 7 to 284. The page is 120 × 7 / 4 = 210 wide, from 11 to 221, and 60 × 13 / 8 =
    // 97.5, so 98 high.
    EXPECT_EQ(dump,
              "Dialog 0 \"Glidebar\" (814,457)-(1105,623)\n"
              "  Tab 12320 \"\" (7,7)-(284,131)\n"
              "  DefButton 1 \"OK\" (7,137)-(95,160)\n"
              "  Button 2 \"Cancel\" (102,137)-(190,160)\n"
              "  Button 9 \"Help\" (196,137)-(284,160)\n"
              "  Dialog 0 \"General\" (11,29)-(221,127)\n"
              "    Label -1 \"Value:\" (7,7)-(60,27)\n"
              "    Edit 609 \"5\" (70,7)-(140,27) focus\n");
}

}  // namespace
