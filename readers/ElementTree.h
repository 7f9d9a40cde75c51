// Building blocks the readers share while they grow an element tree.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

#include "readers/XmlElement.h"

namespace readers {

// Appends `child` (a new, empty element unless one is given) to the end of
// `parent`'s children.
inline CXmlElement* AppendChild(CXmlElement& parent,
                                std::unique_ptr<CXmlElement> child = std::make_unique<CXmlElement>()) {
    child->m_pParent = &parent;
    return parent.m_Children.emplace_back(std::move(child)).get();
}

// Calls `pair(name, value)` for the name="value" pairs of raw attribute
// text, in order. Only double quotes delimit a value; a value without an
// opening quote is empty and one without a closing quote runs to the end,
// and either ends the list.
template <class Pair>
void ForEachAttribute(CStringView text, Pair pair) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t equals = text.find(u'=', pos);
        if (equals == CStringView::npos) return;
        const CStringView name = platform::TrimmedView(text.substr(pos, equals - pos));
        const size_t open = text.find(u'"', equals + 1);
        if (open == CStringView::npos) {
            pair(name, CStringView());
            return;
        }
        const size_t close = text.find(u'"', open + 1);
        pair(name, text.substr(open + 1, close == CStringView::npos ? CStringView::npos : close - open - 1));
        if (close == CStringView::npos) return;
        pos = close + 1;
    }
}

// The attributes in name order, a later value of a name replacing an earlier
// one, copied to `store`. `list` is left in disorder.
CXmlAttributes StoreAttributes(std::vector<CXmlAttributes::Entry>& list, std::pmr::memory_resource& store);

// Hands the elements of the tree that a parse replaces, in document order,
// to the new tree, so that their strings and child lists keep their storage:
// the host sends the same site structure again and again. The old tree is
// walked as the new one grows (each element is touched once, just before it
// is refilled), with an explicit stack instead of recursion. What the new
// tree does not take is freed with the recycler; new elements come from the
// document's pool.
class ElementRecycler {
public:
    ElementRecycler(CXmlElement& root, ElementPool& pool) : m_pool(pool) {
        if (!root.m_Children.empty()) m_stack.push_back({std::move(root.m_Children)});
        root.m_Children.clear();
    }

    // An empty element: no name, attributes, value or children.
    std::unique_ptr<CXmlElement> Take() {
        while (!m_stack.empty()) {
            Level& level = m_stack.back();
            if (level.next == level.elements.size()) {
                level.elements.clear();
                m_spareLists.push_back(std::move(level.elements));
                m_stack.pop_back();
                continue;
            }
            std::unique_ptr<CXmlElement> element = std::move(level.elements[level.next++]);
            if (!element->m_Children.empty()) {
                // The old children wait on the stack; the element gets a list
                // that an earlier level left behind.
                Level below{std::move(element->m_Children)};
                element->m_Children.clear();
                if (!m_spareLists.empty()) {
                    element->m_Children.swap(m_spareLists.back());
                    m_spareLists.pop_back();
                }
                m_stack.push_back(std::move(below));
            }
            element->m_strName.clear();
            element->m_strAttributes = {};
            element->m_Attributes = {};
            element->m_strValue.clear();
            element->m_posChild = CXmlElement::npos;
            return element;
        }
        return m_pool.New();
    }

private:
    using List = decltype(CXmlElement::m_Children);
    struct Level {
        List elements;
        size_t next = 0;
    };
    ElementPool& m_pool;
    std::vector<Level> m_stack;
    std::vector<List> m_spareLists;
};

}  // namespace readers
