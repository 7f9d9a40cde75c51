// Building blocks the readers share while they grow an element tree.
#pragma once

#include <memory>

#include "readers/XmlElement.h"

namespace readers {

// Appends a new, empty element to the end of `parent`'s children.
inline CXmlElement* AppendChild(CXmlElement& parent) {
    CXmlElement* child = parent.m_Children.emplace_back(std::make_unique<CXmlElement>()).get();
    child->m_pParent = &parent;
    return child;
}

}  // namespace readers
