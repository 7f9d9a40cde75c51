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

}  // namespace readers
