/*
 * Drives the property sheet through a scripted user and checks what its pages show, how the menu
 * tree changes, and what is handed back afterwards. Menu edits go through EditMenu, which opens a
 * page on a menu, runs the test's actions, presses OK and returns the rebuilt items. Tests that
 * cancel or need the page object itself use RunPage, and the last two open the whole sheet through
 * CTesselExtension::Properties. Each script is queued with OnNextModal before the call or click
 * that opens its dialog, so the item editor's script is registered inside the sheet's.
 */
#include "dialogs/PropertiesDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ClipboardPayload.h"
#include "core/TesselExtension.h"
#include "platform/Archive.h"
#include "platform/ui/Backend.h"
#include "resources/DialogTemplates.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiDriver.h"

using namespace generalpage;

namespace {

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// Sets text and textCopy alike, which is also what the tests expect of an item the page adds or
// renames. The remaining fields keep CMenuItem's defaults.
CMenuItem Item(CStringView text, std::vector<CMenuItem> children = {}) {
    CMenuItem item;
    item.text = item.textCopy = text;
    item.children = std::move(children);
    return item;
}

// The unit tests are not the loaded module, whose start-up registers the
// clipboard format.
void RegisterClipboardFormat() {
    // RunPage calls this itself. A test that fills the clipboard before the sheet opens, or opens
    // it through Properties, has to call it first.
    MenuClipboardFormat = uint16_t(ui::RegisterClipboardFormat(u"TSL_MENU_DATA"));
}

// Runs the sheet with the General page alone, `act` as the user; the page
// keeps what it rebuilt on OK.
int RunPage(UiDriver& ui, CPropertiesDlg& page, const std::function<void(UiDriver&)>& act) {
    RegisterClipboardFormat();
    CPropertySheet sheet(u"Glidebar");
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    // The sheet gets a pointer, so the page must outlive DoModal. The caller owns it and reads the
    // results from it once the sheet has closed.
    sheet.AddPage(&page);
    ui.OnNextModal(u"Glidebar", act);
    return sheet.DoModal();
}

// Gives the run a driver of its own, for tests that carry nothing, such as clipboard contents,
// from one sheet to the next.
int RunPage(CPropertiesDlg& page, const std::function<void(UiDriver&)>& act) {
    UiDriver ui;
    return RunPage(ui, page, act);
}

// Opens the page on `menu`, lets the user act, and accepts.
std::vector<CMenuItem> EditMenu(UiDriver& ui, std::vector<CMenuItem> menu,
                               const std::function<void(UiDriver&)>& act) {
    CPropertiesDlg page;
    page.items = std::move(menu);
    // OK is clicked after `act` returns, so `act` has to leave the sheet open. The check is an
    // EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(RunPage(ui, page,
                      [&](UiDriver& d) {
                          act(d);
                          d.Click(IDOK);
                      }),
              IDOK);
    return page.items;
}

std::vector<CMenuItem> EditMenu(std::vector<CMenuItem> menu, const std::function<void(UiDriver&)>& act) {
    UiDriver ui;
    return EditMenu(ui, std::move(menu), act);
}

