/*
 * Implements the standard controls on top of the window record: the methods check the handle with
 * Find, change the record's fields and then call PeerChanged so that the back-end can redraw.
 * Trees and spin buttons also ask the parent through notifications, some of which can veto the
 * change. A parent may destroy the control from inside such a message, so code that goes on
 * afterwards looks the window up again. Tree nodes live in a block store whose addresses serve as
 * item handles, and deletion sets a flag that refuses nested inserts and deletes until it is done.
 */
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ui/WindowRecord.h"

using ui::Find;
using ui::TreeNode;

namespace ui {
namespace {

// The low two style bits hold the combo box's kind; a drop-down list is the one kind without an
// edit field.
bool IsEditable(const WindowRecord& box) { return (box.style & 0x3) != CBS_DROPDOWNLIST; }

// Character by character, so that finding a sorted box's place allocates
// nothing.
bool LessNoCase(CStringView a, CStringView b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return platform::ToLower(x) < platform::ToLower(y);
    });
}

// An empty prefix matches every text, so a search for it stops at the first entry it tries.
bool StartsWithNoCase(CStringView text, CStringView prefix) {
    return text.size() >= prefix.size() && platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The handle is looked up by address and not dereferenced, so callers may pass null, a special
// value such as TVI_ROOT or the handle of a deleted item and get null back.
TreeNode* ValidNode(const WindowRecord* tree, HTREEITEM item) {
    return tree != nullptr ? tree->nodes.Find(item) : nullptr;
}

// Describes a node for a notification. A null node, as when nothing was selected before, gives a
// default item without a handle. The state is cut down to the bits the caller asks for.
TVITEM Report(const TreeNode* node, UINT stateMask) {
    TVITEM item;
    if (node == nullptr) return item;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = const_cast<TreeNode*>(node);
    item.stateMask = stateMask;
    item.state = node->state & stateMask;
    item.lParam = node->data;
    return item;
}

// What GetItem or SetItem is asked for: the fields that `mask` names.
TVITEM Request(HTREEITEM item, UINT mask) {
    TVITEM request;
    request.mask = mask;
    request.hItem = item;
    return request;
}

// The walk starts at the node itself, so a node counts as below itself; TreeDelete relies on this
// when the selected node is the one being deleted.
bool IsBelow(const TreeNode* node, const TreeNode* ancestor) {
    for (const TreeNode* n = node; n != nullptr; n = n->parent) {
        if (n == ancestor) return true;
    }
    return false;
}

void Unlink(WindowRecord& tree, TreeNode* node) {
    // The references stand for the ends of the sibling list, held by the parent or, for a root, by
    // the tree. A node without a neighbour on one side then updates that end instead of the
    // neighbour's link.
    TreeNode*& first = node->parent != nullptr ? node->parent->firstChild : tree.firstRoot;
    TreeNode*& last = node->parent != nullptr ? node->parent->lastChild : tree.lastRoot;
    (node->prev != nullptr ? node->prev->next : first) = node->next;
    (node->next != nullptr ? node->next->prev : last) = node->prev;
}

// Deletes a subtree, children before their parent, reporting each node
// while it is still whole.
void DeleteSubtree(HWND tree, TreeNode* top) {
    // The loop descends to the first leaf, deletes it and resumes at its parent. With A holding B
    // and C, the order is B, C, A. No recursion is used, so a deep tree does not use up the stack.
    TreeNode* node = top;
    for (;;) {
        while (node->firstChild != nullptr) node = node->firstChild;
        // Read now, because the node's links are wiped when its slot is given back.
        TreeNode* const parent = node->parent;
        // The selection is dropped before the report goes out, so a handler that asks for the
        // selected item does not get the dying one.
        if (tree->selected == node) tree->selected = nullptr;
        if (!node->reported) {
            // Set before the message is sent, so code running inside the handler already finds the
            // node marked.
            node->reported = true;
            NMTREEVIEW report;
            report.itemOld = Report(node, 0);
            report.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
            NotifyParent(tree, report.hdr, TVN_DELETEITEM);
            // A parent may destroy the tree from the report; its nodes are gone then.
            if (Find(tree) == nullptr) return;
        }
        Unlink(*tree, node);
        const bool done = node == top;
        tree->nodes.Delete(node);
        if (done) return;
        node = parent;
    }
}

// Reads an optional sign and decimal digits from the trimmed text; anything else, including a lone
// sign or no text, sets ok to false and returns 0. Since 0 is also a valid value, callers must
// look at ok.
int ParseSpinText(CStringView text, bool& ok) {
    const CStringView digits = platform::TrimmedView(text);
    size_t i = !digits.empty() && (digits[0] == u'-' || digits[0] == u'+') ? 1 : 0;
    ok = i < digits.size();
    int64_t value = 0;
    for (; ok && i < digits.size(); ++i) {
        // Checking the value before it is multiplied keeps it under about 2^32 * 10, far from
        // overflowing 64 bits, however many digits were typed.
        ok = digits[i] >= u'0' && digits[i] <= u'9' && value < (int64_t(1) << 32);
        value = value * 10 + (digits[i] - u'0');
    }
    // The sign is applied in 64 bits before the range check, so -2147483648 passes while
    // 2147483648 does not.
    if (!digits.empty() && digits[0] == u'-') value = -value;
    ok = ok && value >= INT32_MIN && value <= INT32_MAX;
    return ok ? int(value) : 0;
}

}  // namespace

