/*
 * Shows the menu as a tree, edits it there and turns it back into nested items on OK. While the
 * page is open the tree is the working copy: `items` is read once at the start and rebuilt at the
 * end. Each item node carries the address of a heap record held in `records`, and the tree's
 * deletion notification is what frees it, so commands delete nodes and never touch the map. Moving
 * a node means copying its branch and deleting the old one, which makes earlier handles and record
 * references to that branch invalid.
 */
#include "dialogs/PropertiesDlg.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/ClipboardPayload.h"
#include "core/Fields.h"
#include "core/TesselExtension.h"
#include "dialogs/AddChildItemDlg.h"
#include "dialogs/HelpDocument.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/ui/Backend.h"
#include "resources/DialogTemplates.h"
#include "resources/TreeIcons.h"

namespace {

using namespace generalpage;

// Indexes into the tree's image list, in the order the icons are added.
constexpr int kRootImage = 0;
constexpr int kItemImage = 1;

// What a moved node leaves behind: it is neither selected nor expanded in
// its new place.
constexpr UINT kDroppedStates =
    TVIS_SELECTED | TVIS_DROPHILITED | TVIS_EXPANDED | TVIS_EXPANDEDONCE | TVIS_EXPANDPARTIAL;

// The platform's report of an archive read that ran past the data's end.
constexpr CStringView kReadPastEnd = u"An attempt was made to access an unnamed file past its end.";

// The last path component without its last extension: "fonts/Icons.v2" gives "Icons". A path
// without a slash works too, since npos + 1 is 0, and a name like ".cache" gives an empty title.
CString Title(CStringView path) {
    CStringView name = path.substr(path.rfind(u'/') + 1);
    return CString(name.substr(0, name.rfind(u'.')));
}

}  // namespace

CPropertiesDlg::CPropertiesDlg() : CPropertyPage(GeneralPageTemplate()) {}

void CPropertiesDlg::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Control(exchange, kMenuTree, tree);
    DDX_Control(exchange, kIconFontList, iconFontList);
    if (exchange->m_bSaveAndValidate) {
        // The name is replaced only when something is selected, so an empty or disabled list keeps
        // the name the page was given.
        if (iconFontList.GetCurSel() != CB_ERR) iconFontName = iconFontList.GetLBText(iconFontList.GetCurSel());
    } else {
        iconFontList.SetCurSel(iconFontList.FindString(-1, iconFontName));
    }
    DDX_Check(exchange, kInlineSvg, inlineSvg);
}

bool CPropertiesDlg::OnInitDialog() {
    // The base call comes first because it attaches the tree and the list to their controls.
    CPropertyPage::OnInitDialog();

    const int iconSize = TreeIconSize(ui::ScreenDpi());
    imageList.Create(iconSize, iconSize, ILC_COLOR32 | ILC_MASK, 1, 1);
    // The order of loading fixes the image indexes: the root icon becomes 0 and the page icon 1.
    for (int resource : {kRootIconResource, kPageIconResource}) imageList.Add(LoadTreeIcon(resource, iconSize));
    // The tree refers to the image list without taking it over, which is why the list is a member
    // that lives as long as the page.
    tree.SetImageList(&imageList);

    InsertRoot();
    for (const CMenuItem& item : items) InsertItemBranch(rootNode, item);
    tree.Expand(rootNode, TVE_EXPAND);
    UpdateMoveButtons();
    UpdatePasteButton();
    FillIconFontList();
    return true;
}

void CPropertiesDlg::InsertRoot() { rootNode = tree.InsertItem(u"Menu", kRootImage, kRootImage); }

// Offers the library's subfolders as fonts, leaving out those whose name starts with an underscore
// or is empty. Without a library folder the list is disabled and iconFontName stays as it came.
void CPropertiesDlg::FillIconFontList() {
    if (iconFontLibraryFolder.empty()) {
        iconFontList.EnableWindow(false);
        return;
    }
    for (const platform::FoundFile& entry : platform::FindFiles(iconFontLibraryFolder, u"")) {
        if (!entry.isDirectory) continue;
        const CString title = Title(entry.path);
        if (!title.empty() && title.front() != u'_') iconFontList.AddString(title);
    }
    const int exact = iconFontList.FindStringExact(-1, iconFontName);
    // An unknown font name falls back to the first entry; iconFontName itself follows only when
    // the controls are next read.
    iconFontList.SetCurSel(exact == CB_ERR ? 0 : exact);
}

