/*
 * Drives the page picker through a scripted user and checks which nodes of a site's XML it shows,
 * where it opens, what it accepts and what it remembers. The PagePicker fixture supplies a
 * settings sandbox, a driver and a parsed site, and Run queues the script, opens the dialog and
 * returns how it closed. Tree state is read inside the script, the result and `selectedPage` after
 * Run. The dialog changes tag names in the document and writes the LastExpanded setting, so tests
 * with interfering rows create a new sandbox, and where needed a new document, for each row.
 */
#include "dialogs/SelectPageDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/DialogTemplates.h"
#include "resources/TreeIcons.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr int kTree = pagepicker::kSiteTree;
// Paths name nodes by label from the root down. The root's label belongs to the dialog and not to
// the XML, so it is there even without a site.
const TreePath kRoot = {u"Web Site"};
const TreePath kBlog = {u"Web Site", u"Blog"};
const TreePath kPost1 = {u"Web Site", u"Blog", u"Post1"};
const TreePath kPost2 = {u"Web Site", u"Blog", u"Post2"};
const TreePath kHome = {u"Web Site", u"Home"};

// Tags in any case; a bookmark and an image below a page, and a page below
// the image that must not surface either.
constexpr CStringView kSite =
    u"<site>"
    u"<FOLDER name=\"Blog\">"
    u"<Page name=\"Post1\" url=\"./blog/post1.html\">"
    u"<Bookmark name=\"intro\"/>"
    u"<Image name=\"Photo\"><page name=\"Hidden\" url=\"./hidden.html\"/></Image>"
    u"</Page>"
    u"<page name=\"Post2\" url=\"./blog/post2.html\"/>"
    u"</FOLDER>"
    u"<page name=\"Home\" url=\"./index.html\"/>"
    u"</site>";

// The tree expected from kSite, in document order. Photo, intro and Hidden are missing because
// neither bookmarks nor images are shown, nor anything below them.
constexpr CStringView kSiteTree =
    u"Web Site\n"
    u"  Blog\n"
    u"    Post1\n"
    u"    Post2\n"
    u"  Home\n";

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

class PagePicker : public testing::Test {
protected:
    // Each test gets a new fixture and so a newly parsed site, untouched by the tag changes
    // another test's dialog made.
    void SetUp() override { site.Parse(kSite); }

    // Runs the dialog with `step` as the user's part, the site tree at hand.
    int Run(CSelectPageDlg& dialog, const std::function<void(UiDriver&, CTreeCtrl&)>& step) {
        // Capturing `step` by reference works because DoModal runs the script before Run returns.
        ui.OnNextModal(u"Select Page", [&](UiDriver& d) {
            CTreeCtrl tree;
            tree.m_hWnd = d.Control(kTree)->GetSafeHwnd();
            step(d, tree);
        });
        // A script that leaves the dialog open ends in IDCANCEL, which the rows without an
        // accepted page rely on.
        return dialog.DoModal();
    }

    static bool Expanded(UiDriver& d, const CTreeCtrl& tree, const TreePath& path) {
        return tree.GetItemState(d.TreeItem(kTree, path), TVIS_EXPANDED) != 0;
    }

    // The default "(none)" is returned when the key is absent, which tells a value never written
    // apart from any label these tests store.
    static CString LastExpanded() { return ui::GetProfileString(u"Settings", u"LastExpanded", u"(none)"); }

    // Declared first, so it is set up before the driver and outlives it. Tests that need clean
    // settings for each row put another sandbox on top.
    SettingsSandbox settings;
    UiDriver ui;
    CXmlDocument site;
};

