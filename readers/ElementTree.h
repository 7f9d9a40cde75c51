// Building blocks the readers share while they grow an element tree.
#pragma once

#include <memory>

#include "readers/XmlElement.h"

namespace readers {

// Appends `child` (a new, empty element unless one is given) to the end of
// `parent`'s children.
inline CXmlElement* AppendChild(CXmlElement& parent,
                                std::unique_ptr<CXmlElement> child = std::make_unique<CXmlElement>()) {
    child->m_pParent = &parent;
    return parent.m_Children.emplace_back(std::move(child)).get();
}

}  // namespace readers