// Makes a node and a record of its own from the given fields; sub-items are the caller's business.
// Returns null if the tree refuses the node, in which case the record is freed on return.
HTREEITEM CPropertiesDlg::InsertItemNode(HTREEITEM parent, HTREEITEM after, const CMenuItem& fields) {
    auto record = std::make_unique<CMenuItem>();
    record->CopyFields(fields);
    const HTREEITEM node = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, fields.text,
                                           kItemImage, kItemImage, 0, 0, reinterpret_cast<LPARAM>(record.get()),
                                           parent, after);
    // The map takes ownership only once the node exists. The key is safe to take in the same call,
    // as std::move empties nothing until the entry is built. The record stays at its address when
    // the map grows, so the node's datum remains valid.
    if (node != nullptr) records.emplace(record.get(), std::move(record));
    return node;
}

// Only for item nodes: the root node carries no record. The reference lasts until the node is
// deleted.
CMenuItem& CPropertiesDlg::Record(HTREEITEM node) const {
    return *reinterpret_cast<CMenuItem*>(tree.GetItemData(node));
}

void CPropertiesDlg::InsertItemBranch(HTREEITEM parent, const CMenuItem& item) {
    // Each step inserts a whole list of siblings in order, then queues their
    // own lists: the menu may nest to any depth.
    std::vector<std::pair<HTREEITEM, const CMenuItem*>> pending{{parent, &item}};
    while (!pending.empty()) {
        const auto [under, entry] = pending.back();
        pending.pop_back();
        // Appending is enough to keep the order: for A with children B and C, C is pushed before
        // B, so B and its whole subtree go in before C.
        const HTREEITEM node = InsertItemNode(under, TVI_LAST, *entry);
        // Reversed, so that the children are taken off the stack in order.
        for (auto child = entry->children.rbegin(); child != entry->children.rend(); ++child)
            pending.emplace_back(node, &*child);
    }
}

CString CPropertiesDlg::MakeUniqueItemName() const {
    std::unordered_set<CString> labels;
    std::vector<HTREEITEM> pending;
    for (HTREEITEM node = tree.GetChildItem(rootNode); node != nullptr; node = tree.GetNextSiblingItem(node))
        pending.push_back(node);
    while (!pending.empty()) {
        const HTREEITEM node = pending.back();
        pending.pop_back();
        // Lower-cased here and in the test below, so the comparison ignores case: with "item1" and
        // "ITEM3" in the tree the result is "Item2".
        labels.insert(platform::ToLower(tree.GetItemText(node)));
        // Labels at every depth count, not just those beside the new item.
        for (HTREEITEM child = tree.GetChildItem(node); child != nullptr; child = tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
    // n labels leave one of Item1 .. Item(n + 1) free.
    for (int n = 1;; ++n) {
        CString name = u"Item" + platform::ToString(n);
        if (!labels.contains(platform::ToLower(name))) return name;
    }
}

HTREEITEM CPropertiesDlg::MoveBranch(HTREEITEM node, HTREEITEM newParent, HTREEITEM after,
                                     bool firstWhenSameParent) {
    if (node == nullptr || newParent == nullptr) return nullptr;
    if (node == newParent) return node;
    // A branch cannot go below itself: the new parent would be deleted together with the old
    // branch.
    for (HTREEITEM above = tree.GetParentItem(newParent); above != nullptr; above = tree.GetParentItem(above))
        if (above == node) return nullptr;

    // Copies the old branch node by node, each under the copy of its parent,
    // then deletes the old branch in one go, which destroys its records.
    HTREEITEM moved = nullptr;
    std::vector<std::pair<HTREEITEM, HTREEITEM>> pending{{node, newParent}};  // old node, new parent
    while (!pending.empty()) {
        const auto [old, under] = pending.back();
        pending.pop_back();
        HTREEITEM place = TVI_LAST;
        // Only the top of the branch takes the requested position; everything below it is
        // appended, which preserves the order of siblings.
        if (old == node) place = firstWhenSameParent && tree.GetParentItem(node) == newParent ? TVI_FIRST : after;
        TVITEM item;
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
        item.hItem = old;
        item.stateMask = ~UINT(0);
        tree.GetItem(&item);
        // The fields come from the old record, which must still exist, so nothing is deleted until
        // the whole branch has been copied.
        const HTREEITEM copy = InsertItemNode(under, place, Record(old));
        if (copy == nullptr) return nullptr;
        tree.SetItemImage(copy, item.iImage, item.iSelectedImage);
        // The dropped states are left out of the mask as well as the value, so the copy keeps
        // whatever the tree gave it for those.
        tree.SetItemState(copy, item.state & ~kDroppedStates, ~kDroppedStates);
        if (old == node) moved = copy;
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = tree.GetChildItem(old); child != nullptr; child = tree.GetNextSiblingItem(child))
            children.push_back(child);
        // Pushed in reverse so that the children are copied first to last, each under the copy of
        // its parent.
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.emplace_back(*child, copy);
    }
    // The tree reports each node of the old branch as deleted, and OnNotify then frees its record.
    // The old handle is dead from here on.
    tree.DeleteItem(node);
    return moved;
}

HTREEITEM CPropertiesDlg::SelectedItemNode() const {
    const HTREEITEM selected = tree.GetSelectedItem();
    // No selection and a selected root both give null, so the commands need just one test.
    return selected == rootNode ? nullptr : selected;
}

bool CPropertiesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = int(LOWORD(wParam));
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == kIconFontList) {
        // Reads the new font name at once, so an editor opened next lists the icons of that font.
        UpdateData(true);
        return true;
    }
    if (code != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
    switch (id) {
    case kAdd: OnAdd(); return true;
    case kEdit: OnEdit(); return true;
    case kDelete: OnDelete(); return true;
    case kCopy: OnCopy(); return true;
    case kPaste: OnPaste(); return true;
    case kMoveUp: OnMoveUp(); return true;
    case kMoveDown: OnMoveDown(); return true;
    default: return CPropertyPage::OnCommand(wParam, lParam);
    }
}