bool IsExpanded(UiDriver& d, const TreePath& path) {
    CTreeCtrl tree;
    tree.m_hWnd = d.Control(kMenuTree)->GetSafeHwnd();
    // The result is masked a second time so that no other state bit could be taken for the
    // expanded one.
    return (tree.GetItemState(d.TreeItem(kMenuTree, path), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// A deep menu the tests reorder: A, B with B1 (with B11), C.
std::vector<CMenuItem> ThreeSiblings() {
    // B has a sibling on either side and can move both ways, while B1 and B11 are only children
    // and can move neither way. Several tests compare against this exact shape, so a change here
    // changes their expected labels.
    return {Item(u"A"), Item(u"B", {Item(u"B1", {Item(u"B11")})}), Item(u"C")};
}

TEST(GeneralPage, ShowsTheNewElementsItemsExpandedUnderMenu) {
    CTesselExtension element;
    CPropertiesDlg page;
    // The expected labels come from a default element's own items, so the test follows whatever
    // menu a new element starts with, provided that menu has no sub-items.
    page.items = element.items;
    RunPage(page, [&](UiDriver& d) {
        CString expected = u"Menu\n";
        // TreeLabels gives one label per line, indented by two spaces for each level below the
        // root. Children of collapsed nodes are listed too, so expansion has to be checked
        // separately.
        for (const CMenuItem& item : element.items) expected += u"  " + item.text + u"\n";
        EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), Utf8(expected));
        EXPECT_TRUE(IsExpanded(d, {u"Menu"}));
        d.Click(IDCANCEL);
    });
}

TEST(GeneralPage, SizesTheTreeIconsByTheScreensResolution) {
    // Of these resolutions only 96 gets 16-pixel icons. 72 is lower and still gets 24, as do 120
    // and 191; 192 is where 32 begins, and 288 does not go beyond it.
    const struct {
        int dpi;
        int size;
    } cases[] = {{96, 16}, {72, 24}, {120, 24}, {191, 24}, {192, 32}, {288, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The resolution has to be in place before the sheet opens, so each row builds a new
        // driver instead of changing a shared one.
        UiDriver ui(c.dpi);
        CPropertiesDlg page;
        RunPage(ui, page, [&](UiDriver& d) {
            CTreeCtrl tree;
            tree.m_hWnd = d.Control(kMenuTree)->GetSafeHwnd();
            const CImageList* images = tree.GetImageList();
            ASSERT_NE(images, nullptr);
            int cx = 0, cy = 0;
            images->GetIconSize(&cx, &cy);
            EXPECT_EQ(cx, c.size);
            EXPECT_EQ(cy, c.size);
            EXPECT_EQ(images->GetImageCount(), 2);  // the root's and the items'
            d.Click(IDCANCEL);
        });
    }
}

TEST(GeneralPage, ProposesTheFirstItemNameNoNodeUses) {
    // In the second menu item1 rules out Item1 because case is ignored. Item2 is then the first
    // free name, and the Item3 deep below does not push the proposal on to Item4.
    const struct {
        const char* what;
        std::vector<CMenuItem> menu;
        const char16_t* proposed;
    } cases[] = {
        {"an empty menu", {}, u"Item1"},
        {"item1 on top and Item3 deep below", {Item(u"item1", {Item(u"x", {Item(u"Item3")})})}, u"Item2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto menu = EditMenu(c.menu, [&](UiDriver& d) {
            d.OnNextModal(u"Add Menu Item", [&](UiDriver& editor) {
                EXPECT_EQ(Utf8(editor.Text(itemeditor::kText)), Utf8(c.proposed));
                editor.Click(IDOK);
            });
            d.Click(kAdd);
        });
        // Calling back() on an empty vector is undefined, so an item that was never added has to
        // stop the test here.
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(Utf8(menu.back().text), Utf8(c.proposed));
        EXPECT_EQ(Utf8(menu.back().textCopy), Utf8(c.proposed));
        EXPECT_EQ(menu.back().color, AutomaticColor);
    }
}

TEST(GeneralPage, AddsAtTheEndOfTheTopLevelWhateverIsSelected) {
    const auto menu = EditMenu(ThreeSiblings(), [](UiDriver& d) {
        // The selection sits two levels down inside B, yet the new item must land after C and not
        // beside or below B1.
        d.SelectTreeItem(kMenuTree, {u"Menu", u"B", u"B1"});
        d.OnNextModal(u"Add Menu Item", [](UiDriver& editor) {
            editor.Type(itemeditor::kText, u"New");
            editor.Click(IDOK);
        });
        d.Click(kAdd);
        // The click on Add returns only after the editor's script has run and closed it, so the
        // tree already holds the new item here.
        EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), "Menu\n  A\n  B\n    B1\n      B11\n  C\n  New\n");
    });
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(Utf8(menu[3].text), "New");
    ASSERT_EQ(menu[1].children.size(), 1u);
    EXPECT_EQ(Utf8(menu[1].children[0].children[0].text), "B11");  // sub-items rebuilt at every depth
}