TEST_F(PagePicker, ShowsFoldersAndPagesOnlyAndLowercasesTheTagsItVisits) {
    CSelectPageDlg dialog(&site, u"");
    Run(dialog, [&](UiDriver& d, CTreeCtrl& tree) {
        EXPECT_EQ(Utf8(d.TreeLabels(kTree)), Utf8(kSiteTree));
        EXPECT_TRUE(Expanded(d, tree, kRoot));
        EXPECT_FALSE(Expanded(d, tree, kBlog));
        // Image 0 is the root's, 1 a page's and 2 a folder's. The selected image must be the same,
        // so that selecting a node does not change its icon.
        const struct {
            TreePath path;
            int image;
        } nodes[] = {{kRoot, 0}, {kBlog, 2}, {kPost1, 1}, {kPost2, 1}, {kHome, 1}};
        for (const auto& n : nodes) {
            // Starting from -1, which is no valid index, keeps a call that fills in nothing from
            // passing as image 0.
            int image = -1, selectedImage = -1;
            EXPECT_TRUE(tree.GetItemImage(d.TreeItem(kTree, n.path), image, selectedImage));
            EXPECT_EQ(image, n.image) << Utf8(n.path.back());
            EXPECT_EQ(selectedImage, n.image) << Utf8(n.path.back());
        }
        // The root stands for no element of the site, so its item data is zero.
        EXPECT_EQ(tree.GetItemData(d.TreeItem(kTree, kRoot)), 0u);
    });
    // The document still holds the elements that the tree leaves out, so bookmark and image are
    // reached here by position. at() throws on a wrong index, where [] would be undefined.
    const CXmlElement& blog = *site.m_Root.m_Children.at(0);
    const CXmlElement& post1 = *blog.m_Children.at(0);
    const CXmlElement& image = *post1.m_Children.at(1);
    EXPECT_EQ(blog.m_strName, u"folder");
    EXPECT_EQ(post1.m_strName, u"page");
    EXPECT_EQ(post1.m_Children.at(0)->m_strName, u"bookmark");  // visited, then left out
    EXPECT_EQ(image.m_strName, u"image");
    EXPECT_EQ(image.m_Children.at(0)->m_strName, u"page");  // below a skipped element: never visited
    EXPECT_EQ(site.m_Root.m_strName, u"site");
}

TEST_F(PagePicker, TreesOfOddSiteStructures) {
    // A page without a name still gets a node, seen as a line holding just the indent. An unknown
    // element is dropped with everything in it, so folder F disappears while its sibling P stays.
    const struct {
        const char* what;
        CStringView xml;
        CStringView labels;
    } cases[] = {
        {"empty", u"", u"Web Site\n"},
        {"a page without a name", u"<site><page url=\"./a.html\"/></site>", u"Web Site\n  \n"},
        {"a folder inside an unknown element", u"<site><group><folder name=\"F\"/></group><page name=\"P\"/></site>",
         u"Web Site\n  P\n"},
        {"an empty folder", u"<site><folder name=\"F\"/></site>", u"Web Site\n  F\n"},
    };
    for (const auto& c : cases) {
        CXmlDocument document;
        document.Parse(c.xml);
        CSelectPageDlg dialog(&document, u"");
        Run(dialog, [&](UiDriver& d, CTreeCtrl&) { EXPECT_EQ(Utf8(d.TreeLabels(kTree)), Utf8(c.labels)) << c.what; });
    }
}

