/*
 * Drives the menu item editor through its real controls: a step queued on UiDriver runs while
 * DoModal is open, acts as the user and checks the controls, and the test then reads the dialog's
 * public fields. The ItemEditor fixture supplies a small parsed site, which the dialogs use
 * through a pointer to recognise page links and bookmarks. The step has to be queued before
 * DoModal, under the title the dialog will carry. Table-driven tests build a new editor for each
 * case so that no field carries over from the one before, while the settings are shared within a
 * test, which the history test relies on.
 */
#include "dialogs/AddChildItemDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/SelectPageDlg.h"
#include "iconfonts/IconFontCatalog.h"
#include "iconfonts/IconFontTables.h"
#include "resources/DialogTemplates.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/UiDriver.h"

using namespace itemeditor;

namespace {

// The current page has bookmarks of its own; About lies in a folder, with a
// tag in another case, and a later element of the same name never wins.
constexpr CStringView kSite =
    u"<site>"
    u"<page name=\"Home\" url=\"./index.html\" current_page=\"TRUE\">"
    u"<bookmark name=\"top\"/><Bookmark name=\"contact\"/><image name=\"logo\"/>"
    u"</page>"
    u"<folder name=\"Company\">"
    u"<PAGE name=\"About\" url=\"./about.html\"><bookmark name=\"x\"/><bookmark name=\"team\"/></PAGE>"
    u"</folder>"
    u"<page name=\"about\" url=\"./later.html\"/>"
    u"</site>";

// Gives gtest narrow strings, which can be compared with plain literals and print readably when a
// check fails.
std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// The entries of a list box of the dialog, in order.
std::vector<CString> Entries(UiDriver& d, int id) {
    // Attaches to the handle of the control that already exists, so the entries are read from the
    // open dialog.
    CComboBox box;
    box.m_hWnd = d.Control(id)->GetSafeHwnd();
    std::vector<CString> entries;
    for (int i = 0; i < box.GetCount(); ++i) entries.push_back(box.GetLBText(i));
    return entries;
}

// Holds one site and one ready-made dialog. Tests that need several editors create their own and
// pass them through Prepare, so they all point at the same site.
class ItemEditor : public testing::Test {
protected:
    void SetUp() override {
        // The site is parsed before the dialog is opened on it. The empty url is the state of an
        // item that has no link yet.
        site.Parse(kSite);
        Prepare(dialog, u"");
    }

    // An item named "Item" that links to `url`, edited on the site.
    void Prepare(CAddChildItemDlg& editor, CStringView url) {
        // Only the address is stored, so the document has to outlive the editor. A test that wants
        // another site, or none, must set this field after calling Prepare.
        editor.siteStructure = &site;
        editor.text = u"Item";
        editor.url = url;
    }

    // Opens the dialog on `url` and `target` with `step` as the user's part.
    int Run(const std::function<void(UiDriver&)>& step, CStringView title = u"Add Menu Item") {
        // Queued first, because DoModal does not return until the dialog has closed. The default
        // title is that of adding; a dialog with addMode 0 needs the editing title instead.
        ui.OnNextModal(title, step);
        return dialog.DoModal();
    }
    // Overwrites the url that SetUp left empty, then runs under the default title. The text stays
    // "Item", which keeps OK enabled.
    int Open(CStringView url, CStringView target, const std::function<void(UiDriver&)>& step) {
        dialog.url = url;
        dialog.target = target;
        return Run(step);
    }

