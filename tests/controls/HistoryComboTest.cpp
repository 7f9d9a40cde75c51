#include "controls/HistoryCombo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/UiDriver.h"

namespace {

using Entry = std::pair<CString, CString>;  // text, item data
using Values = std::map<CString, CString>;  // value name to stored text

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

std::vector<Entry> Entries(const CHistoryCombo& box) {
    std::vector<Entry> entries;
    for (int i = 0; i < box.GetCount(); ++i)
        entries.emplace_back(box.GetLBText(i), *static_cast<const CString*>(box.GetItemDataPtr(i)));
    return entries;
}

// A URL box in a window of its own, with the history's values stored
// before it loads them.
class UrlBox : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, RECT{10, 10, 300, 200}, &window,
                               5040));
    }

    static void Store(const Values& values) {
        for (const auto& [name, text] : values) ASSERT_TRUE(ui::WriteProfileString(u"URL_History", name, text));
    }
    // The stored values URL_History0, URL_History1, ... up to the first
    // missing one.
    static std::vector<CString> Stored() {
        const CString missing = u"\x01missing";
        for (std::vector<CString> values;;) {
            CString value = ui::GetProfileString(u"URL_History", u"URL_History" + platform::ToString(int64_t(values.size())),
                                                 missing);
            if (value == missing) return values;
            values.push_back(std::move(value));
        }
    }
    // Another box in the window, for a history of its own.
    void Make(CHistoryCombo& other, DWORD style = 0) {
        ASSERT_TRUE(other.Create(WS_CHILD | CBS_DROPDOWN | style, RECT{0, 0, 100, 100}, &window, 1));
    }
    int Add(CStringView text) {
        box.SetWindowText(text);
        return box.AddToHistory();
    }

    UiDriver ui;
    SettingsSandbox store;
    CWnd window;
    CHistoryCombo box;
};

TEST_F(UrlBox, LoadingSplitsTextAndItemDataAndStopsAtTheFirstMissingNumber) {
    const CString fits(259, u'x');  // with its terminator, the 260 the box reads
    const struct {
        const char* name;
        Values values;
        std::vector<Entry> entries;
    } cases[] = {
        {"forms of the value",
         {{u"URL_History0", u"http://a|"},
          {u"URL_History1", u"http://b"},
          {u"URL_History2", u"http://c|data"},
          {u"URL_History3", u"http://d|data|more"},
          {u"URL_History4", u"|data"}},
         {{u"http://a", u""}, {u"http://b", u""}, {u"http://c", u"data"}, {u"http://d", u"data"}, {u"", u"data"}}},
        {"a gap in the numbers", {{u"URL_History0", u"a|"}, {u"URL_History1", u"b|"}, {u"URL_History3", u"d|"}},
         {{u"a", u""}, {u"b", u""}}},
        {"an empty value", {{u"URL_History0", u"a|"}, {u"URL_History1", u""}, {u"URL_History2", u"c|"}}, {{u"a", u""}}},
        {"a value that just fits", {{u"URL_History0", fits}}, {{fits, u""}}},
        {"a value too long to read", {{u"URL_History0", fits + u"x"}, {u"URL_History1", u"b|"}}, {}},
        {"another section's values", {{u"Other0", u"a|"}}, {}},
    };
    for (const auto& c : cases) {
        SettingsSandbox fresh;
        Store(c.values);
        CHistoryCombo loaded;
        Make(loaded);
        loaded.LoadHistory(u"URL_History");
        EXPECT_EQ(loaded.sectionName, u"URL_History") << c.name;
        EXPECT_EQ(Entries(loaded), c.entries) << c.name;
    }
}

TEST_F(UrlBox, TheSeventeenthAddressDropsTheFirstAndRewritesAllSixteenValues) {
    Values values;
    for (int i = 0; i < 16; ++i)
        values[u"URL_History" + platform::ToString(i)] = u"http://site/" + platform::ToString(i) + u"|d";
    Store(values);
    box.LoadHistory(u"URL_History");
    ASSERT_EQ(box.GetCount(), 16);

    EXPECT_EQ(Add(u"http://site/16"), 15);
    std::vector<Entry> entries;
    std::vector<CString> expected;
    for (int i = 1; i <= 16; ++i) {
        entries.emplace_back(u"http://site/" + platform::ToString(i), i == 16 ? u"" : u"d");
        expected.push_back(entries.back().first + u"|" + entries.back().second);
    }
    EXPECT_EQ(Entries(box), entries);
    EXPECT_EQ(Stored(), expected);
}