TEST(GeneralPage, EditsTheSelectedItemAndKeepsItsChildren) {
    for (const bool byDoubleClick : {false, true}) {
        SCOPED_TRACE(byDoubleClick ? "double-click" : "Edit button");
        const auto menu = EditMenu(ThreeSiblings(), [&](UiDriver& d) {
            d.OnNextModal(u"Edit Menu Item", [](UiDriver& editor) {
                // Reading the text before replacing it shows that the editor was opened on B and
                // not on some other node.
                EXPECT_EQ(Utf8(editor.Text(itemeditor::kText)), "B");
                editor.Type(itemeditor::kText, u"Renamed");
                editor.Click(IDOK);
            });
            if (byDoubleClick) {
                // Nothing is selected beforehand on this path, so the double-click alone has to
                // pick the item to edit.
                d.DoubleClickTreeItem(kMenuTree, {u"Menu", u"B"});
            } else {
                d.SelectTreeItem(kMenuTree, {u"Menu", u"B"});
                d.Click(kEdit);
            }
        });
        EXPECT_EQ(Utf8(menu[1].text), "Renamed");
        EXPECT_EQ(Utf8(menu[1].textCopy), "Renamed");
        // The items are rebuilt from the tree on OK, so B1 is found here only if the edit changed
        // the node in place and left its branch attached.
        EXPECT_EQ(menu[1].children.size(), 1u);
    }
}

TEST(GeneralPage, DeletesTheSelectedBranch) {
    const auto menu = EditMenu(ThreeSiblings(), [](UiDriver& d) {
        d.SelectTreeItem(kMenuTree, {u"Menu", u"B"});
        d.Click(kDelete);
    });
    ASSERT_EQ(menu.size(), 2u);
    // C moves from index 2 to 1, which shows that B1 and B11 went with B instead of being lifted
    // to the top level.
    EXPECT_EQ(Utf8(menu[1].text), "C");
}

TEST(GeneralPage, TheRootIsNeitherEditedDeletedMovedNorCollapsed) {
    const auto menu = EditMenu(ThreeSiblings(), [](UiDriver& d) {
        d.SelectTreeItem(kMenuTree, {u"Menu"});
        EXPECT_FALSE(d.IsEnabled(kMoveUp));
        EXPECT_FALSE(d.IsEnabled(kMoveDown));
        // Neither opens the editor: an editor opened here would fail the script.
        d.Click(kEdit);
        d.DoubleClickTreeItem(kMenuTree, {u"Menu"});
        d.Click(kDelete);
        // Both move buttons are disabled at this point, and clicking them anyway must not change
        // the order checked below.
        d.Click(kMoveUp);
        d.Click(kMoveDown);
        d.CollapseTreeItem(kMenuTree, {u"Menu"});
        EXPECT_TRUE(IsExpanded(d, {u"Menu"}));
        // Any other node collapses.
        d.ExpandTreeItem(kMenuTree, {u"Menu", u"B"});
        d.CollapseTreeItem(kMenuTree, {u"Menu", u"B"});
        EXPECT_FALSE(IsExpanded(d, {u"Menu", u"B"}));
        EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), "Menu\n  A\n  B\n    B1\n      B11\n  C\n");
    });
    // Three items are A, B and C: the root exists in the tree alone and is not handed back as an
    // item.
    EXPECT_EQ(menu.size(), 3u);
}