// Hands out a slot from the free list, adding a block when the list is empty. Slots do not move
// afterwards, so a node's address can serve as its handle and the links between nodes stay valid
// while the store grows.
TreeNode* TreeNodes::New() {
    if (m_free == nullptr) {
        // Each block as large as all before it, so a tree of n nodes has
        // about log2(n) blocks to search.
        Block block;
        // The first blocks hold 64, 64, 128 and 256 nodes.
        block.count = std::max<size_t>(64, m_capacity);
        block.nodes = std::make_unique<TreeNode[]>(block.count);
        block.start = reinterpret_cast<uintptr_t>(block.nodes.get());
        // Pushing from the back leaves the lowest slot at the head, so a new block is used in
        // address order.
        for (size_t i = block.count; i-- > 0;) {
            block.nodes[i].next = m_free;
            m_free = &block.nodes[i];
        }
        m_capacity += block.count;
        // Find searches the blocks by binary search, so they are kept sorted by address. Moving a
        // Block moves just its owning pointer, not the nodes.
        const auto place = std::upper_bound(m_blocks.begin(), m_blocks.end(), block.start,
                                            [](uintptr_t start, const Block& b) { return start < b.start; });
        m_blocks.insert(place, std::move(block));
    }
    TreeNode* const node = std::exchange(m_free, m_free->next);
    // A free slot uses this field as the link to the next free one, so it must be cleared before
    // the node joins a sibling list.
    node->next = nullptr;
    node->live = true;
    ++m_live;
    return node;
}

// The node must already be unlinked, because its links are lost here and its next field becomes
// part of the free list.
void TreeNodes::Delete(TreeNode* node) {
    std::destroy_at(node);  // frees the label now, not when the slot is reused
    std::construct_at(node)->next = m_free;
    m_free = node;
    // When the last node goes, all blocks are released at once, and the free list that points into
    // them is reset with them. The node must not be touched after this.
    if (--m_live == 0) *this = TreeNodes();
}

TreeNode* TreeNodes::Find(const void* handle) const {
    const auto address = reinterpret_cast<uintptr_t>(handle);
    auto block = std::upper_bound(m_blocks.begin(), m_blocks.end(), address,
                                  [](uintptr_t a, const Block& b) { return a < b.start; });
    // The search found the first block that starts beyond the address, so the one before it is the
    // only block that can hold it.
    if (block == m_blocks.begin()) return nullptr;
    --block;
    const uintptr_t offset = address - block->start;
    // An address inside a block must also lie exactly at the start of a node. If a node took 100
    // bytes, offset 200 would be slot 2 and offset 250 would be refused.
    if (offset >= block->count * sizeof(TreeNode) || offset % sizeof(TreeNode) != 0) return nullptr;
    TreeNode* const node = &block->nodes[offset / sizeof(TreeNode)];
    return node->live ? node : nullptr;
}

// Index -1 clears the selection; any other index must already be valid, as it is not checked here.
// The text follows the selection in boxes with an edit field, and no command is sent to the
// parent.
void ComboSelect(HWND box, int index) {
    box->selection = index;
    if (IsEditable(*box)) box->text = index >= 0 ? box->entries[size_t(index)].text : CString();
    PeerChanged(box, kPeerSelection | kPeerText);
}

// Moves the selection to a node, or to nothing for null. Returns true without any message when it
// is already there, and false when the parent vetoed the change or destroyed the tree.
bool TreeSelect(HWND tree, TreeNode* node, UINT action) {
    TreeNode* const old = tree->selected;
    if (node == old) return true;
    NMTREEVIEW report;
    report.action = action;
    report.itemOld = Report(old, ~0u);
    report.itemNew = Report(node, ~0u);
    // Sent while the old selection still stands; a nonzero answer leaves the tree as it was.
    if (NotifyParent(tree, report.hdr, TVN_SELCHANGING) != 0 || Find(tree) == nullptr) return false;
    if (old != nullptr) old->state &= ~TVIS_SELECTED;
    tree->selected = node;
    if (node != nullptr) {
        node->state |= TVIS_SELECTED;
        // A selected node must not sit inside a closed branch, so its ancestors are opened. This
        // happens without the expanding notifications.
        for (TreeNode* p = node->parent; p != nullptr; p = p->parent) p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    }
    PeerChanged(tree, kPeerSelection);
    // Both reports are built again because the states have changed: the selected bit has moved
    // from the old node to the new one.
    report.itemOld = Report(old, ~0u);
    report.itemNew = Report(node, ~0u);
    NotifyParent(tree, report.hdr, TVN_SELCHANGED);
    return true;
}