// The list starts as "http://site/a" with item data "x", stored with a
// third field that a save drops, so a save shows in the stored value.
TEST_F(UrlBox, OnlyNewNonEmptyAddressesAreRecordedAndOnlyRecordingsSave) {
    const CString unsaved = u"http://site/a|x|y";
    const struct {
        CString typed;
        int index;
        std::vector<CString> stored;
    } cases[] = {
        {u"HTTP://SITE/A", 0, {u"http://site/a|x"}},  // the same address in other case
        {u" \thttp://site/b \r\n", 1, {u"http://site/a|x", u"http://site/b|"}},
        {u"HTTP://", 1, {u"http://site/a|x", u"HTTP://|"}},  // only the exact "http://" is refused
        {u"./page.html", -1, {unsaved}},
        {u"http://site/./page.html", -1, {unsaved}},
        {u"http://", -1, {unsaved}},
        {u"   ", -1, {unsaved}},
        {u"", -1, {unsaved}},
    };
    for (const auto& c : cases) {
        SettingsSandbox fresh;
        Store({{u"URL_History0", unsaved}});
        CHistoryCombo history;
        Make(history);
        history.LoadHistory(u"URL_History");
        history.SetWindowText(c.typed);
        EXPECT_EQ(history.AddToHistory(), c.index) << Utf8(c.typed);
        EXPECT_EQ(history.GetCount(), int(c.stored.size())) << Utf8(c.typed);
        EXPECT_EQ(Stored(), c.stored) << Utf8(c.typed);
    }
}

TEST_F(UrlBox, ANewEntryIsSavedAsItsTextAndABarAndLoadsBackTheSame) {
    box.LoadHistory(u"URL_History");
    EXPECT_EQ(Add(u"http://site/new"), 0);
    EXPECT_EQ(Stored(), std::vector<CString>{u"http://site/new|"});
    CHistoryCombo again;
    Make(again);
    again.LoadHistory(u"URL_History");
    EXPECT_EQ(Entries(again), (std::vector<Entry>{{u"http://site/new", u""}}));
}

// Entries keep the order they came in, even in a box that sorts.
TEST_F(UrlBox, EntriesKeepTheirOrderInASortedBox) {
    CHistoryCombo sorted;
    Make(sorted, CBS_SORT);
    Store({{u"URL_History0", u"b|"}, {u"URL_History1", u"a|"}});
    sorted.LoadHistory(u"URL_History");
    sorted.SetWindowText(u"0");
    EXPECT_EQ(sorted.AddToHistory(), 2);
    EXPECT_EQ(Stored(), (std::vector<CString>{u"b|", u"a|", u"0|"}));
}

TEST_F(UrlBox, AHistoryWhoseKeyCannotBeOpenedStaysEmptyAndWritesNothing) {
    store.WriteFile("not a key file\n");
    box.LoadHistory(u"URL_History");
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.sectionName, u"");
    EXPECT_EQ(Add(u"http://site/a"), 0);
    EXPECT_EQ(support::ReadFile(store.file), "not a key file\n");
}

// The entries' item data go with the window, and with the object when it
// dies first (the sanitizer build sees a leak or a second free).
TEST_F(UrlBox, ItemDataGoWithTheWindowOrTheObject) {
    Store({{u"URL_History0", u"a|1"}, {u"URL_History1", u"b|2"}});
    {
        CHistoryCombo first;
        Make(first);
        first.LoadHistory(u"URL_History");
        EXPECT_EQ(first.GetCount(), 2);
    }
    box.LoadHistory(u"URL_History");
    EXPECT_EQ(box.GetCount(), 2);
    window.DestroyWindow();
    EXPECT_EQ(box.GetSafeHwnd(), nullptr);
}

}  // namespace