bool CPropertiesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != kMenuTree) return CPropertyPage::OnNotify(wParam, lParam, result);
    // Read only in the cases that carry tree data; a double-click supplies just the common header.
    const auto* report = reinterpret_cast<const NMTREEVIEW*>(lParam);
    switch (header->code) {
    case NM_DBLCLK:
        OnEdit();
        *result = 0;
        return true;
    // Also arrives when code moves the selection, so the move commands need not update the buttons
    // themselves.
    case TVN_SELCHANGED:
        UpdateMoveButtons();
        return true;
    // A result of 1 refuses the change: the root cannot be collapsed, while expanding it and
    // folding other nodes is allowed.
    case TVN_ITEMEXPANDING:
        *result = report->action == TVE_COLLAPSE && report->itemNew.hItem == rootNode ? 1 : 0;
        return true;
    case TVN_DELETEITEM:
        // Sent for every node removed, including those below a deleted one. The root has no
        // record, so its null key matches nothing.
        records.erase(reinterpret_cast<const CMenuItem*>(report->itemOld.lParam));
        return true;
    default:
        return CPropertyPage::OnNotify(wParam, lParam, result);
    }
}

// The editor works on copies of the fields, and the record is changed only after OK, so cancelling
// leaves it as it was. Returns whether OK was chosen.
bool CPropertiesDlg::OpenEditor(int addMode, CMenuItem& record) {
    CAddChildItemDlg editor(this);
    editor.addMode = addMode;
    editor.siteStructure = siteStructure;
    editor.iconFontName = iconFontName;
    editor.iconFontLibraryFolder = iconFontLibraryFolder;
    editor.text = record.text;
    editor.url = record.url;
    editor.target = record.target;
    editor.icon = record.icon;
    editor.color = record.color;
    if (editor.DoModal() != IDOK) return false;
    record.text = record.textCopy = editor.text;
    record.url = editor.url;
    record.target = editor.target;
    record.icon = editor.icon;
    record.color = editor.color;
    return true;
}

void CPropertiesDlg::OnAdd() {
    // A local item, so a cancelled editor leaves no node behind; InsertItemNode makes the lasting
    // record. New items go to the end of the top level, whatever is selected.
    CMenuItem item;
    item.text = MakeUniqueItemName();
    if (!OpenEditor(1, item)) return;
    InsertItemNode(rootNode, TVI_LAST, item);
    // A root without children has nothing to expand, so this is repeated once there is an item.
    tree.Expand(rootNode, TVE_EXPAND);
}

void CPropertiesDlg::OnEdit() {
    const HTREEITEM node = SelectedItemNode();
    if (node == nullptr) return;
    CMenuItem& record = Record(node);
    // The tree holds its own copy of the label, which must follow the record's text.
    if (OpenEditor(0, record)) tree.SetItemText(node, record.text);
}

void CPropertiesDlg::OnDelete() {
    if (const HTREEITEM node = SelectedItemNode()) tree.DeleteItem(node);
}