// Opens or closes a branch. A node without children gives false, and one already in the wanted
// state gives true without a message. The parent is asked and told about the expansion just when
// byUser is set.
bool TreeExpand(HWND tree, TreeNode* node, UINT code, bool byUser) {
    if (ValidNode(tree, node) == nullptr || node->firstChild == nullptr) return false;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    // Collapse is 1, expand 2 and toggle 3, so this mask keeps the action and drops further flags;
    // an action of 0 is refused below.
    const UINT action = code & TVE_TOGGLE;
    const bool expand = action == TVE_TOGGLE ? !expanded : action == TVE_EXPAND;
    if (action == 0) return false;
    if (expand == expanded) return true;
    NMTREEVIEW report;
    report.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    report.itemNew = Report(node, TVIS_EXPANDED);
    if (byUser && (NotifyParent(tree, report.hdr, TVN_ITEMEXPANDING) != 0 || ValidNode(tree, node) == nullptr))
        return false;
    // Closing clears just the expanded bit, so the expanded-once bit still tells that the node was
    // open before.
    if (expand) node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else node->state &= ~TVIS_EXPANDED;
    PeerChanged(tree, kPeerSelection);
    // A selection hidden by the collapse moves up to the closed node. TreeSelect opens the
    // ancestors of its target but not the target, so the branch stays closed.
    if (!expand && tree->selected != nullptr && tree->selected != node && IsBelow(tree->selected, node)) {
        TreeSelect(tree, node, TVC_UNKNOWN);
    }
    if (byUser) {
        report.itemNew = Report(node, TVIS_EXPANDED);
        NotifyParent(tree, report.hdr, TVN_ITEMEXPANDED);
    }
    return true;
}

