/*
 * Checks the tree control through the notifications its parent window receives and through the
 * state it holds afterwards. TreeHost owns the tree and turns each report it handles into a line
 * of text, so a test can compare the exact order of events; its flags choose the answers it gives
 * back. Calls on host.tree act as the program, while those on the driver act as the user, and
 * several tests rest on the two reporting differently. The last test builds its own host instead
 * of using the fixture's small tree.
 */
#include <gtest/gtest.h>

#include "tests/support/UiDriver.h"

namespace {

// A window holding a tree, writing down what the tree reports to it.
class TreeHost : public CWnd {
public:
    TreeHost() {
        // The host must exist before the tree, which is created as its child. 345 is the id by
        // which the driver calls below find the tree.
        CreateEx(0, u"Host", u"Host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, RECT{0, 0, 200, 200}, this, 345);
    }
    // While the members that hear the tree's last reports still live.
    ~TreeHost() override { DestroyWindow(); }

    // Grows until a test clears it, so tests that prepare the tree with reporting calls clear it
    // before the step they check.
    std::vector<std::string> log;
    bool vetoCollapse = false;
    bool keepDoubleClick = false;
    // Works once: the handler resets it before it acts.
    bool destroyOnDelete = false;
    CTreeCtrl tree;

    // A dash stands for "no item", as when nothing was selected before.
    std::string Label(HTREEITEM item) const {
        return item != nullptr ? platform::ToUtf8(tree.GetItemText(item)) : std::string("-");
    }
    HTREEITEM Add(CStringView text, HTREEITEM parent = TVI_ROOT) { return tree.InsertItem(text, parent); }

protected:
    // Both pointers view the same memory, as NMTREEVIEW begins with an NMHDR. Read the longer one
    // only for tree codes; the double click uses the header alone. Returning true marks the report
    // as handled, and *result carries the answer, zero unless a flag asks for more.
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const auto* report = reinterpret_cast<const NMTREEVIEW*>(lParam);
        *result = 0;
        switch (header->code) {
            case TVN_SELCHANGING:
            case TVN_SELCHANGED:
                log.push_back(std::string(header->code == TVN_SELCHANGING ? "selchanging " : "selchanged ") +
                              Label(report->itemOld.hItem) + " -> " + Label(report->itemNew.hItem));
                return true;
            case TVN_ITEMEXPANDING:
                log.push_back(std::string(report->action == TVE_EXPAND ? "expanding " : "collapsing ") +
                              Label(report->itemNew.hItem));
                *result = vetoCollapse && report->action == TVE_COLLAPSE ? 1 : 0;
                return true;
            // Sent after a collapse as well; only the state tells which it was, 32 (TVIS_EXPANDED)
            // for open and 0 for closed.
            case TVN_ITEMEXPANDED:
                log.push_back("expanded " + Label(report->itemNew.hItem) + " state=" +
                              std::to_string(report->itemNew.state));
                return true;
            // The item comes in itemOld, and its label can still be read because the report
            // arrives before the node is gone.
            case TVN_DELETEITEM:
                log.push_back("deleted " + Label(report->itemOld.hItem) + " data=" +
                              std::to_string(report->itemOld.lParam));
                if (destroyOnDelete) {
                    // Reset first: destroying the tree sends further deletion reports into this
                    // same handler, and each would otherwise try to destroy it again.
                    destroyOnDelete = false;
                    tree.DestroyWindow();
                }
                return true;
            case NM_DBLCLK:
                log.push_back("dblclk");
                *result = keepDoubleClick ? 1 : 0;
                return true;
            default: return false;
        }
    }
};

class TreeCtrlTest : public testing::Test {
protected:
    UiDriver ui;
    TreeHost host;
    // Members are initialised in the order they are declared, so the host must stay above the
    // handles and each parent above its children. The result is Menu with Email and Blog, and Post
    // below Blog.
    HTREEITEM menu = host.Add(u"Menu");
    HTREEITEM email = host.Add(u"Email", menu);
    HTREEITEM blog = host.Add(u"Blog", menu);
    HTREEITEM post = host.Add(u"Post", blog);