void CPropertiesDlg::OnCopy() {
    std::vector<CMenuBarItem> menu;
    // Only the top level is copied: sub-items do not go to the clipboard.
    for (HTREEITEM node = tree.GetChildItem(rootNode); node != nullptr; node = tree.GetNextSiblingItem(node)) {
        ForEachItemText(CopyValue, menu.emplace_back(), Record(node));
    }
    const std::string payload = StoreClipboardPayload(menu);
    ui::SetClipboardData(MenuClipboardFormat, std::vector<uint8_t>(payload.begin(), payload.end()));
    // The format is now on the clipboard, so Paste can be enabled without reopening the page.
    UpdatePasteButton();
}

// Replaces the whole menu instead of adding to it. The payload is fully read before the tree is
// cleared, so unreadable or empty data leaves the current menu in place.
void CPropertiesDlg::OnPaste() {
    std::vector<uint8_t> bytes;
    if (!ui::IsClipboardFormatAvailable(MenuClipboardFormat) || !ui::GetClipboardData(MenuClipboardFormat, bytes))
        return;
    std::vector<CMenuBarItem> menu;
    try {
        // The view refers to `bytes`, which must outlive the call.
        menu = LoadClipboardPayload(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const CArchiveException&) {
        AfxMessageBox(kReadPastEnd, MB_ICONEXCLAMATION);
        return;
    }
    if (menu.empty()) return;
    tree.DeleteAllItems();
    // Clearing the tree removed the root as well, so rootNode needs a new handle before anything
    // is inserted under it.
    InsertRoot();
    for (const CMenuBarItem& entry : menu) {
        CMenuItem item;  // colour automatic, sub-items left behind
        ForEachItemText(CopyValue, item, entry);
        InsertItemNode(rootNode, TVI_LAST, item);
    }
    tree.Expand(rootNode, TVE_EXPAND);
}

void CPropertiesDlg::OnMoveUp() {
    const HTREEITEM node = SelectedItemNode();
    if (node == nullptr) return;
    // Going in after the sibling before the previous one (or first) swaps
    // the node with its previous sibling.
    const HTREEITEM previous = tree.GetPrevSiblingItem(node);
    // In A, B, C, moving C up puts it after A, giving A, C, B. Moving B up finds nothing before A,
    // so B goes first.
    const HTREEITEM beforePrevious = previous != nullptr ? tree.GetPrevSiblingItem(previous) : nullptr;
    const HTREEITEM moved =
        MoveBranch(node, tree.GetParentItem(node), beforePrevious != nullptr ? beforePrevious : TVI_FIRST, false);
    // The move produced a new node, so the selection is set to that one; this also refreshes the
    // move buttons.
    tree.SelectItem(moved);
}

void CPropertiesDlg::OnMoveDown() {
    const HTREEITEM node = SelectedItemNode();
    if (node == nullptr) return;
    const HTREEITEM next = tree.GetNextSiblingItem(node);
    if (next == nullptr) return;
    // Going in after the next sibling swaps the two: in A, B, C, moving B gives A, C, B.
    tree.SelectItem(MoveBranch(node, tree.GetParentItem(next), next, false));
}

// A button is enabled only with a neighbour on that side, so a single child has both disabled.
void CPropertiesDlg::UpdateMoveButtons() {
    const HTREEITEM node = SelectedItemNode();
    GetDlgItem(kMoveUp)->EnableWindow(node != nullptr && tree.GetPrevSiblingItem(node) != nullptr);
    GetDlgItem(kMoveDown)->EnableWindow(node != nullptr && tree.GetNextSiblingItem(node) != nullptr);
}

// Reflects the clipboard at the moment of the call; OnPaste checks again because the contents may
// have changed since.
void CPropertiesDlg::UpdatePasteButton() {
    GetDlgItem(kPaste)->EnableWindow(ui::IsClipboardFormatAvailable(MenuClipboardFormat));
}

void CPropertiesDlg::OnOK() {
    // Each step fills one list with the copies of a node's children; the
    // list is complete before any entry's own list is filled, so the
    // addresses queued stay valid however deep the menu is.
    items.clear();
    std::vector<std::pair<HTREEITEM, std::vector<CMenuItem>*>> pending{{rootNode, &items}};
    while (!pending.empty()) {
        const auto [node, list] = pending.back();
        pending.pop_back();
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = tree.GetChildItem(node); child != nullptr; child = tree.GetNextSiblingItem(child)) {
            list->emplace_back().CopyFields(Record(child));
            children.push_back(child);
        }
        // The lists run in parallel: entry i was made from children[i], so that node's children go
        // into that entry's own list.
        for (size_t i = 0; i < children.size(); ++i) pending.emplace_back(children[i], &(*list)[i].children);
    }
    CPropertyPage::OnOK();
}

void CPropertiesDlg::OnHelp() { OpenHelpDocument(); }