// Stores the link and, with an alignment style, splits the buddy's rectangle between the two
// windows. A null buddy ends the link and moves nothing.
void AttachBuddy(HWND spin, HWND buddy) {
    spin->buddy = buddy;
    if (buddy == nullptr || !(spin->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    // The arrows take the buddy's edge; the buddy narrows by their width.
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    RECT box = buddy->rect;
    RECT arrows = box;
    // With a buddy from 10 to 110 and arrows 16 wide, right alignment gives the buddy 10 to 94 and
    // the arrows 94 to 110.
    if (spin->style & UDS_ALIGNRIGHT) {
        arrows.left = box.right - width;
        box.right -= width;
    } else {
        arrows.right = box.left + width;
        box.left += width;
    }
    CWnd::FromHandle(buddy)->MoveWindow(box, false);
    CWnd::FromHandle(spin)->MoveWindow(arrows, false);
}

// The link is stored in the spin button alone, so the way back from the buddy is a search among
// its siblings. Spin buttons without the arrow-key style are passed over.
HWND SpinOfBuddy(HWND buddy) {
    if (buddy->parent == nullptr) return nullptr;
    for (HWND sibling : buddy->parent->children) {
        if (sibling->kind == WindowKind::UpDown && sibling->buddy == buddy && (sibling->style & UDS_ARROWKEYS))
            return sibling;
    }
    return nullptr;
}

// Moves the position by one user step and returns false when the parent refuses. A step that is
// held at the limit still notifies the parent and returns true.
bool SpinStep(HWND spin, int delta) {
    // The range may run backwards, with upper below lower, so the bounds are sorted before any
    // comparison.
    const int low = std::min(spin->lower, spin->upper);
    const int high = std::max(spin->lower, spin->upper);
    int current = spin->position;
    if ((spin->style & UDS_SETBUDDYINT) && Find(spin->buddy) != nullptr) {
        bool ok = false;
        const int typed = ParseSpinText(spin->buddy->text, ok);
        // A number typed into the buddy takes the place of the stored position, held to the range;
        // text that is no number leaves the stored position in use.
        if (ok) current = std::clamp(typed, low, high);
    }
    // In a backward range the up arrow still moves toward upper: with lower 10 and upper 0, a
    // delta of +1 becomes a step of -1.
    const int step = spin->upper >= spin->lower ? delta : -delta;
    // Added in 64 bits, so a step past the largest int can be recognised as out of range.
    int64_t next = int64_t(current) + step;
    // In a range of 0 to 10, one step up from 10 gives 11, which becomes 10, or 0 with the wrap
    // style.
    if (next < low || next > high) {
        if (!(spin->style & UDS_WRAP)) next = std::clamp<int64_t>(next, low, high);
        else next = next < low ? high : low;
    }
    NMUPDOWN report;
    report.iPos = current;
    report.iDelta = step;
    if (NotifyParent(spin, report.hdr, UDN_DELTAPOS) != 0 || Find(spin) == nullptr) return false;
    spin->position = int(next);
    PeerChanged(spin, kPeerContent);
    // The buddy is looked up again, since the parent's handler may have destroyed it.
    if ((spin->style & UDS_SETBUDDYINT) && Find(spin->buddy) != nullptr) {
        CWnd::FromHandle(spin->buddy)->SetWindowText(platform::ToString(next));
    }
    return true;
}

}  // namespace ui

// ---- Buttons and edits ------------------------------------------------------

int CButton::GetCheck() const { return Find(m_hWnd) ? m_hWnd->check : BST_UNCHECKED; }

void CButton::SetCheck(int check) {
    // An unchanged state returns early, which spares the back-end a needless update.
    if (Find(m_hWnd) == nullptr || m_hWnd->check == check) return;
    m_hWnd->check = check;
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
}

// Only the bits that hold the button's type are exchanged; the other style bits stay.
void CButton::SetButtonStyle(UINT style) { ModifyStyle(BS_TYPEMASK, style & BS_TYPEMASK); }

bool CEdit::SetReadOnly(bool readOnly) {
    if (Find(m_hWnd) == nullptr) return false;
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    return true;
}

// Both ends are held to the text, and a negative end means the end of the text, so (0, -1) selects
// all. An end before the start gives an empty selection: in a text of 5, (3, 1) becomes 3 to 3.
void CEdit::SetSel(int start, int end) {
    if (Find(m_hWnd) == nullptr) return;
    const int length = int(m_hWnd->text.size());
    m_hWnd->selStart = std::clamp(start, 0, length);
    m_hWnd->selEnd = end < 0 ? length : std::clamp(end, m_hWnd->selStart, length);
    ui::PeerChanged(m_hWnd, ui::kPeerSelection);
}

void CEdit::GetSel(int& start, int& end) const {
    start = Find(m_hWnd) ? m_hWnd->selStart : 0;
    end = Find(m_hWnd) ? m_hWnd->selEnd : 0;
}

// ---- Combo boxes --------------------------------------------------------------

int CComboBox::GetCount() const { return Find(m_hWnd) ? int(m_hWnd->entries.size()) : 0; }

// In a sorted box the new entry goes behind those that compare equal, so "b" added to "A", "B",
// "C" lands at index 2. The binary search needs entries that are already in order; InsertString
// does not itself sort.
int CComboBox::AddString(CStringView text) {
    if (Find(m_hWnd) == nullptr) return CB_ERR;
    auto& entries = m_hWnd->entries;
    if (!(m_hWnd->style & CBS_SORT)) return InsertString(-1, text);
    const auto place = std::upper_bound(entries.begin(), entries.end(), text, [](CStringView t, const auto& e) {
        return ui::LessNoCase(t, e.text);
    });
    return InsertString(int(place - entries.begin()), text);
}

// A negative index appends and one past the end is an error. Returns the index at which the entry
// was inserted.
int CComboBox::InsertString(int index, CStringView text) {
    if (Find(m_hWnd) == nullptr) return CB_ERR;
    auto& entries = m_hWnd->entries;
    if (index < 0) index = int(entries.size());
    if (index > int(entries.size())) return CB_ERR;
    entries.insert(entries.begin() + index, ui::ComboEntry{CString(text), 0, m_hWnd->itemHeight});
    // The same entry has to stay selected: with entry 2 selected, an insert at 2 makes it 3. No
    // selection, -1, is not affected.
    if (m_hWnd->selection >= index) ++m_hWnd->selection;
    if (m_hWnd->style & CBS_OWNERDRAWVARIABLE) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_COMBOBOX;
        measure.CtlID = UINT(m_hWnd->id);
        measure.itemID = UINT(index);
        // Filled with the box's own item height, so a parent that does not answer leaves that
        // height in force.
        measure.itemHeight = UINT(m_hWnd->itemHeight);
        ::SendMessage(m_hWnd->parent, WM_MEASUREITEM, WPARAM(m_hWnd->id), LPARAM(&measure));
        // The handler may have destroyed the box or removed entries, so both are checked before
        // the answer is stored.
        if (Find(m_hWnd) && index < int(m_hWnd->entries.size())) m_hWnd->entries[size_t(index)].height = int(measure.itemHeight);
    }
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
    return index;
}

int CComboBox::DeleteString(int index) {
    if (Find(m_hWnd) == nullptr || index < 0 || index >= int(m_hWnd->entries.size())) return CB_ERR;
    m_hWnd->entries.erase(m_hWnd->entries.begin() + index);
    // Deleting the selected entry leaves none selected, while a selection further down moves up
    // with its entry. The box's text is not changed here.
    if (m_hWnd->selection == index) m_hWnd->selection = -1;
    else if (m_hWnd->selection > index) --m_hWnd->selection;
    ui::PeerChanged(m_hWnd, ui::kPeerContent | ui::kPeerSelection);
    return int(m_hWnd->entries.size());
}

void CComboBox::ResetContent() {
    if (Find(m_hWnd) == nullptr) return;
    m_hWnd->entries.clear();
    m_hWnd->selection = -1;
    m_hWnd->text.clear();
    ui::PeerChanged(m_hWnd, ui::kPeerContent | ui::kPeerSelection | ui::kPeerText);
}

int CComboBox::GetCurSel() const { return Find(m_hWnd) ? m_hWnd->selection : CB_ERR; }

// Any negative index clears the selection. That returns CB_ERR although it worked, so the result
// alone does not tell clearing from failure.
int CComboBox::SetCurSel(int index) {
    if (Find(m_hWnd) == nullptr || index >= int(m_hWnd->entries.size())) return CB_ERR;
    ui::ComboSelect(m_hWnd, std::max(index, -1));
    return index < 0 ? CB_ERR : index;
}