    // Members are built in this order and destroyed in reverse, so the settings are in place
    // before the dialog exists and outlast it, and the dialog goes before the site it points to.
    SettingsSandbox settings;
    UiDriver ui;
    CXmlDocument site;
    CAddChildItemDlg dialog;
};

TEST_F(ItemEditor, OpensEveryLinkFormInItsLayoutAndReturnsItUnchanged) {
    const struct {
        CStringView url;
        int kind;  // selected in the link kind list; -1: none
        int box;   // the one visible in the shared place
        int button;  // Select or Browse; 0: neither
        CStringView label;
        // Text of the visible box. For a page link it is "about", as the link spells it, although
        // the site names the page "About".
        CStringView boxText;
        CStringView bookmark;  // the selected bookmark
        // The blank entry comes first and the names follow in alphabetical order, not site order:
        // Home lists top before contact. Its image element is left out, and its Bookmark element
        // counts despite the capital. Links that lead to no page of the site show the current
        // page's bookmarks, even though the list is then disabled.
        std::vector<CString> bookmarks;
        // False for the e-mail link alone, as a mail address has no window to open in.
        bool targets;
        // True for page links, including a bare bookmark such as #top, which belongs to the
        // current page.
        bool bookmarksEnabled;
    } cases[] = {
        {u"mailto:info", 2, kUrlBox, 0, u"T&o:", u"mailto:info", u"", {u"", u"contact", u"top"}, false, false},
        {u"./about.html#team", 1, kPageBox, kSelectPage, u"&Page:", u"about", u"team", {u"", u"team", u"x"}, true,
         true},
        {u"./about.html", 1, kPageBox, kSelectPage, u"&Page:", u"about", u"", {u"", u"team", u"x"}, true, true},
        {u"#top", 1, kPageBox, kSelectPage, u"&Page:", kNoPageChosen, u"top", {u"", u"contact", u"top"}, true, true},
        // The bookmark belongs to no page found: an external address.
        {u"./about.html#nowhere", 0, kUrlBox, 0, u"&URL:", u"./about.html#nowhere", u"", {u"", u"team", u"x"}, true,
         false},
        {u"./blog/missing.html", 0, kUrlBox, 0, u"&URL:", u"./blog/missing.html", u"", {u"", u"contact", u"top"},
         true, false},
        {u"file:///home/me/menu.pdf", 3, kFileNameBox, kBrowse, u"Filename:", u"/home/me/menu.pdf", u"",
         {u"", u"contact", u"top"}, true, false},
        {u"smartlink://next", -1, kSmartLinkList, 0, u"Type:", u"Next Page", u"", {u"", u"contact", u"top"}, true,
         false},
        {u"HTTPS://example.com/a:b", 0, kUrlBox, 0, u"&URL:", u"HTTPS://example.com/a:b", u"",
         {u"", u"contact", u"top"}, true, false},
    };
    for (const auto& c : cases) {
        CAddChildItemDlg editor;
        Prepare(editor, c.url);
        ui.OnNextModal(u"Add Menu Item", [&](UiDriver& d) {
            EXPECT_EQ(d.Selection(kLinkKindList), c.kind) << Utf8(c.url);
            // The four boxes share one place in the dialog, so exactly one of them may be visible
            // for a given kind.
            for (const int id : {kUrlBox, kPageBox, kFileNameBox, kSmartLinkList})
                EXPECT_EQ(d.IsVisible(id), id == c.box) << Utf8(c.url) << " " << id;
            for (const int id : {kSelectPage, kBrowse}) EXPECT_EQ(d.IsVisible(id), id == c.button) << Utf8(c.url);
            EXPECT_EQ(Utf8(d.Text(kLinkLabel)), Utf8(c.label)) << Utf8(c.url);
            EXPECT_EQ(Utf8(d.Text(c.box)), Utf8(c.boxText)) << Utf8(c.url);
            EXPECT_EQ(Utf8(d.Text(kBookmarkList)), Utf8(c.bookmark)) << Utf8(c.url);
            EXPECT_EQ(Entries(d, kBookmarkList), c.bookmarks) << Utf8(c.url);
            EXPECT_EQ(d.IsEnabled(kTargetKindList), c.targets) << Utf8(c.url);
            EXPECT_EQ(d.IsEnabled(kBookmarkList), c.bookmarksEnabled) << Utf8(c.url);
            // None of these links has a target, and the value box opens only for the kind that
            // takes a frame name.
            EXPECT_FALSE(d.IsEnabled(kTargetValueBox)) << Utf8(c.url);
            d.Click(IDOK);
        });
        EXPECT_EQ(editor.DoModal(), IDOK) << Utf8(c.url);
        EXPECT_EQ(Utf8(editor.url), Utf8(c.url));
    }
}

// With nothing to look the link up in, it falls back to kind 0, an external address, and must
// still come back unchanged. A page link needs only the site, while a bare bookmark also needs a
// current page.
TEST_F(ItemEditor, WithoutASiteOrACurrentPageNoPageOrBookmarkIsRecognised) {
    CXmlDocument noCurrentPage;
    noCurrentPage.Parse(u"<site><page name=\"About\" url=\"./about.html\"><bookmark name=\"team\"/></page></site>");
    const struct {
        const char* what;
        CXmlDocument* site;
        CStringView url;
        int kind;
        // Empty when no page is known: even the blank first entry is missing then.
        std::vector<CString> bookmarks;
    } cases[] = {
        {"no site, a page link", nullptr, u"./about.html#team", 0, {}},
        {"no site, a bookmark", nullptr, u"#top", 0, {}},
        {"no current page, a bookmark", &noCurrentPage, u"#team", 0, {}},
        {"no current page, a page found", &noCurrentPage, u"./about.html#team", 1, {u"", u"team"}},
    };
    for (const auto& c : cases) {
        CAddChildItemDlg editor;
        Prepare(editor, c.url);
        // Replaces the site that Prepare has just set, so it has to come after that call.
        editor.siteStructure = c.site;
        ui.OnNextModal(u"Add Menu Item", [&](UiDriver& d) {
            EXPECT_EQ(d.Selection(kLinkKindList), c.kind) << c.what;
            EXPECT_EQ(Entries(d, kBookmarkList), c.bookmarks) << c.what;
            d.Click(IDOK);
        });
        editor.DoModal();
        EXPECT_EQ(Utf8(editor.url), Utf8(c.url)) << c.what;
    }
}

TEST_F(ItemEditor, ANewItemStartsAsAPageLinkWithoutIcon) {
    // SetUp gave the item a text; without one, OK must start out disabled.
    dialog.text.clear();
    const int result = Run([](UiDriver& d) {
        EXPECT_EQ(Utf8(d.Text(kLinkKindList)), "Page in this project");
        EXPECT_EQ(Utf8(d.Text(kPageBox)), Utf8(kNoPageChosen));
        EXPECT_TRUE(d.IsVisible(kSelectPage));
        EXPECT_EQ(d.FocusId(), kText);  // the label is typed first
        EXPECT_EQ(Utf8(d.Text(kTargetKindList)), "Open in the same browser window");
        EXPECT_EQ(Utf8(d.Text(kIconList)), "(none)");
        EXPECT_FALSE(d.IsEnabled(IDOK));  // no text yet
        d.Type(kText, u"Blog");
        EXPECT_TRUE(d.IsEnabled(IDOK));
        // Type replaces what the box holds, so this empties it again and OK must follow. The final
        // text is therefore "News" and not the two words joined.
        d.Type(kText, u"");
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Type(kText, u"News");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.text, u"News");
    // The placeholder shown in the page box is display text only and must not end up in the link.
    EXPECT_EQ(dialog.url, u"");
    EXPECT_EQ(dialog.target, u"");
    EXPECT_EQ(dialog.icon, u"");
}

// The part before # stays as it was and the part after it is swapped: ./about.html#team with x
// gives ./about.html#x. Choosing the blank entry removes the # as well, and #top has no page part,
// so it becomes just #contact.
TEST_F(ItemEditor, ChoosingABookmarkRewritesOnlyThePageLinksBookmarkPart) {
    const struct {
        CStringView url;
        CStringView bookmark;
        CStringView result;
    } cases[] = {
        {u"./about.html#team", u"", u"./about.html"},
        {u"./about.html#team", u"x", u"./about.html#x"},
        {u"./about.html", u"team", u"./about.html#team"},
        {u"#top", u"contact", u"#contact"},
    };
    for (const auto& c : cases) {
        CAddChildItemDlg editor;
        Prepare(editor, c.url);
        ui.OnNextModal(u"Add Menu Item", [&](UiDriver& d) {
            d.Select(kBookmarkList, c.bookmark);
            // The URL box holds the complete link even while the page box covers its place, so it
            // can be read here although it is hidden.
            EXPECT_EQ(Utf8(d.Text(kUrlBox)), Utf8(c.result)) << Utf8(c.url);
            d.Click(IDOK);
        });
        editor.DoModal();
        EXPECT_EQ(Utf8(editor.url), Utf8(c.result)) << Utf8(c.url);
    }
}

TEST_F(ItemEditor, SwitchingTheLinkKindStartsEachKindAfresh) {
    const int result = Open(u"mailto:info", u"", [](UiDriver& d) {
        d.Select(kLinkKindList, u"External web address");
        EXPECT_EQ(Utf8(d.Text(kUrlBox)), "http://");
        EXPECT_TRUE(d.IsEnabled(kTargetKindList));
        EXPECT_FALSE(d.IsEnabled(kBookmarkList));
        EXPECT_EQ(Utf8(d.Text(kLinkLabel)), "&URL:");

        // Sets a target first, so that the switch to e-mail has something to drop.
        d.Select(kTargetKindList, u"Open in a new browser window");
        d.Select(kLinkKindList, u"Email address");
        EXPECT_EQ(Utf8(d.Text(kUrlBox)), "mailto:");
        EXPECT_EQ(d.FocusId(), kUrlBox);
        EXPECT_EQ(Utf8(d.Text(kTargetValueBox)), "");  // the e-mail kind drops the target
        EXPECT_EQ(d.Selection(kTargetKindList), 0);
        EXPECT_FALSE(d.IsEnabled(kTargetKindList));

        d.Select(kLinkKindList, u"File");
        EXPECT_TRUE(d.IsVisible(kBrowse));
        EXPECT_TRUE(d.IsVisible(kFileNameBox));
        EXPECT_EQ(Utf8(d.Text(kLinkLabel)), "Filename:");
        EXPECT_EQ(d.FocusId(), kFileNameBox);
        d.Select(kLinkKindList, u"Page in this project");
        EXPECT_EQ(d.FocusId(), kSelectPage);
        d.Select(kLinkKindList, u"File");
        // The answer is queued before the click, because the click opens the file dialog and waits
        // for it.
        d.AnswerFileDialog(CString(u"/srv/docs/price list.pdf"));
        d.Click(kBrowse);
        EXPECT_EQ(Utf8(d.Text(kFileNameBox)), "/srv/docs/price list.pdf");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.url, u"file:///srv/docs/price list.pdf");
    EXPECT_EQ(dialog.fileName, u"/srv/docs/price list.pdf");
}

TEST_F(ItemEditor, AWebAddressKeepsARelativeLinkAndACancelledFileDialogChangesNothing) {
    const int result = Open(u"./blog/missing.html", u"", [](UiDriver& d) {
        d.Select(kLinkKindList, u"External web address");
        EXPECT_EQ(Utf8(d.Text(kUrlBox)), "./blog/missing.html");
        d.Select(kLinkKindList, u"File");
        // Puts a path in the box, so that a cancelled dialog has something it could wrongly clear.
        d.Type(kFileNameBox, u"/a.txt");
        // An empty answer stands for the user cancelling the file dialog.
        d.AnswerFileDialog(std::nullopt);
        d.Click(kBrowse);
        EXPECT_EQ(Utf8(d.Text(kFileNameBox)), "/a.txt");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.url, u"file:///a.txt");
}

TEST_F(ItemEditor, ThePagePickerOpensOnThePageAndSetsLinkAndBookmarks) {
    const int result = Open(u"./about.html#team", u"", [](UiDriver& d) {
        // The picker is a second modal dialog inside the first. Its step is queued before the
        // click on Select, which returns only once the picker has closed.
        d.OnNextModal(u"Select Page", [](UiDriver& picker) {
            CTreeCtrl tree;
            tree.m_hWnd = picker.Control(pagepicker::kSiteTree)->GetSafeHwnd();
            // About lies inside the Company folder, so the picker has to find the page below the
            // top level and select it there.
            EXPECT_EQ(tree.GetSelectedItem(), picker.TreeItem(pagepicker::kSiteTree, {u"Web Site", u"Company",
                                                                                    u"About"}));
            // The double click both chooses the page and closes the picker, so no OK click
            // follows.
            picker.DoubleClickTreeItem(pagepicker::kSiteTree, {u"Web Site", u"Home"});
        });
        d.Click(kSelectPage);
        EXPECT_EQ(Utf8(d.Text(kPageBox)), "Home");
        // The whole link is replaced: #team belonged to About and must not be attached to Home.
        // The bookmark list is refilled from Home with the blank entry selected.
        EXPECT_EQ(Utf8(d.Text(kUrlBox)), "./index.html");
        EXPECT_EQ(Entries(d, kBookmarkList), (std::vector<CString>{u"", u"contact", u"top"}));
        EXPECT_EQ(d.Selection(kBookmarkList), 0);
        // Extends the link, so the cancelled picker below has both a page and a bookmark to
        // preserve.
        d.Select(kBookmarkList, u"top");
        // Cancelled, the picker leaves the link as it was.
        d.OnNextModal(u"Select Page", [](UiDriver& picker) { picker.Click(IDCANCEL); });
        d.Click(kSelectPage);
        EXPECT_EQ(Utf8(d.Text(kUrlBox)), "./index.html#top");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.url, u"./index.html#top");
    EXPECT_EQ(dialog.pageName, u"Home");
}

TEST_F(ItemEditor, ASmartLinkIsReturnedUnchangedWhateverTypeIsChosen) {
    const int result = Open(u"smartlink://next", u"", [](UiDriver& d) {
        EXPECT_EQ(Utf8(d.Text(kSmartLinkList)), "Next Page");
        d.Select(kSmartLinkList, u"Back");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Choosing Back shows in smartLinkType, while url keeps the address it was opened with.
    EXPECT_EQ(dialog.url, u"smartlink://next");
    EXPECT_EQ(dialog.smartLinkType, 4);
}

// Targets are matched without regard to case: _SELF and an empty target are the same window,
// _Blank is a new one, and another name such as main counts as a frame name. Accepted untouched,
// the target keeps its original spelling.
TEST_F(ItemEditor, TargetsOpenAsTheirKindAndTheThirdKindTakesAFrameName) {
    const struct {
        CStringView target;
        int kind;
        bool valueEnabled;
    } cases[] = {{u"", 0, false}, {u"_SELF", 0, false}, {u"_Blank", 1, false}, {u"main", 2, true}};
    for (const auto& c : cases) {
        CAddChildItemDlg editor;
        Prepare(editor, u"https://example.com");
        editor.target = c.target;
        ui.OnNextModal(u"Add Menu Item", [&](UiDriver& d) {
            EXPECT_EQ(d.Selection(kTargetKindList), c.kind) << Utf8(c.target);
            EXPECT_EQ(d.IsEnabled(kTargetValueBox), c.valueEnabled) << Utf8(c.target);
            EXPECT_EQ(Utf8(d.Text(kTargetValueBox)), Utf8(c.target)) << Utf8(c.target);
            d.Click(IDOK);
        });
        editor.DoModal();
        EXPECT_EQ(Utf8(editor.target), Utf8(c.target));
    }

    const int result = Open(u"https://example.com", u"_blank", [](UiDriver& d) {
        d.Select(kTargetKindList, u"Open in another window or frame");
        // The third kind starts with an empty value, so _blank is not taken for a frame name.
        EXPECT_EQ(Utf8(d.Text(kTargetValueBox)), "");
        EXPECT_TRUE(d.IsEnabled(kTargetValueBox));
        d.Type(kTargetValueBox, u"sidebar");
        d.Select(kTargetKindList, u"Open in the same browser window");
        // Choosing this kind by hand writes _self, whereas an item opened without a target keeps
        // it empty. The typed sidebar is gone.
        EXPECT_EQ(Utf8(d.Text(kTargetValueBox)), "_self");
        EXPECT_FALSE(d.IsEnabled(kTargetValueBox));
        d.Select(kTargetKindList, u"Open in another window or frame");
        // The value box also offers a list, so a name can be picked as well as typed.
        d.Select(kTargetValueBox, u"_parent");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.target, u"_parent");
}

TEST_F(ItemEditor, TheIconListHoldsTheFontsNamesAndKeepsAnUntouchedIcon) {
    const CString library = platform::FromUtf8(GLIDEBAR_FONT_LIBRARY_DIR);
    // The names of this font are read from the library folder rather than a built-in table, so the
    // expected first name and count are taken from the same map the editor is given.
    CStringArray iconic;
    AppendIconFontMap(library, u"Iconic", iconic);
    // The table below uses iconic[0], so the test has to stop here if the map could not be read.
    ASSERT_FALSE(iconic.empty());
    const struct {
        CStringView font;
        CStringView icon;
        CStringView first;  // the first name after "(none)"
        size_t count;
        // ARROW-C matches no name in full, so the first name beginning with it is shown, ignoring
        // case. An unknown name shows as "(none)".
        CStringView shown;  // the selection the icon opens with
    } cases[] = {
        {u"Font Awesome", u"ARROW-C", FontAwesomeTable()[0].name, FontAwesomeTable().size(), u"arrow-circle-down"},
        {u"FontAwesome", u"no-such-icon", FontAwesomeTable()[0].name, FontAwesomeTable().size(), u"(none)"},
        {u"Material Icons", u"home", MaterialIconsTable()[0].name, MaterialIconsTable().size(), u"home"},
        {u"Iconic", u"", CStringView(iconic[0]).substr(0, iconic[0].find(u'|')), iconic.size(), u"(none)"},
    };
    for (const auto& c : cases) {
        CAddChildItemDlg editor;
        Prepare(editor, u"https://example.com");
        editor.iconFontName = c.font;
        editor.iconFontLibraryFolder = library;
        editor.icon = c.icon;
        ui.OnNextModal(u"Add Menu Item", [&](UiDriver& d) {
            const std::vector<CString> names = Entries(d, kIconList);
            // One more than the font's names because of the leading "(none)". Asserted, since the
            // next checks read the first two entries.
            ASSERT_EQ(names.size(), c.count + 1) << Utf8(c.font);
            EXPECT_EQ(Utf8(names[0]), "(none)");
            EXPECT_EQ(Utf8(names[1]), Utf8(c.first)) << Utf8(c.font);
            EXPECT_EQ(Utf8(d.Text(kIconList)), Utf8(c.shown)) << Utf8(c.font);
            // Index -1 asks a combo box for the height of its closed field rather than of a list
            // row. The icon list's field must be as tall as that of a plain list.
            const auto fieldHeight = [&](int id) { return static_cast<CComboBox*>(d.Control(id))->GetItemHeight(-1); };
            EXPECT_EQ(fieldHeight(kIconList), fieldHeight(kLinkKindList)) << Utf8(c.font);
            d.Click(IDOK);
        });
        editor.DoModal();
        // What is shown is not written back unless the user chooses something, so ARROW-C stays
        // ARROW-C and no-such-icon is not lost.
        EXPECT_EQ(Utf8(editor.icon), Utf8(c.icon)) << "untouched";
    }

    dialog.iconFontName = u"Font Awesome";
    dialog.icon = u"no-such-icon";
    Run([](UiDriver& d) {
        // Moving to a real icon first makes the return to "(none)" a choice by the user, and only
        // then is the unknown name replaced by an empty one.
        d.Select(kIconList, u"home");
        d.SelectIndex(kIconList, 0);
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.icon, u"");
}

TEST_F(ItemEditor, TheColourButtonOffersTheAutomaticColourAsDefault) {
    dialog.color = RGB(1, 2, 3);
    // With addMode 0 the dialog carries the editing title, so Run is given that title below.
    dialog.addMode = 0;
    Run(
        [](UiDriver& d) {
            d.Click(kColor);
            // The open popup holds the mouse capture, which is how it is found here. The cast
            // gives null if another window, or none, has it.
            auto* popup = dynamic_cast<CColorPopup*>(CWnd::GetCapture());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(Utf8(popup->defaultText), "default");
            const RECT box = popup->CellRect(CColorPopup::DEFAULT_CELL);
            const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
            // The mouse is moved onto the default cell before the button is released there, and
            // both events go straight to the popup's own window.
            ui::input::Mouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, centre);
            ui::input::Mouse(popup->GetSafeHwnd(), WM_LBUTTONUP, centre);
            d.Click(IDOK);
        },
        u"Edit Menu Item");
    EXPECT_EQ(dialog.color, AutomaticColor);
}

TEST_F(ItemEditor, AcceptedAddressesJoinTheHistoryForTheNextEditor) {
    for (CStringView url : {u"https://example.com", u"./about.html", u"http://", u"mailto:info"}) {
        CAddChildItemDlg editor;
        Prepare(editor, url);
        ui.OnNextModal(u"Add Menu Item", [](UiDriver& d) { d.Click(IDOK); });
        editor.DoModal();
    }
    CAddChildItemDlg cancelled;
    Prepare(cancelled, u"https://cancelled.example");
    ui.OnNextModal(u"Add Menu Item", [](UiDriver& d) { d.Click(IDCANCEL); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

    // The dialog opens here as a page link, so the URL box is hidden, yet its history is already
    // filled in.
    Run([](UiDriver& d) {
        EXPECT_EQ(Entries(d, kUrlBox), (std::vector<CString>{u"https://example.com", u"mailto:info"}));
    });
    // Entries are numbered from 0, so the second address is stored under 1, with a closing bar
    // after it.
    EXPECT_EQ(ui::GetProfileString(u"URL_History", u"URL_History1"), u"mailto:info|");
}

// About sits in a folder that comes before the top-level page "about", so a depth-first search
// reaches ./about.html first. A search level by level would return ./later.html instead.
TEST_F(ItemEditor, FindsPagesDepthFirstWithoutRegardToCase) {
    // The lookups run while the dialog is open on the fixture's site.
    Run([&](UiDriver&) {
        ASSERT_NE(dialog.FindCurrentPage(), nullptr);
        EXPECT_EQ(dialog.FindCurrentPage()->GetAttribute(u"url"), u"./index.html");
        ASSERT_NE(dialog.FindPageByName(u"ABOUT"), nullptr);
        EXPECT_EQ(dialog.FindPageByName(u"ABOUT")->GetAttribute(u"url"), u"./about.html");
        ASSERT_NE(dialog.FindPageByName(u"company"), nullptr);  // any element with the name
        EXPECT_EQ(dialog.FindPageByName(u"company")->m_strName, u"folder");
        EXPECT_EQ(dialog.FindPageByName(u"nobody"), nullptr);
    });
    // An editor that was given no site and never opened must answer null rather than follow an
    // unset pointer.
    CAddChildItemDlg without;
    EXPECT_EQ(without.FindCurrentPage(), nullptr);
    EXPECT_EQ(without.FindPageByName(u"About"), nullptr);
}

}  // namespace