    void SetUp() override { ui.Use(host); }
};

TEST_F(TreeCtrlTest, InsertsFirstLastAndAfterASibling) {
    host.tree.InsertItem(u"First", menu, TVI_FIRST);
    host.tree.InsertItem(u"Between", menu, email);
    host.tree.InsertItem(u"Last", menu, TVI_LAST);
    host.tree.InsertItem(u"Top", TVI_ROOT, TVI_FIRST);
    // The driver lists collapsed nodes too, since nothing has been expanded here. Four nodes from
    // the fixture and four new ones give the count of 8.
    EXPECT_EQ(ui.TreeLabels(345), u"Top\nMenu\n  First\n  Email\n  Between\n  Blog\n    Post\n  Last\n");
    EXPECT_EQ(host.tree.GetParentItem(post), blog);
    EXPECT_EQ(host.tree.GetPrevSiblingItem(blog), ui.TreeItem(345, {u"Menu", u"Between"}));
    EXPECT_EQ(host.tree.GetCount(), 8u);
    // A pointer that is no node of this tree is refused as a parent.
    EXPECT_EQ(host.tree.InsertItem(u"Lost", reinterpret_cast<HTREEITEM>(&host)), nullptr);
}

TEST_F(TreeCtrlTest, KeepsLabelImagesStateAndData) {
    const HTREEITEM item =
        host.tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM, u"Item", 1, 2,
                             TVIS_BOLD | TVIS_SELECTED, TVIS_BOLD | TVIS_SELECTED, 77, menu, TVI_LAST);
    TVITEM read;
    read.hItem = item;
    read.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    // Asks for every state bit, so that one set by mistake would show.
    read.stateMask = ~0u;
    ASSERT_TRUE(host.tree.GetItem(&read));
    EXPECT_EQ(read.text, u"Item");
    EXPECT_EQ(read.iImage, 1);
    EXPECT_EQ(read.iSelectedImage, 2);
    EXPECT_EQ(read.state, TVIS_BOLD);  // selection comes only from selecting
    EXPECT_EQ(read.lParam, 77);
    // The mask names the bits to change and the state gives their new values: expanded is set,
    // while bold is in the mask but not in the state and is cleared.
    host.tree.SetItemState(item, TVIS_EXPANDED, TVIS_EXPANDED | TVIS_BOLD);
    EXPECT_EQ(host.tree.GetItemState(item, ~0u), TVIS_EXPANDED);
}

TEST_F(TreeCtrlTest, UserSelectionReportsChangingThenChanged) {
    // Expansion by the program is not reported, so the log below starts with the selection.
    host.tree.Expand(menu, TVE_EXPAND);
    ui.SelectTreeItem(345, {u"Menu", u"Email"});
    ui.SelectTreeItem(345, {u"Menu", u"Blog"});
    EXPECT_EQ(host.log, (std::vector<std::string>{"selchanging - -> Email", "selchanged - -> Email",
                                                  "selchanging Email -> Blog", "selchanged Email -> Blog"}));
    EXPECT_EQ(host.tree.GetSelectedItem(), blog);
    EXPECT_EQ(host.tree.GetItemState(email, TVIS_SELECTED), 0u);
    EXPECT_EQ(host.tree.GetItemState(blog, TVIS_SELECTED), TVIS_SELECTED);
}

TEST_F(TreeCtrlTest, ProgramExpansionIsQuietAndUserExpansionReports) {
    EXPECT_TRUE(host.tree.Expand(menu, TVE_EXPAND));
    // A node without children cannot expand, which the return value tells.
    EXPECT_FALSE(host.tree.Expand(email, TVE_EXPAND));  // no children
    EXPECT_TRUE(host.log.empty());
    ui.ExpandTreeItem(345, {u"Menu", u"Blog"});
    ui.CollapseTreeItem(345, {u"Menu", u"Blog"});
    EXPECT_EQ(host.log, (std::vector<std::string>{"expanding Blog", "expanded Blog state=32", "collapsing Blog",
                                                  "expanded Blog state=0"}));
}

TEST_F(TreeCtrlTest, VetoedCollapseLeavesTheNodeExpanded) {
    host.tree.Expand(menu, TVE_EXPAND);
    host.vetoCollapse = true;
    ui.CollapseTreeItem(345, {u"Menu"});
    // The question is asked, but no "expanded" report follows, since nothing changed.
    EXPECT_EQ(host.log, std::vector<std::string>{"collapsing Menu"});
    EXPECT_EQ(host.tree.GetItemState(menu, TVIS_EXPANDED), TVIS_EXPANDED);
}

TEST_F(TreeCtrlTest, CollapsingAboveTheSelectionSelectsTheCollapsedNode) {
    host.tree.Expand(menu, TVE_EXPAND);
    host.tree.Expand(blog, TVE_EXPAND);
    host.tree.SelectItem(post);
    // Drops what the preparation may have logged, leaving the collapse alone.
    host.log.clear();
    ui.CollapseTreeItem(345, {u"Menu", u"Blog"});
    // The selection moves after the host has allowed the collapse and before the final report, so
    // a selected node does not end up hidden.
    EXPECT_EQ(host.log, (std::vector<std::string>{"collapsing Blog", "selchanging Post -> Blog",
                                                  "selchanged Post -> Blog", "expanded Blog state=0"}));
}