CString CComboBox::GetLBText(int index) const {
    if (Find(m_hWnd) == nullptr || index < 0 || index >= int(m_hWnd->entries.size())) return {};
    return m_hWnd->entries[size_t(index)].text;
}

int CComboBox::GetLBTextLen(int index) const {
    if (Find(m_hWnd) == nullptr || index < 0 || index >= int(m_hWnd->entries.size())) return CB_ERR;
    return int(m_hWnd->entries[size_t(index)].text.size());
}

// A bad index gives 0, the same as an entry whose data was not set.
uintptr_t CComboBox::GetItemData(int index) const {
    if (Find(m_hWnd) == nullptr || index < 0 || index >= int(m_hWnd->entries.size())) return 0;
    return m_hWnd->entries[size_t(index)].data;
}

int CComboBox::SetItemData(int index, uintptr_t data) {
    if (Find(m_hWnd) == nullptr || index < 0 || index >= int(m_hWnd->entries.size())) return CB_ERR;
    m_hWnd->entries[size_t(index)].data = data;
    return 0;
}

namespace {
// Tries the entries after the given one and wraps around, so that entry itself comes last: with 4
// entries and after at 2, the order is 3, 0, 1, 2. A negative or too large start begins at 0.
template <typename Match>
int Search(HWND box, int after, Match match) {
    if (Find(box) == nullptr || box->entries.empty()) return CB_ERR;
    const int count = int(box->entries.size());
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if (match(box->entries[size_t(i)].text)) return i;
    }
    return CB_ERR;
}
}  // namespace

int CComboBox::FindString(int after, CStringView prefix) const {
    return Search(m_hWnd, after, [&](CStringView text) { return ui::StartsWithNoCase(text, prefix); });
}

int CComboBox::FindStringExact(int after, CStringView text) const {
    return Search(m_hWnd, after, [&](CStringView entry) { return platform::EqualsNoCase(entry, text); });
}

int CComboBox::SelectString(int after, CStringView prefix) {
    const int found = FindString(after, prefix);
    // Without a match the current selection and text stay as they are.
    if (found != CB_ERR) ui::ComboSelect(m_hWnd, found);
    return found;
}

// A negative index asks for the closed field. Entries have heights of their own just in the
// variable owner-drawn style; otherwise one height serves all.
int CComboBox::GetItemHeight(int index) const {
    if (Find(m_hWnd) == nullptr) return CB_ERR;
    if (index < 0) return m_hWnd->fieldHeight;
    if (!(m_hWnd->style & CBS_OWNERDRAWVARIABLE)) return m_hWnd->itemHeight;
    return index < int(m_hWnd->entries.size()) ? m_hWnd->entries[size_t(index)].height : CB_ERR;
}

int CComboBox::SetItemHeight(int index, UINT height) {
    if (Find(m_hWnd) == nullptr || height > 255) return CB_ERR;
    if (index < 0) {
        m_hWnd->fieldHeight = int(height);
        // The new field height is stored first, because the box's rectangle is worked out again
        // from the record.
        MoveWindow(ui::FittedComboRect(m_hWnd));
    } else if (!(m_hWnd->style & CBS_OWNERDRAWVARIABLE)) {
        // Without the variable style the index does not matter: the height becomes that of all
        // entries.
        m_hWnd->itemHeight = int(height);
    } else if (index < int(m_hWnd->entries.size())) {
        m_hWnd->entries[size_t(index)].height = int(height);
    } else {
        return CB_ERR;
    }
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
    return 0;
}

bool CComboBox::GetDroppedState() const { return Find(m_hWnd) && m_hWnd->dropped; }

void CComboBox::ShowDropDown(bool show) {
    // A repeated call ends here, so the parent does not get a second drop-down or close-up
    // command.
    if (Find(m_hWnd) == nullptr || m_hWnd->dropped == show) return;
    m_hWnd->dropped = show;
    ui::PeerChanged(m_hWnd, ui::kPeerSelection);
    ui::NotifyCommand(m_hWnd, show ? CBN_DROPDOWN : CBN_CLOSEUP);
}

// ---- Image lists --------------------------------------------------------------

bool CImageList::Create(int cx, int cy, UINT listFlags, int, int) {
    // A refused size leaves an existing list untouched; a valid one throws its images away and
    // starts empty.
    if (cx <= 0 || cy <= 0) return false;
    created = true;
    width = cx;
    height = cy;
    flags = listFlags;
    images.clear();
    return true;
}

void CImageList::DeleteImageList() {
    created = false;
    images.clear();
}

// An image must have exactly the list's size and a full set of pixels; otherwise nothing is added
// and -1 is returned.
int CImageList::Add(const IconImage& icon) {
    if (!created || icon.width != width || icon.height != height ||
        icon.pixels.size() != size_t(width) * size_t(height))
        return -1;
    images.push_back(icon);
    return int(images.size()) - 1;
}

bool CImageList::GetIconSize(int* cx, int* cy) const {
    *cx = width;
    *cy = height;
    // The size is written even when the list was deleted or not created, so the caller should go
    // by this result.
    return created;
}

