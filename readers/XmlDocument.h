// A small, forgiving reader of markup (and of JSON, into the same tree).
// The document owns its root by value and every element owns its children.
// The elements a parse makes live in the document's storage, and their
// attribute text and attributes view its text: they are read, never taken
// out of the tree, and they go when it is parsed again or destroyed.
#pragma once

#include <memory_resource>
#include <optional>

#include "readers/XmlElement.h"

class CXmlDocument {
    // Declared first, so that the tree goes before its storage.
    readers::ElementPool m_elements;
    // The tree's attribute entries, and the content of the rare tag that
    // is not a plain slice of the text; emptied by every reset.
    std::pmr::monotonic_buffer_resource m_attributeStore;

public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    virtual ~CXmlDocument();

    // Reads the file and parses it: 1 when it was read, 0 when it could not
    // be opened or read, is no regular file or holds more than `maxBytes`
    // (the tree then stays as it was).
    int Load(const CString& path, size_t maxBytes);
    // Replaces the tree by the tree of the text. Always 1.
    int Parse(CStringView text);

    // JSON: 0 when read, -2 when malformed or unreadable (as for Load), -3
    // when an object or array is not closed. After an error the tree is empty.
    int LoadJson(const CString& path, size_t maxBytes);
    int ParseJson(CStringView text);

    // Child iteration; the cursor lives in `element`.
    CXmlElement* GetFirstChild(CXmlElement* element);
    CXmlElement* GetNextChild(CXmlElement* element);

    CString m_strText;  // the parsed text, which the tree's attributes view
    CXmlElement m_Root;
    CXmlElement* m_pCurrent;  // parse cursor, not owning

private:
    void Reset();
    // The file's 8-bit text up to its first zero byte, as UTF-16.
    static std::optional<CString> ReadText(const CString& path, size_t maxBytes);
};