TEST(GeneralPage, MovesTheSelectedBranchAmongItsSiblingsAndSelectsItCollapsed) {
    // The enabled columns describe the buttons after the click. B moved up becomes the first of
    // three, so Up is disabled and Down stays enabled; B1 has no siblings, so both are disabled
    // and the click does nothing.
    const struct {
        const char* what;
        int button;
        const char16_t* moved;
        const char* labels;
        bool upEnabled;
        bool downEnabled;
        bool moves;  // and so comes back collapsed
    } cases[] = {
        {"B up", kMoveUp, u"B", "Menu\n  B\n    B1\n      B11\n  A\n  C\n", false, true, true},
        {"B down", kMoveDown, u"B", "Menu\n  A\n  C\n  B\n    B1\n      B11\n", true, false, true},
        {"B1 down, the last already", kMoveDown, u"B1", "Menu\n  A\n  B\n    B1\n      B11\n  C\n", false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto menu = EditMenu(ThreeSiblings(), [&](UiDriver& d) {
            // Converting to a view compares the characters; two plain char16_t pointers would be
            // compared by address.
            const TreePath path = c.moved == CStringView(u"B") ? TreePath{u"Menu", u"B"}
                                                                  : TreePath{u"Menu", u"B", u"B1"};
            // The branch is opened first, so finding it collapsed afterwards can only be the
            // result of the move.
            d.ExpandTreeItem(kMenuTree, path);
            d.SelectTreeItem(kMenuTree, path);
            d.Click(c.button);
            EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), c.labels);
            CTreeCtrl tree;
            tree.m_hWnd = d.Control(kMenuTree)->GetSafeHwnd();
            EXPECT_EQ(Utf8(tree.GetItemText(tree.GetSelectedItem())), Utf8(c.moved));
            EXPECT_EQ(d.IsEnabled(kMoveUp), c.upEnabled);
            EXPECT_EQ(d.IsEnabled(kMoveDown), c.downEnabled);
            // The path names labels and not positions, so it still finds the branch at its new
            // place.
            EXPECT_EQ(IsExpanded(d, path), !c.moves);
        });
        EXPECT_EQ(menu.size(), 3u);
    }
}

// Far deeper than a call stack would hold were any of the tree walks
// recursive: filling, moving a branch and rebuilding `items`.
TEST(GeneralPage, HandlesAMenuNestedHundredsOfThousandsDeep) {
    constexpr size_t kDepth = 300000;
    std::vector<CMenuItem> menu{Item(u"first"), Item(u"deep")};
    std::vector<CMenuItem>* level = &menu[1].children;
    // Each vector receives a single element and never reallocates afterwards, so the pointer to
    // the newest item's children stays valid while the chain grows.
    for (size_t i = 0; i < kDepth; ++i) level = &level->emplace_back(Item(u"x")).children;
    // The menu is moved in, which spares a copy of the whole chain on the way to the page.
    menu = EditMenu(std::move(menu), [](UiDriver& d) {
        d.SelectTreeItem(kMenuTree, {u"Menu", u"deep"});
        d.Click(kMoveUp);
    });
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(Utf8(menu[0].text), "deep");
    size_t depth = 0;
    // Counts the steps from "deep" down to the innermost item. "deep" itself is not counted, so
    // the 300000 items below it give exactly kDepth.
    for (const CMenuItem* item = &menu[0]; !item->children.empty(); item = &item->children[0]) ++depth;
    EXPECT_EQ(depth, kDepth);
}

TEST(GeneralPage, MoveBranchRefusesAParentBelowTheNode) {
    CPropertiesDlg page;
    page.items = ThreeSiblings();
    // MoveBranch is called directly while the sheet is open, because the tree handles it takes
    // exist only then.
    RunPage(page, [&](UiDriver& d) {
        const HTREEITEM b = d.TreeItem(kMenuTree, {u"Menu", u"B"});
        const HTREEITEM b11 = d.TreeItem(kMenuTree, {u"Menu", u"B", u"B1", u"B11"});
        // Putting B below B11 would place the branch inside itself, so the call returns null.
        // Naming B as its own parent returns B unchanged, and a null node returns null; after all
        // three the labels are as before.
        EXPECT_EQ(page.MoveBranch(b, b11, TVI_LAST, false), nullptr);
        EXPECT_EQ(page.MoveBranch(b, b, TVI_LAST, false), b);
        EXPECT_EQ(page.MoveBranch(nullptr, b, TVI_LAST, false), nullptr);
        EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), "Menu\n  A\n  B\n    B1\n      B11\n  C\n");
        d.Click(IDCANCEL);
    });
}