// The pointer leads into the list's own storage and may dangle after the next Add, Create or
// DeleteImageList.
const IconImage* CImageList::GetImage(int index) const {
    return index >= 0 && index < int(images.size()) ? &images[size_t(index)] : nullptr;
}

// ---- Trees --------------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT& insert) {
    HWND const tree = Find(m_hWnd);
    // No insertion from a delete notification: a new child would appear in the very subtree that
    // DeleteSubtree is taking down.
    if (tree == nullptr || tree->deletingNodes) return nullptr;
    TreeNode* parent = nullptr;
    // Both TVI_ROOT and null mean a top-level node; any other parent must be a live node of this
    // tree.
    if (insert.hParent != TVI_ROOT && insert.hParent != nullptr) {
        parent = ui::ValidNode(tree, insert.hParent);
        if (parent == nullptr) return nullptr;
    }
    TreeNode*& first = parent != nullptr ? parent->firstChild : tree->firstRoot;
    TreeNode*& last = parent != nullptr ? parent->lastChild : tree->lastRoot;
    TreeNode* after = last;  // TVI_LAST, and a place that is no sibling
    if (insert.hInsertAfter == TVI_FIRST) {
        after = nullptr;
    } else if (TreeNode* sibling = ui::ValidNode(tree, insert.hInsertAfter); sibling && sibling->parent == parent) {
        after = sibling;
    }
    // The slot is taken after the checks, so a refused insert uses none. The references above stay
    // valid, since growing the store moves no node.
    TreeNode* const node = tree->nodes.New();
    node->parent = parent;
    node->prev = after;
    // The node's own links are set first, then its neighbours. Inserting after A in the list A, B
    // gives prev A and next B, and then both are pointed at the new node.
    node->next = after != nullptr ? after->next : first;
    (node->prev != nullptr ? node->prev->next : first) = node;
    (node->next != nullptr ? node->next->prev : last) = node;
    const TVITEM& item = insert.item;
    if (item.mask & TVIF_TEXT) node->text = item.text;
    if (item.mask & TVIF_IMAGE) node->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
    // The selected bit is left out because inserting does not change which node the tree holds as
    // selected.
    if (item.mask & TVIF_STATE) node->state = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_PARAM) node->data = item.lParam;
    ui::PeerChanged(tree, ui::kPeerContent);
    return node;
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, CStringView text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = mask;
    insert.item.text = CString(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = lParam;
    return InsertItem(insert);
}

// The mask names the text alone, so the zeros passed for the other fields are not read.
HTREEITEM CTreeCtrl::InsertItem(CStringView text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(CStringView text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent,
                      after);
}

// Deletes one subtree, or all nodes for TVI_ROOT. Returns false for an unknown item or while
// another deletion is running.
bool ui::TreeDelete(HWND window, HTREEITEM item) {
    HWND const tree = Find(window);
    if (tree == nullptr || tree->deletingNodes) return false;
    const bool all = item == TVI_ROOT;
    TreeNode* const node = all ? nullptr : ui::ValidNode(tree, item);
    if (!all && node == nullptr) return false;
    TreeNode* successor = nullptr;
    // Chosen before the links disappear: the next sibling, else the parent, else the previous
    // sibling, which is reached just for a root at the end of the list. It lies outside the
    // subtree, so it outlives the deletion.
    if (node != nullptr && tree->selected != nullptr && ui::IsBelow(tree->selected, node)) {
        successor = node->next != nullptr ? node->next : node->parent != nullptr ? node->parent : node->prev;
    }
    // Until this is cleared, handlers of the delete notifications can neither insert nor delete,
    // which keeps the successor and the loop's links valid.
    tree->deletingNodes = true;
    if (all) {
        while (Find(window) && tree->firstRoot != nullptr) ui::DeleteSubtree(tree, tree->firstRoot);
    } else {
        ui::DeleteSubtree(tree, node);
    }
    // A handler destroyed the window, so the record must not be touched; the nodes are gone all
    // the same.
    if (Find(window) == nullptr) return true;
    // Cleared before the new selection is announced, so handlers of that notification may change
    // the tree again.
    tree->deletingNodes = false;
    ui::PeerChanged(tree, ui::kPeerContent | ui::kPeerSelection);
    if (successor != nullptr) ui::TreeSelect(tree, successor, TVC_UNKNOWN);
    return true;
}

bool CTreeCtrl::DeleteItem(HTREEITEM item) { return ui::TreeDelete(m_hWnd, item); }

