// Deep copy and destruction of the menu trees without recursion, so that a
// tree of any depth (a hostile project file may nest a million levels) can
// be copied and freed. T has a `children` vector of T and CopyFields(const T&).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace menutree {

// How many times a menu item of this module has been destroyed, copied or
// assigned. While it stays the same, every item still lives where it was,
// so positions held between two calls name live lists (core/LinkTable.cpp).
inline uint64_t itemChanges = 0;

// Empties `children`, which keeps its storage, freeing the subtrees from the
// last leaf back. Lists move onto a stack whole and each entry is destroyed
// where it lives once its own list is empty, so no entry is moved and none
// recurses.
template <class T>
void DestroyChildren(std::vector<T>& children) {
    std::vector<std::vector<T>> pending;
    for (;;) {
        std::vector<T>& list = pending.empty() ? children : pending.back();
        if (list.empty()) {
            if (pending.empty()) return;
            pending.pop_back();
        } else if (T& last = list.back(); !last.children.empty()) {
            std::vector<T> grandchildren = std::move(last.children);  // leaves them empty
            // The grandchildren take the place of a list they end, so a chain
            // of only children keeps one list on the stack.
            if (list.size() == 1 && !pending.empty()) pending.pop_back();
            pending.push_back(std::move(grandchildren));  // `list` and `last` are not used after this
        } else {
            list.pop_back();
        }
    }
}

// Makes `target` an equal tree that shares nothing with `source`. The two
// must not overlap; assignment copies into a fresh tree first for that.
template <class T>
void DeepCopy(const T& source, T& target) {
    DestroyChildren(target.children);
    std::vector<std::pair<const T*, T*>> pending{{&source, &target}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        to->CopyFields(*from);
        // Size the list first so the pointers taken below stay valid.
        to->children.resize(from->children.size());
        for (size_t i = 0; i < from->children.size(); ++i)
            pending.emplace_back(&from->children[i], &to->children[i]);
    }
}

}  // namespace menutree