TEST(GeneralPage, CopyAndPasteCarryTheTopLevelWithoutColoursOrSubItems) {
    CMenuItem linked = Item(u"Shop", {Item(u"Sub")});
    linked.url = u"https://example.com/shop";
    linked.target = u"_blank";
    linked.icon = u"fa-cart";
    linked.color = 0x123456;
    UiDriver ui;  // one session, so the clipboard outlives the first sheet
    // Nothing is selected before Copy, and still both items reach the clipboard: it takes the
    // whole top level.
    EditMenu(ui, {linked, Item(u"Plain")}, [](UiDriver& d) { d.Click(kCopy); });

    const auto pasted = EditMenu(ui, ThreeSiblings(), [](UiDriver& d) {
        EXPECT_TRUE(d.IsEnabled(kPaste));
        d.SelectTreeItem(kMenuTree, {u"Menu", u"A"});
        // Pasting replaces the entire tree, B's branch included, even though A is selected. It
        // neither appends nor inserts at the selection.
        d.Click(kPaste);
        EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), "Menu\n  Shop\n  Plain\n");
    });
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(Utf8(pasted[0].url), "https://example.com/shop");
    EXPECT_EQ(Utf8(pasted[0].target), "_blank");
    EXPECT_EQ(Utf8(pasted[0].icon), "fa-cart");
    EXPECT_EQ(Utf8(pasted[0].textCopy), "Shop");
    // The copied item had the colour 0x123456, which does not travel with it, so the pasted one
    // starts from AutomaticColor.
    EXPECT_EQ(pasted[0].color, AutomaticColor);
    EXPECT_TRUE(pasted[0].children.empty());
}

// Works on its own copy and drops one byte. The string must not be empty, since pop_back requires
// an element.
std::string Truncated(std::string bytes) {
    bytes.pop_back();
    return bytes;
}