UINT CTreeCtrl::GetCount() const { return Find(m_hWnd) ? UINT(m_hWnd->nodes.size()) : 0; }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT relation) const {
    HWND const tree = Find(m_hWnd);
    if (tree == nullptr) return nullptr;
    // The first root and the selected node do not depend on the item, so these are answered before
    // its handle is checked.
    if (relation == TVGN_ROOT) return tree->firstRoot;
    if (relation == TVGN_CARET) return tree->selected;
    if (relation == TVGN_CHILD && (item == nullptr || item == TVI_ROOT)) return tree->firstRoot;
    const TreeNode* node = ui::ValidNode(tree, item);
    if (node == nullptr) return nullptr;
    switch (relation) {
        case TVGN_NEXT: return node->next;
        case TVGN_PREVIOUS: return node->prev;
        case TVGN_PARENT: return node->parent;
        case TVGN_CHILD: return node->firstChild;
        case TVGN_NEXTVISIBLE:
            // The next line down is the first child of an open node; otherwise it is the next
            // sibling of the node or of its nearest ancestor that has one. With A open over A1 and
            // A2, followed by B, A leads to A1 and A2 leads to B.
            if ((node->state & TVIS_EXPANDED) && node->firstChild != nullptr) return node->firstChild;
            for (; node != nullptr; node = node->parent) {
                if (node->next != nullptr) return node->next;
            }
            return nullptr;
        default: return nullptr;
    }
}

// Fills in the fields named by the mask and leaves the rest alone; on an unknown handle the whole
// item stays as the caller set it.
bool CTreeCtrl::GetItem(TVITEM* item) const {
    const TreeNode* node = ui::ValidNode(Find(m_hWnd), item->hItem);
    if (node == nullptr) return false;
    if (item->mask & TVIF_TEXT) item->text = node->text;
    if (item->mask & TVIF_IMAGE) item->iImage = node->image;
    if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
    if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
    if (item->mask & TVIF_PARAM) item->lParam = node->data;
    return true;
}

bool CTreeCtrl::SetItem(const TVITEM& item) {
    TreeNode* node = ui::ValidNode(Find(m_hWnd), item.hItem);
    if (node == nullptr) return false;
    if (item.mask & TVIF_TEXT) node->text = item.text;
    if (item.mask & TVIF_IMAGE) node->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
    // Bits outside the state mask keep their value: state 0110 with mask 0011 and new bits 0001
    // becomes 0101.
    if (item.mask & TVIF_STATE) node->state = (node->state & ~item.stateMask) | (item.state & item.stateMask);
    if (item.mask & TVIF_PARAM) node->data = item.lParam;
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
    return true;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    TVITEM query = ui::Request(item, TVIF_TEXT);
    return GetItem(&query) ? query.text : CString();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, CStringView text) {
    TVITEM change = ui::Request(item, TVIF_TEXT);
    change.text = CString(text);
    return SetItem(change);
}

// An unknown item gives 0, just as stored data of 0 does.
uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEM query = ui::Request(item, TVIF_PARAM);
    return GetItem(&query) ? uintptr_t(query.lParam) : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, uintptr_t data) {
    TVITEM change = ui::Request(item, TVIF_PARAM);
    change.lParam = LPARAM(data);
    return SetItem(change);
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEM query = ui::Request(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
    // On failure the caller's two variables are not written.
    if (!GetItem(&query)) return false;
    image = query.iImage;
    selectedImage = query.iSelectedImage;
    return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEM change = ui::Request(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
    change.iImage = image;
    change.iSelectedImage = selectedImage;
    return SetItem(change);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    TVITEM query = ui::Request(item, TVIF_STATE);
    query.stateMask = mask;
    return GetItem(&query) ? query.state : 0;
}

bool CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEM change = ui::Request(item, TVIF_STATE);
    change.state = state;
    change.stateMask = mask;
    return SetItem(change);
}

// Counts as a call by the program, so the parent is not asked about the expansion. A collapse that
// hides the selection still sends the selection notifications.
bool CTreeCtrl::Expand(HTREEITEM item, UINT code) { return ui::TreeExpand(Find(m_hWnd), item, code, false); }

bool CTreeCtrl::EnsureVisible(HTREEITEM item) {
    TreeNode* node = ui::ValidNode(Find(m_hWnd), item);
    if (node == nullptr) return false;
    // Opening the ancestors is enough to show the item; whether the item itself is open does not
    // change.
    for (TreeNode* p = node->parent; p != nullptr; p = p->parent) p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    ui::PeerChanged(m_hWnd, ui::kPeerSelection);
    return true;
}

bool CTreeCtrl::SelectItem(HTREEITEM item) {
    HWND const tree = Find(m_hWnd);
    // Null is allowed and clears the selection, while a handle that names no live node is refused.
    if (tree == nullptr || (item != nullptr && ui::ValidNode(tree, item) == nullptr)) return false;
    return ui::TreeSelect(tree, item, TVC_UNKNOWN);
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int type) {
    if (Find(m_hWnd) == nullptr || type != TVSIL_NORMAL) return nullptr;
    // Only the pointer is exchanged, so the list must stay alive while the tree uses it. The
    // previous one goes back to the caller.
    CImageList* const old = std::exchange(m_hWnd->imageList, list);
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
    return old;
}

CImageList* CTreeCtrl::GetImageList(int type) const {
    return Find(m_hWnd) && type == TVSIL_NORMAL ? m_hWnd->imageList : nullptr;
}

// ---- Spin buttons -------------------------------------------------------------

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (Find(m_hWnd) == nullptr) return;
    m_hWnd->lower = lower;
    m_hWnd->upper = upper;
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    lower = Find(m_hWnd) ? m_hWnd->lower : 0;
    upper = Find(m_hWnd) ? m_hWnd->upper : 0;
}