TEST_F(PagePicker, WithoutASiteStructureOnlyCancelCloses) {
    // A null document is allowed and leaves the root alone in the tree.
    CSelectPageDlg dialog(nullptr, u"");
    const int result = Run(dialog, [&](UiDriver& d, CTreeCtrl&) {
        EXPECT_EQ(Utf8(d.TreeLabels(kTree)), "Web Site\n");
        d.DoubleClickTreeItem(kTree, kRoot);
        d.Click(IDOK);
        // The tree's visibility tells whether the dialog is still open. Neither the double-click
        // on the root nor OK may have closed it.
        EXPECT_TRUE(d.IsVisible(kTree));
        d.Click(IDCANCEL);
        EXPECT_FALSE(d.IsVisible(kTree));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.selectedPage, nullptr);
}

TEST_F(PagePicker, IconsFollowTheScreenResolution) {
    const struct {
        int dpi;
        int size;
    } cases[] = {{96, 16}, {120, 24}, {144, 24}, {192, 32}};
    for (const auto& c : cases) {
        // The fixture's driver exists already, so the resolution is changed globally, and before
        // the dialog that must use it is opened.
        headless::SetDpi(c.dpi);
        CSelectPageDlg dialog(&site, u"");
        Run(dialog, [&](UiDriver&, CTreeCtrl& tree) {
            const CImageList* list = tree.GetImageList();
            ASSERT_NE(list, nullptr) << c.dpi;
            int cx = 0, cy = 0;
            EXPECT_TRUE(list->GetIconSize(&cx, &cy));
            EXPECT_EQ(cx, c.size) << c.dpi;
            EXPECT_EQ(cy, c.size) << c.dpi;
            EXPECT_EQ(list->GetFlags(), ILC_COLOR32 | ILC_MASK) << c.dpi;
            ASSERT_EQ(list->GetImageCount(), 3) << c.dpi;
            // The order matters: it is the image index each node uses, 0 for the root, 1 for pages
            // and 2 for folders.
            const int resources[] = {kRootIconResource, kPageIconResource, kFolderIconResource};
            // Comparing pixels, and not just the reported size, shows that each slot holds the
            // right icon loaded at the right size.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(list->GetImage(i)->pixels, LoadTreeIcon(resources[i], c.size).pixels) << c.dpi << " " << i;
        });
    }
}

// What the user does, in order; OK is pressed only where the row says.
struct Gesture {
    // For Ok the path is unused, and the rows leave it empty.
    enum Kind { Select, DoubleClick, Ok } kind;
    TreePath path;
};

TEST_F(PagePicker, OnlyAPageIsAccepted) {
    // Rows that reach Post1 or Post2 expect Blog expanded, since selecting a node opens the
    // folders above it. Home lies at the top level and leaves Blog closed.
    const struct {
        const char* what;
        std::vector<Gesture> gestures;
        bool allowFolders;
        bool okEnabled;  // after the gestures
        bool blogExpanded;
        const char16_t* chosen;  // the page OK returned; null when the dialog stayed open
    } cases[] = {
        {"a folder disables OK", {{Gesture::Select, kBlog}, {Gesture::Ok, {}}}, false, false, false, nullptr},
        {"double-clicking a folder toggles it and stays open", {{Gesture::DoubleClick, kBlog}}, false, false, true,
         nullptr},
        {"and toggles it back", {{Gesture::DoubleClick, kBlog}, {Gesture::DoubleClick, kBlog}}, false, false, false,
         nullptr},
        {"a page enables OK", {{Gesture::Select, kBlog}, {Gesture::Select, kPost1}, {Gesture::Ok, {}}}, false, true,
         true, u"Post1"},
        {"double-clicking a page accepts it", {{Gesture::DoubleClick, kPost2}}, false, true, true, u"Post2"},
        {"a top-level page", {{Gesture::Select, kHome}, {Gesture::Ok, {}}}, false, true, false, u"Home"},
        // The root changes nothing: OK keeps the state the folder gave it...
        {"the root after a folder", {{Gesture::Select, kBlog}, {Gesture::Select, kRoot}}, false, false, false,
         nullptr},
        // ...or the page gave it, and OK on the root does nothing.
        {"OK on the root", {{Gesture::Select, kHome}, {Gesture::Select, kRoot}, {Gesture::Ok, {}}}, false, true,
         false, nullptr},
        {"folders allowed", {{Gesture::Select, kBlog}, {Gesture::Ok, {}}}, true, true, false, u"Blog"},
    };
    for (const auto& c : cases) {
        SettingsSandbox store;  // a double-clicked folder is remembered for the next row
        CXmlDocument document;
        document.Parse(kSite);
        CSelectPageDlg dialog(&document, u"");
        // Has to be set before Run, because the script's gestures are judged by it while the
        // dialog is open.
        dialog.allowFolders = c.allowFolders;
        const int result = Run(dialog, [&](UiDriver& d, CTreeCtrl& tree) {
            for (const Gesture& g : c.gestures) {
                if (g.kind == Gesture::Select) d.SelectTreeItem(kTree, g.path);
                else if (g.kind == Gesture::DoubleClick) d.DoubleClickTreeItem(kTree, g.path);
                else d.Click(IDOK);
            }
            // These checks also run after an accepted page has closed the dialog, so the controls
            // are still readable in their final state.
            EXPECT_EQ(d.IsEnabled(IDOK), c.okEnabled) << c.what;
            EXPECT_EQ(Expanded(d, tree, kBlog), c.blogExpanded) << c.what;
            // A chosen page means the dialog has closed and hidden its tree; a null one means it
            // is still open.
            EXPECT_EQ(d.IsVisible(kTree), c.chosen == nullptr) << c.what;
        });
        EXPECT_EQ(result, c.chosen ? IDOK : IDCANCEL) << c.what;
        if (c.chosen) {
            // Stops before the next line would read an attribute through a null pointer.
            ASSERT_NE(dialog.selectedPage, nullptr) << c.what;
            EXPECT_EQ(dialog.selectedPage->GetAttribute(u"name"), c.chosen) << c.what;
        }
    }
}

TEST_F(PagePicker, OkReturnsThePagesOwnElement) {
    CSelectPageDlg dialog(&site, u"");
    ASSERT_EQ(Run(dialog, [](UiDriver& d, CTreeCtrl&) { d.DoubleClickTreeItem(kTree, kPost1); }), IDOK);
    // The pointer leads into the parsed document and is not a copy, so the document has to live as
    // long as the result is used.
    EXPECT_EQ(dialog.selectedPage, site.m_Root.m_Children.at(0)->m_Children.at(0).get());
    EXPECT_EQ(dialog.selectedPage->GetAttribute(u"url"), u"./blog/post1.html");
}

TEST_F(PagePicker, OpensOnTheNamedPageOrElseOnTheFolderLastExpanded) {
    // A page name that is given decides alone: "Archive" is not found, and Blog stays closed
    // although it is stored. Only kNoPageChosen or an empty name falls back to the stored label,
    // which opens its folder without selecting it.
    const struct {
        const char* what;
        CStringView pageName;
        const char16_t* lastExpanded;  // null: none stored
        const TreePath* selected;      // null: nothing
        bool blogExpanded;
    } cases[] = {
        {"the current page, in any case", u"post2", u"Home", &kPost2, true},
        {"a page beats the folder last expanded", u"Home", u"Blog", &kHome, false},
        {"a new link opens the folder last expanded", kNoPageChosen, u"Blog", nullptr, true},
        {"no page either, in any case", u"", u"BLOG", nullptr, true},
        {"nothing stored", kNoPageChosen, nullptr, nullptr, false},
        {"a stored label that names no node", u"", u"Archive", nullptr, false},
        {"a page that is not there", u"Archive", u"Blog", nullptr, false},
    };
    for (const auto& c : cases) {
        SettingsSandbox store;
        if (c.lastExpanded) {
            // The label must be stored before the dialog opens, since that is when it is looked
            // up.
            ASSERT_TRUE(ui::WriteProfileString(u"Settings", u"LastExpanded", c.lastExpanded));
        }
        CSelectPageDlg dialog(&site, c.pageName);
        Run(dialog, [&](UiDriver& d, CTreeCtrl& tree) {
            // With no selection expected this is null, which is also what GetSelectedItem returns
            // when nothing is selected.
            const HTREEITEM expected = c.selected ? d.TreeItem(kTree, *c.selected) : nullptr;
            EXPECT_EQ(tree.GetSelectedItem(), expected) << c.what;
            EXPECT_EQ(Expanded(d, tree, kBlog), c.blogExpanded) << c.what;
            EXPECT_TRUE(Expanded(d, tree, kRoot)) << c.what;
            // OK starts out enabled in every row, even where nothing is selected; only later
            // selections of a folder disable it.
            EXPECT_TRUE(d.IsEnabled(IDOK)) << c.what;
        });
        // Opening expands quietly: nothing is recorded.
        EXPECT_EQ(LastExpanded(), c.lastExpanded ? c.lastExpanded : u"(none)") << c.what;
    }
}

TEST_F(PagePicker, RemembersTheNodeTheUserExpandedLast) {
    CXmlDocument document;
    document.Parse(u"<site><folder name=\"Blog\"><folder name=\"2026\"><page name=\"P\"/></folder></folder>"
                   u"<folder name=\"News\"><page name=\"Q\"/></folder></site>");
    const TreePath k2026 = {u"Web Site", u"Blog", u"2026"};
    const TreePath kNews = {u"Web Site", u"News"};
    CSelectPageDlg first(&document, u"");
    Run(first, [&](UiDriver& d, CTreeCtrl&) {
        // The root opens expanded, so it is collapsed first to make the next line a real expansion
        // by the user.
        d.CollapseTreeItem(kTree, kRoot);
        d.ExpandTreeItem(kTree, kRoot);
        EXPECT_EQ(LastExpanded(), u"(none)");  // the root is never recorded
        d.ExpandTreeItem(kTree, kBlog);
        EXPECT_EQ(LastExpanded(), u"Blog");
        // A double-click that opens a folder is recorded just like a direct expansion.
        d.DoubleClickTreeItem(kTree, kNews);
        EXPECT_EQ(LastExpanded(), u"News");
        d.ExpandTreeItem(kTree, k2026);
        // Only the node's own label is stored, not its path, so the value is "2026" without a
        // trace of Blog.
        EXPECT_EQ(LastExpanded(), u"2026");
        d.CollapseTreeItem(kTree, k2026);
        d.CollapseTreeItem(kTree, kBlog);
        EXPECT_EQ(LastExpanded(), u"2026");  // collapsing is not recorded
    });
    // The value is in the application's settings file, for the next dialog,
    // which opens the folder again where it lies, deep down.
    const std::string stored = support::ReadFile(settings.file);
    EXPECT_NE(stored.find("[Settings]\nLastExpanded=2026\n"), std::string::npos) << stored;
    // No page is chosen, so the stored label decides what opens.
    CSelectPageDlg second(&document, kNoPageChosen);
    Run(second, [&](UiDriver& d, CTreeCtrl& tree) {
        EXPECT_TRUE(Expanded(d, tree, k2026));
        // Finding 2026 by its label also opens Blog above it. News was expanded earlier in the
        // first dialog, but only the last node is remembered.
        EXPECT_TRUE(Expanded(d, tree, kBlog));
        EXPECT_FALSE(Expanded(d, tree, kNews));
    });
}

TEST_F(PagePicker, FindNodeByLabelWalksInPreOrderWithoutRegardToCase) {
    CXmlDocument document;
    // "Same" twice: the folder's child comes before the later sibling.
    document.Parse(u"<site><folder name=\"A\"><page name=\"Same\" url=\"1\"/></folder>"
                   u"<page name=\"same\" url=\"2\"/><folder name=\"web site\"/></site>");
    CSelectPageDlg dialog(&document, u"");
    // The search walks the tree's nodes, which exist only while the dialog is open, so it is
    // called from the script.
    Run(dialog, [&](UiDriver& d, CTreeCtrl&) {
        EXPECT_EQ(dialog.FindNodeByLabel(u"SAME"), d.TreeItem(kTree, {u"Web Site", u"A", u"Same"}));
        // A folder in the site is also labelled "web site", but the root is visited before any
        // other node and wins.
        EXPECT_EQ(dialog.FindNodeByLabel(u"WEB SITE"), d.TreeItem(kTree, kRoot));  // the root comes first
        EXPECT_EQ(dialog.FindNodeByLabel(u"a"), d.TreeItem(kTree, {u"Web Site", u"A"}));
        // The whole label has to match, so a prefix such as "Sam" finds nothing, and neither does
        // an empty string.
        EXPECT_EQ(dialog.FindNodeByLabel(u"Sam"), nullptr);
        EXPECT_EQ(dialog.FindNodeByLabel(u""), nullptr);
    });
}

TEST_F(PagePicker, GrowingTheDialogGrowsTheTreeAndMovesTheButtons) {
    CSelectPageDlg dialog(&site, u"");
    Run(dialog, [&](UiDriver& d, CTreeCtrl&) {
        CWnd& window = *d.Window();
        EXPECT_EQ(window.GetStyle() & (WS_CLIPCHILDREN | WS_THICKFRAME), WS_CLIPCHILDREN | WS_THICKFRAME);
        EXPECT_TRUE(d.IsVisible(CDialogResize::kGripperId));
        // GetWindowRect reports screen coordinates. Converting them to the dialog's client area
        // makes the rectangles comparable with one another and across resizes.
        const auto rectOf = [&](int id) {
            RECT rect;
            window.GetDlgItem(id)->GetWindowRect(&rect);
            window.ScreenToClient(&rect);
            return rect;
        };
        // The right and bottom edges always move by 100. With 0, 0 the top left corner stays and
        // the control grows; with 100, 100 it moves along and the control keeps its size.
        const auto shifted = [](RECT r, int left, int top) {
            return RECT{r.left + left, r.top + top, r.right + 100, r.bottom + 100};
        };
        RECT client;
        window.GetClientRect(&client);
        // The starting rectangles must be taken before the first resize, because every later
        // expectation is measured from them.
        const RECT tree = rectOf(kTree), ok = rectOf(IDOK), cancel = rectOf(IDCANCEL);

        ui::input::Resize(window.GetSafeHwnd(), client.Width() + 100, client.Height() + 100);
        EXPECT_EQ(rectOf(kTree), shifted(tree, 0, 0));
        EXPECT_EQ(rectOf(IDOK), shifted(ok, 100, 100));
        EXPECT_EQ(rectOf(IDCANCEL), shifted(cancel, 100, 100));

        // Never smaller than it opened.
        ui::input::Resize(window.GetSafeHwnd(), client.Width() - 100, client.Height() - 100);
        RECT now;
        window.GetClientRect(&now);
        // The request was 100 smaller each way than at the start, yet the client area stops at its
        // opening size, and the controls return to where they began.
        EXPECT_EQ(now, client);
        EXPECT_EQ(rectOf(kTree), tree);
        EXPECT_EQ(rectOf(IDOK), ok);
    });
}

TEST_F(PagePicker, FillsAndSearchesASiteNestedAHundredThousandDeep) {
    constexpr int kDepth = 100'000;
    CString xml = u"<site>";
    // The nesting is far too deep for a tree walk that uses one call per level, so parsing,
    // filling and searching must all manage without such recursion.
    for (int i = 0; i < kDepth; ++i) xml += u"<folder name=\"f\">";
    xml += u"<page name=\"Deep\" url=\"./deep.html\"/>";
    for (int i = 0; i < kDepth; ++i) xml += u"</folder>";
    xml += u"</site>";
    CXmlDocument document;
    document.Parse(xml);
    // The page is named in lower case and lies at the very bottom, so opening the dialog searches
    // the full depth.
    CSelectPageDlg dialog(&document, u"deep");
    const int result = Run(dialog, [&](UiDriver& d, CTreeCtrl& tree) {
        // The nodes are the 100000 folders, the page and the root, hence kDepth + 2.
        EXPECT_EQ(tree.GetCount(), UINT(kDepth + 2));
        const HTREEITEM deep = tree.GetSelectedItem();
        ASSERT_NE(deep, nullptr);
        EXPECT_EQ(tree.GetItemText(deep), u"Deep");
        int depth = 0;
        for (HTREEITEM node = deep; node != tree.GetRootItem(); node = tree.GetParentItem(node)) ++depth;
        // Climbing from the page takes one step to the innermost folder and 100000 more to reach
        // the root, hence kDepth + 1.
        EXPECT_EQ(depth, kDepth + 1);
        d.Click(IDOK);
    });
    // Only an accepted dialog has a page to read, so any other result must stop the test before
    // the pointer is used.
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.selectedPage->GetAttribute(u"url"), u"./deep.html");
}

}  // namespace
