/*
 * Checks that menu item trees behave as plain values: copies share nothing with their source, and
 * assignment works even from a part of the target itself. The last test builds chains a million
 * levels deep, where copying or destroying with one call per level could exhaust the stack.
 */
#include <gtest/gtest.h>

#include "core/MenuItem.h"
#include "tests/support/MenuBuilders.h"

namespace {

// The url is derived from the text, "A1a" giving "u:A1a", so each node can be recognised by either
// field after a copy.
CMenuItem Item(const char16_t* text, std::vector<CMenuItem> children = {}) {
    return support::Item(text, CString(u"u:") + text, std::move(children)).TextCopy(text).Color(0x102030);
}

TEST(MenuItem, DefaultsAreEmptyWithAutomaticColour) {
    const CMenuItem item;
    EXPECT_EQ(item.color, 0xFF000000u);
    EXPECT_TRUE(item.text.empty() && item.url.empty() && item.target.empty() &&
                item.icon.empty() && item.textCopy.empty());
    EXPECT_TRUE(item.children.empty());
    const CMenuBarItem bar;
    EXPECT_TRUE(bar.text.empty() && bar.children.empty());
}

TEST(MenuItem, CopyIsDeepAndIndependent) {
    const CMenuItem source = Item(u"A", {Item(u"A1", {Item(u"A1a")}), Item(u"A2")});
    CMenuItem copy(source);
    ASSERT_EQ(copy.children.size(), 2u);
    EXPECT_EQ(copy.children[0].children[0].text, u"A1a");
    EXPECT_EQ(copy.children[0].children[0].url, u"u:A1a");
    EXPECT_EQ(copy.children[0].color, 0x102030u);
    // Changes the deepest node, so a list shared at any level above it would show in the source.
    copy.children[0].children[0].text = u"changed";
    EXPECT_EQ(source.children[0].children[0].text, u"A1a");

    CMenuItem assigned;
    assigned = source;
    EXPECT_EQ(assigned.children[1].text, u"A2");
}

TEST(MenuItem, SelfAssignmentAndAssignmentFromOwnSubtree) {
    CMenuItem item = Item(u"A", {Item(u"A1", {Item(u"A1a")})});
    CMenuItem& alias = item;
    item = alias;
    ASSERT_EQ(item.children.size(), 1u);
    EXPECT_EQ(item.children[0].children[0].text, u"A1a");

    // The source lives in the list being replaced, so the assignment must not free the old
    // children before it has taken over their contents.
    item = item.children[0];
    EXPECT_EQ(item.text, u"A1");
    ASSERT_EQ(item.children.size(), 1u);
    EXPECT_EQ(item.children[0].text, u"A1a");
}

TEST(MenuItem, MillionDeepTreeCopiesAndDestroysWithoutRecursion) {
    constexpr int kDepth = 1'000'000;
    CMenuItem root;
    CMenuItem* node = &root;
    for (int i = 0; i < kDepth; ++i) {
        node->children.emplace_back();
        // The pointer stays valid because each list gets just one element and never grows again.
        node = &node->children.back();
    }
    node->text = u"leaf";
    CMenuItem copy(root);
    const CMenuItem* walk = &copy;
    int depth = 0;
    while (!walk->children.empty()) walk = &walk->children[0], ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(walk->text, u"leaf");

    CMenuBarItem bar;
    CMenuBarItem* barNode = &bar;
    for (int i = 0; i < kDepth; ++i) {
        barNode->children.emplace_back();
        barNode = &barNode->children.back();
    }
    const CMenuBarItem barCopy(bar);
    // Only the first level is compared; the rest of the check is that the copy and the destructors
    // finish.
    EXPECT_EQ(barCopy.children.size(), 1u);
}

}  // namespace