TEST_F(TreeCtrlTest, DoubleClickSelectsReportsAndTogglesUnlessHandled) {
    host.tree.Expand(menu, TVE_EXPAND);
    ui.DoubleClickTreeItem(345, {u"Menu", u"Blog"});
    EXPECT_EQ(host.log, (std::vector<std::string>{"selchanging - -> Blog", "selchanged - -> Blog", "dblclk",
                                                  "expanding Blog", "expanded Blog state=32"}));
    host.log.clear();
    host.keepDoubleClick = true;
    // Blog is selected already, so no selection reports come, and the host's answer of 1
    // suppresses the toggle.
    ui.DoubleClickTreeItem(345, {u"Menu", u"Blog"});
    EXPECT_EQ(host.log, std::vector<std::string>{"dblclk"});
}

TEST_F(TreeCtrlTest, DeletingReportsEveryNodeChildrenFirstThenMovesTheSelection) {
    // Different data on each node lets the log show that a report carries its own node's value;
    // Deep keeps the default 0.
    host.tree.SetItemData(post, 3);
    host.tree.SetItemData(blog, 2);
    host.Add(u"Deep", post);
    host.Add(u"Wiki", menu);
    host.tree.SelectItem(post);
    host.log.clear();
    EXPECT_TRUE(host.tree.DeleteItem(blog));
    // Children go before their parent. The selected Post is gone by the time the selection moves,
    // so the old item is a dash, and the new one is Blog's next sibling, not Email before it.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"deleted Deep data=0", "deleted Post data=3", "deleted Blog data=2",
                                        "selchanging - -> Wiki", "selchanged - -> Wiki"}));
    EXPECT_EQ(ui.TreeLabels(345), u"Menu\n  Email\n  Wiki\n");
    EXPECT_FALSE(host.tree.DeleteItem(blog));  // the handle is gone
    // A deleted node is refused as a parent as well.
    EXPECT_EQ(host.tree.InsertItem(u"Orphan", post), nullptr);
}

TEST_F(TreeCtrlTest, DestroyingTheTreeReportsEveryNode) {
    // Destroying the host takes its child window along; the same children-first order applies to
    // the whole tree.
    host.DestroyWindow();
    EXPECT_EQ(host.log, (std::vector<std::string>{"deleted Email data=0", "deleted Post data=0",
                                                  "deleted Blog data=0", "deleted Menu data=0"}));
    EXPECT_EQ(host.tree.GetSafeHwnd(), nullptr);
}

TEST_F(TreeCtrlTest, ATreeDestroyedByItsDeletionReportStopsDeleting) {
    host.destroyOnDelete = true;
    // Post is reported first as Blog's child. The handler then destroys the tree, which reports
    // Email, Blog and Menu but not Post again. The outer call must notice this on return and touch
    // no freed node; it still answers true.
    EXPECT_TRUE(host.tree.DeleteItem(blog));
    // The first report destroys the tree, which reports what is left once.
    EXPECT_EQ(host.log, (std::vector<std::string>{"deleted Post data=0", "deleted Email data=0",
                                                  "deleted Blog data=0", "deleted Menu data=0"}));
    EXPECT_EQ(host.tree.GetSafeHwnd(), nullptr);
}

TEST(DeepTree, HundredThousandLevelsAreInsertedWalkedAndDeletedWithoutRecursion) {
    UiDriver ui;
    TreeHost host;
    constexpr int kDepth = 100000;
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM deepest = nullptr;
    for (int level = 0; level < kDepth; ++level) {
        // Each node becomes the parent of the next, and its data is its level. The mask leaves out
        // the text, so labels stay empty and the log lines below have two spaces in a row.
        deepest = host.tree.InsertItem(TVIF_PARAM, u"", 0, 0, 0, 0, level, parent, TVI_LAST);
        ASSERT_NE(deepest, nullptr);
        parent = deepest;
    }
    int depth = 0;
    for (HTREEITEM node = host.tree.GetRootItem(); node != nullptr; node = host.tree.GetChildItem(node)) ++depth;
    EXPECT_EQ(depth, kDepth);
    // Showing the deepest node expands all its ancestors, which is why the walk over visible nodes
    // then counts the full depth.
    EXPECT_TRUE(host.tree.EnsureVisible(deepest));
    int visible = 0;
    for (HTREEITEM node = host.tree.GetRootItem(); node != nullptr; node = host.tree.GetNextVisibleItem(node))
        ++visible;
    EXPECT_EQ(visible, kDepth);
    EXPECT_TRUE(host.tree.DeleteAllItems());
    // Must hold before front and back are read, which an empty log does not allow. The exact count
    // also shows that inserting and expanding logged nothing.
    ASSERT_EQ(host.log.size(), size_t(kDepth));
    EXPECT_EQ(host.log.front(), "deleted  data=99999");
    EXPECT_EQ(host.log.back(), "deleted  data=0");
    EXPECT_EQ(host.tree.GetCount(), 0u);
    EXPECT_EQ(host.tree.GetRootItem(), nullptr);
}

}  // namespace