TEST(GeneralPage, PasteOfAnEmptyOrUnreadableMenuLeavesTheTreeAlone) {
    // An empty menu is ignored without a message, while a damaged one is reported once. The first
    // of the two records is intact, so the unchanged tree shows that a paste applies everything or
    // nothing.
    const struct {
        const char* what;
        std::string payload;
        size_t reports;
    } cases[] = {
        {"no records", StoreClipboardPayload({}), 0},
        {"two records, the last cut short", Truncated(StoreClipboardPayload({CMenuBarItem(), CMenuBarItem()})), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiDriver driver;
        RegisterClipboardFormat();
        // Put there before the page opens, which then enables Paste.
        ASSERT_TRUE(ui::SetClipboardData(MenuClipboardFormat,
                                         std::vector<uint8_t>(c.payload.begin(), c.payload.end())));
        std::vector<CMenuItem> menu = EditMenu(driver, ThreeSiblings(), [&](UiDriver& d) {
            // A failed ASSERT leaves only this lambda. EditMenu still clicks OK afterwards, so the
            // sheet does not stay open.
            ASSERT_TRUE(d.IsEnabled(kPaste));
            d.Click(kPaste);
            // Must be an ASSERT, because the first message is indexed just below.
            ASSERT_EQ(d.MessageBoxes().size(), c.reports);
            if (c.reports > 0) {
                EXPECT_EQ(Utf8(d.MessageBoxes()[0].text),
                          "An attempt was made to access an unnamed file past its end.");
            }
            EXPECT_EQ(Utf8(d.TreeLabels(kMenuTree)), "Menu\n  A\n  B\n    B1\n      B11\n  C\n");
        });
        EXPECT_EQ(menu.size(), 3u);
    }
}

TEST(GeneralPage, ListsTheLibrarysFontFoldersButThoseStartingWithAnUnderscore) {
    const support::TempFolder library;
    // Of these, "_private" is left out and "x.y" appears as "x", cut at the dot. The file
    // loose.ttf, written next, is not listed because only folders count.
    for (const char* name : {"Material Icons", "_private", "x.y"}) std::filesystem::create_directory(library / name);
    support::WriteFile(library / "loose.ttf", "");
    // A stored name is matched without regard to case, so "material icons" selects entry 1. A name
    // that matches no entry falls back to entry 0.
    const struct {
        const char16_t* iconFontName;
        int selected;
    } cases[] = {{u"material icons", 1}, {u"Unknown", 0}};
    for (const auto& c : cases) {
        CPropertiesDlg page;
        page.iconFontLibraryFolder = platform::FromUtf8(library.path() + "/");
        page.iconFontName = c.iconFontName;
        RunPage(page, [&](UiDriver& d) {
            CComboBox list;
            list.m_hWnd = d.Control(kIconFontList)->GetSafeHwnd();
            // Three entries are the list's own first one plus the two accepted folders.
            ASSERT_EQ(list.GetCount(), 3);
            EXPECT_EQ(Utf8(list.GetLBText(1)), "Material Icons");
            EXPECT_EQ(Utf8(list.GetLBText(2)), "x");
            EXPECT_EQ(d.Selection(kIconFontList), c.selected);
            d.Click(IDOK);
        });
        // OK writes back the selected entry's label, so the stored name takes the folder's
        // spelling, and "Unknown" is replaced by "Font Awesome".
        EXPECT_EQ(Utf8(page.iconFontName), c.selected == 1 ? "Material Icons" : "Font Awesome");
    }
}

TEST(GeneralPage, WithoutALibraryTheFontListKeepsItsOwnEntryDisabled) {
    CPropertiesDlg page;
    page.iconFontName = u"font";
    RunPage(page, [](UiDriver& d) {
        EXPECT_FALSE(d.IsEnabled(kIconFontList));
        EXPECT_EQ(d.Selection(kIconFontList), 0);  // "Font Awesome" by its prefix
        d.Click(IDOK);
    });
    // OK writes the entry back even though the list is disabled, so the short "font" becomes the
    // full name.
    EXPECT_EQ(Utf8(page.iconFontName), "Font Awesome");
}

// Turns the element into its serialized bytes, so a single comparison covers every field that
// Serialize writes.
std::string Stream(CTesselExtension& element) {
    CArchive archive;
    element.Serialize(archive);
    return archive.Bytes();
}

TEST(Properties, CancelLeavesTheElementAsItWas) {
    RegisterClipboardFormat();
    CTesselExtension element;
    const std::string before = Stream(element);
    UiDriver ui;
    ui.OnNextModal(u"Glidebar", [](UiDriver& d) {
        // The script leaves edits on both the General and the Style page, so Cancel has to discard
        // pending changes from each of them.
        d.SelectTreeItem(kMenuTree, {u"Menu"});
        d.OnNextModal(u"Add Menu Item", [](UiDriver& editor) { editor.Click(IDOK); });
        d.Click(kAdd);
        d.Click(kInlineSvg);
        d.SelectPage(u"Style");
        d.Type(stylepage::kIconSize, u"77");
        d.Click(IDCANCEL);
    });
    element.Properties(nullptr);
    EXPECT_EQ(Stream(element), before);
}

TEST(Properties, OkBringsTheEditsBackAndFilesTheSizesUnderTheCurrentBreakpoint) {
    RegisterClipboardFormat();
    CTesselExtension element;
    // Makes breakpoint 2 the current one before the sheet opens, so the sizes typed below belong
    // to it.
    element.LoadBreakpointData(2, 0);
    const size_t itemCount = element.items.size();
    UiDriver ui;
    CString proposed;
    ui.OnNextModal(u"Glidebar", [&](UiDriver& d) {
        d.OnNextModal(u"Add Menu Item", [&](UiDriver& editor) {
            // The proposed name depends on the default menu, so it is captured from the editor
            // instead of being written out here.
            proposed = editor.Text(itemeditor::kText);
            editor.Click(IDOK);
        });
        d.Click(kAdd);
        d.Click(kInlineSvg);
        d.SelectPage(u"Style");
        d.Type(stylepage::kIconSize, u"77");
        d.Select(stylepage::kSizeList, u"20");
        d.Click(IDOK);
    });
    element.Properties(nullptr);
    ASSERT_EQ(element.items.size(), itemCount + 1);
    EXPECT_FALSE(proposed.empty());
    EXPECT_EQ(Utf8(element.items.back().text), Utf8(proposed));
    EXPECT_EQ(element.inlineSvg, 1);
    EXPECT_EQ(element.iconSize, 77);
    EXPECT_EQ(element.fontSize, 20);
    // Loading another breakpoint replaces the current sizes. Getting 77 and 20 back after
    // returning to 2 therefore proves they were stored under that breakpoint and not merely left
    // in the fields.
    element.LoadBreakpointData(-1, 0);
    EXPECT_NE(element.iconSize, 77);
    element.LoadBreakpointData(2, 0);
    EXPECT_EQ(element.iconSize, 77);
    EXPECT_EQ(element.fontSize, 20);
}

}  // namespace
