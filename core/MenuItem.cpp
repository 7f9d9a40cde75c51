/*
 * Copies, assigns and frees both kinds of menu record together with their subtrees. Copy
 * assignment goes through the copy constructor and then move assignment, and menutree does the
 * tree walks without recursion. CMenuItem also counts its changes in itemChanges, so that held
 * link positions can be told stale.
 */
#include "core/MenuItem.h"

#include "core/Fields.h"
#include "core/MenuTree.h"

namespace {

// Copy and move for both record classes: copy assignment builds the new tree
// aside first, so assigning an item from inside its own subtree is safe.
template <class T>
T& AssignCopy(T& self, const T& other) {
    if (&self != &other) {
        T copy(other);
        self = std::move(copy);
    }
    return self;
}

template <class T>
T& AssignMove(T& self, T&& other) {
    if (&self != &other) {
        // The old subtree goes first, so `other` must not lie inside it; AssignCopy passes a
        // separate copy.
        menutree::DestroyChildren(self.children);
        self.CopyFields(other);
        self.children = std::move(other.children);
    }
    return self;
}

}  // namespace

CMenuItem::CMenuItem(const CMenuItem& other) : CObject() {
    ++menutree::itemChanges;
    menutree::DeepCopy(other, *this);
}
CMenuItem& CMenuItem::operator=(const CMenuItem& other) { return AssignCopy(*this, other); }
CMenuItem& CMenuItem::operator=(CMenuItem&& other) noexcept {
    ++menutree::itemChanges;
    return AssignMove(*this, std::move(other));
}
CMenuItem::~CMenuItem() {
    ++menutree::itemChanges;
    // Each entry freed here has an empty list by then, so its own destructor's call returns at
    // once.
    menutree::DestroyChildren(children);
}

void CMenuItem::CopyFields(const CMenuItem& other) { ForEachItemField(CopyValue, *this, other); }

CMenuBarItem::CMenuBarItem(const CMenuBarItem& other) : CObject() {
    menutree::DeepCopy(other, *this);
}
CMenuBarItem& CMenuBarItem::operator=(const CMenuBarItem& other) {
    return AssignCopy(*this, other);
}
CMenuBarItem& CMenuBarItem::operator=(CMenuBarItem&& other) noexcept {
    return AssignMove(*this, std::move(other));
}
CMenuBarItem::~CMenuBarItem() { menutree::DestroyChildren(children); }

void CMenuBarItem::CopyFields(const CMenuBarItem& other) { ForEachItemText(CopyValue, *this, other); }
