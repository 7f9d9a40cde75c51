/*
 * Tests a theme wrapper first on a back-end without visual styles, then on a fake one whose open,
 * draw and close lambdas write to a shared log. The fixture clears that log and installs the fake
 * before each test. Comparing the whole log with the expected sequence also shows the calls that
 * were not made, such as an open answered from the cache.
 */
#include "controls/ThemeAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "platform/headless/Headless.h"
#include "tests/support/UiDriver.h"

namespace {

TEST(ThemeAccess, WithoutVisualStylesNothingOpensAndNothingIsDrawn) {
    UiDriver ui;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    ThemeAccess theme;
    EXPECT_EQ(theme.IsAppThemed(), 0);
    EXPECT_EQ(theme.OpenTheme(window.GetSafeHwnd(), u"COMBOBOX"), nullptr);
    CRecordingDC dc;
    EXPECT_EQ(theme.DrawBackground(dc, 1, 1, RECT{0, 0, 16, 16}, nullptr), 1);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(theme.CloseTheme(false), 0);
}

// A back-end with visual styles that logs what it is asked.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// Made-up handles, distinct and not null. The fake only compares them; they point to no object, so
// nothing may dereference them.
ui::Theme* const kCombo = reinterpret_cast<ui::Theme*>(uintptr_t(0x10));
ui::Theme* const kOther = reinterpret_cast<ui::Theme*>(uintptr_t(0x20));

ui::UiBackend Themed() {
    ui::UiBackend backend = headless::Backend();
    backend.isAppThemed = [] { return true; };
    backend.openTheme = [](HWND, CStringView list) -> ui::HTHEME {
        Log().push_back("open " + platform::ToUtf8(list));
        return platform::EqualsNoCase(list, u"combobox") ? kCombo : kOther;
    };
    backend.drawThemeBackground = [](ui::HTHEME theme, CDC&, int part, int state, const RECT& rect, const RECT*) {
        // The entry reads: whether the handle is the combo one, part, state, right edge. Part 3's
        // place is easy to mix up: "draw 1 1 3 16" is part 1 in state 3.
        Log().push_back("draw " + std::to_string(theme == kCombo) + " " + std::to_string(part) + " " +
                        std::to_string(state) + " " + std::to_string(rect.right));
        return 0;
    };
    backend.closeTheme = [](ui::HTHEME theme) {
        Log().push_back(theme == kCombo ? "close combo" : "close other");
        // Unlike the 0 returned when nothing is closed, 7 can only come from here, so a test can
        // tell that the result was passed through.
        return 7;
    };
    return backend;
}

// The back-end is installed by address, so it has to outlive its use: TearDown destroys the
// windows while it is still installed and only then takes it out, before the member itself goes.
class ThemedBackEnd : public testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        ui::UseBackend(&backend);
        ASSERT_TRUE(window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
        ASSERT_TRUE(other.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    }
    void TearDown() override {
        window.DestroyWindow();
        other.DestroyWindow();
        ui::UseBackend(nullptr);
    }
    ui::UiBackend backend = Themed();
    CWnd window;
    CWnd other;
};

TEST_F(ThemedBackEnd, TheThemeStaysCachedForTheSameWindowAndClassList) {
    CRecordingDC dc;
    {
        ThemeAccess theme;
        EXPECT_EQ(theme.IsAppThemed(), 1);
        EXPECT_EQ(theme.OpenTheme(window.GetSafeHwnd(), u"COMBOBOX"), kCombo);
        EXPECT_EQ(theme.DrawBackground(dc, 1, 3, RECT{0, 0, 16, 16}, nullptr), 0);
        // Passing true keeps the theme open: no close is logged, and the next OpenTheme for the
        // same window logs no open.
        EXPECT_EQ(theme.CloseTheme(true), 0);
        EXPECT_EQ(theme.OpenTheme(window.GetSafeHwnd(), u"ComboBox"), kCombo);  // case aside, the same list
        // The class list is the same, but the window differs, so the held theme is closed before
        // the new one is opened.
        EXPECT_EQ(theme.OpenTheme(other.GetSafeHwnd(), u"COMBOBOX"), kCombo);  // another window
        EXPECT_EQ(theme.OpenTheme(other.GetSafeHwnd(), u""), kOther);          // the window's class name
        EXPECT_EQ(theme.CloseTheme(false), 7);
        EXPECT_EQ(theme.DrawBackground(dc, 1, 1, RECT{0, 0, 16, 16}, nullptr), 1);  // none open
        EXPECT_EQ(theme.OpenTheme(window.GetSafeHwnd(), u"COMBOBOX"), kCombo);
    }  // the destructor closes it
    // Five OpenTheme calls leave four opens, each paired with a close. The draw with no theme open
    // leaves no entry.
    EXPECT_EQ(Log(), (std::vector<std::string>{"open COMBOBOX", "draw 1 1 3 16", "close combo", "open COMBOBOX",
                                               "close combo", "open Window", "close other", "open COMBOBOX",
                                               "close combo"}));
}

TEST_F(ThemedBackEnd, AThemeWhoseWindowIsGoneIsForgottenWithoutClosing) {
    ThemeAccess theme;
    EXPECT_EQ(theme.OpenTheme(other.GetSafeHwnd(), u"COMBOBOX"), kCombo);
    other.DestroyWindow();
    // The result is 0 and not the back-end's 7, because the close never reaches it once the window
    // is gone.
    EXPECT_EQ(theme.CloseTheme(false), 0);
    CRecordingDC dc;
    EXPECT_EQ(theme.DrawBackground(dc, 1, 1, RECT{}, nullptr), 1);
    EXPECT_EQ(Log(), std::vector<std::string>{"open COMBOBOX"});
}

}  // namespace