// Prefers the number typed into the buddy, but only when it can be read and lies in the range.
// With range 0 to 10, position 4 and the text "12", the result is 4 and the error is set, whereas
// SpinStep would go on from 10.
int CSpinButtonCtrl::GetPos32(bool* error) const {
    if (error != nullptr) *error = false;
    if (Find(m_hWnd) == nullptr) return 0;
    if (!(m_hWnd->style & UDS_SETBUDDYINT) || Find(m_hWnd->buddy) == nullptr) return m_hWnd->position;
    bool ok = false;
    const int typed = ui::ParseSpinText(m_hWnd->buddy->text, ok);
    const bool inRange = typed >= std::min(m_hWnd->lower, m_hWnd->upper) && typed <= std::max(m_hWnd->lower, m_hWnd->upper);
    // The range test alone is not enough, because unreadable text parses as 0, which may well lie
    // in the range.
    if (error != nullptr) *error = !(ok && inRange);
    return ok && inRange ? typed : m_hWnd->position;
}

int CSpinButtonCtrl::SetPos32(int position) {
    if (Find(m_hWnd) == nullptr) return 0;
    const int old = m_hWnd->position;
    // Held to the sorted bounds, so a backward range works as well; the buddy then shows the
    // corrected number.
    m_hWnd->position = std::clamp(position, std::min(m_hWnd->lower, m_hWnd->upper), std::max(m_hWnd->lower, m_hWnd->upper));
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
    if ((m_hWnd->style & UDS_SETBUDDYINT) && Find(m_hWnd->buddy) != nullptr) {
        FromHandle(m_hWnd->buddy)->SetWindowText(platform::ToString(m_hWnd->position));
    }
    // This is the earlier stored position, not a number typed into the buddy since.
    return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    if (Find(m_hWnd) == nullptr) return nullptr;
    // Fetched before AttachBuddy overwrites the link.
    CWnd* const old = FromHandle(m_hWnd->buddy);
    ui::AttachBuddy(m_hWnd, buddy != nullptr ? Find(buddy->m_hWnd) : nullptr);
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return Find(m_hWnd) ? FromHandle(m_hWnd->buddy) : nullptr; }

// ---- Tooltips -----------------------------------------------------------------

bool CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    return CWnd::CreateEx(0, u"tooltips_class32", u"", WS_POPUP | style, RECT{}, parent, 0);
}

bool CToolTipCtrl::AddTool(CWnd* window, CStringView text, const RECT* rect, UINT toolId) {
    if (Find(m_hWnd) == nullptr || window == nullptr || Find(window->m_hWnd) == nullptr) return false;
    // Without a rectangle the tool covers the window's whole client area, which HitTest measures
    // at the time, so it follows a resize.
    m_hWnd->tools.push_back(ui::Tool{window->m_hWnd, toolId, rect ? *rect : RECT{}, rect == nullptr, CString(text)});
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
    return true;
}

void CToolTipCtrl::DelTool(CWnd* window, UINT toolId) {
    if (Find(m_hWnd) == nullptr || window == nullptr) return;
    auto& tools = m_hWnd->tools;
    // A tool goes when both its window and its id match; if the same pair was added twice, both
    // are removed.
    tools.erase(std::remove_if(tools.begin(), tools.end(),
                               [&](const ui::Tool& t) { return t.window == window->m_hWnd && t.id == toolId; }),
                tools.end());
    ui::PeerChanged(m_hWnd, ui::kPeerContent);
}

int CToolTipCtrl::GetToolCount() const { return Find(m_hWnd) ? int(m_hWnd->tools.size()) : 0; }

void CToolTipCtrl::Activate(bool activate) {
    // Switching off makes HitTest fail, but the current tip stays until the next mouse move is
    // relayed.
    if (Find(m_hWnd) != nullptr) m_hWnd->toolsActive = activate;
}

void CToolTipCtrl::RelayEvent(const MSG* message) {
    if (Find(m_hWnd) == nullptr || message->message != WM_MOUSEMOVE) return;
    // Stays empty when no tool is hit, so moving off a tool clears the current tip.
    CString text;
    HitTest(FromHandle(message->hwnd), POINT{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)}, &text);
    m_hWnd->currentTip = text;
}

bool CToolTipCtrl::HitTest(const CWnd* window, POINT point, CString* text) const {
    if (Find(m_hWnd) == nullptr || window == nullptr || !m_hWnd->toolsActive) return false;
    // Tools are tried in the order they were added, so the earlier one wins where two overlap. The
    // text is written on a hit alone.
    for (const ui::Tool& tool : m_hWnd->tools) {
        if (tool.window != window->m_hWnd) continue;
        RECT area = tool.rect;
        if (tool.wholeClient) window->GetClientRect(&area);
        if (PtInRect(area, point)) {
            *text = tool.text;
            return true;
        }
    }
    return false;
}

CString CToolTipCtrl::GetCurrentText() const { return Find(m_hWnd) ? m_hWnd->currentTip : CString(); }
