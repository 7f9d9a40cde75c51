// One element of the tree that the XML and JSON readers build.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Collections.h"
#include "platform/Object.h"

class CXmlElement : public CObject {
public:
    CXmlElement() = default;
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    // Frees the whole subtree without recursing once per level, so a document
    // nested a million levels deep is destroyed safely.
    ~CXmlElement() override;

    // The raw value stored under exactly this attribute name, or empty.
    CString GetAttribute(CStringView name) const;
    // m_strValue with character references decoded.
    CString GetValue() const;

    // Deletes every child and empties name, attributes and value.
    void Clear();

    static constexpr size_t npos = static_cast<size_t>(-1);

    CString m_strName;
    CString m_strAttributes;
    std::vector<std::unique_ptr<CXmlElement>> m_Children;  // owned, in document order
    CMapStringToString m_Attributes;
    CXmlElement* m_pParent = nullptr;  // not owning; null for the root
    size_t m_posChild = npos;          // child iteration cursor; npos when exhausted
    CString m_strValue;

private:
    void DeleteChildren() noexcept;
};
