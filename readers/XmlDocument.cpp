#include "readers/XmlDocument.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FileSystem.h"
#include "readers/CharScan.h"
#include "readers/ElementTree.h"

namespace {

enum class TagKind { Skip, Open, Closing, SelfClosing };

// Classifies the characters from a '<' to the next '>' when there is no other
// '<' between them (the normal case). `content` becomes a view into `tag`.
TagKind ClassifyPlainTag(CStringView tag, CStringView& content) {
    const size_t close = tag.size() - 1;  // the '>'
    size_t begin = 1;
    TagKind kind = TagKind::Open;
    if (tag[1] == u'!' || tag[1] == u'?') return TagKind::Skip;
    if (tag[1] == u'/') {
        kind = TagKind::Closing;
        begin = 2;
    }
    size_t end = close;
    if (close >= 2 && tag[close - 1] == u'/') {
        kind = TagKind::SelfClosing;
        if (end > begin) --end;  // the '/' was copied; in "</>" it was not
    }
    content = tag.substr(begin, end - begin);
    return kind;
}

// The same rules for any tag buffer, character by character: "<!" or "<?"
// skips the tag, "</" makes it closing, "/>" self-closing, and every other
// character except '<' and '>' is content. Used when a tag holds a second
// '<'; `content` then views `scratch`.
TagKind ClassifyTag(CStringView tag, CString& scratch, CStringView& content) {
    scratch.clear();
    TagKind kind = TagKind::Open;
    char16_t previous = 0;
    for (const char16_t c : tag) {
        if (previous == u'<' && (c == u'!' || c == u'?')) return TagKind::Skip;
        if (previous == u'<' && c == u'/') {
            kind = TagKind::Closing;
        } else if (previous == u'/' && c == u'>') {
            if (!scratch.empty()) scratch.pop_back();
            kind = TagKind::SelfClosing;
        } else if (c != u'<' && c != u'>') {
            scratch.push_back(c);
        }
        previous = c;
    }
    content = scratch;
    return kind;
}

using readers::ElementRecycler;
using readers::FindAny;

// One pass over the text. Between tags, characters collect as the text run,
// which becomes the cursor element's value at every '<'; a tag runs from '<'
// to the next '>'. Closing tags are not matched against the open element;
// they only move the cursor up, never above the root.
class XmlParser {
public:
    XmlParser(CXmlDocument& doc, ElementRecycler& recycler, std::pmr::memory_resource& store)
        : m_doc(doc), m_recycler(recycler), m_store(store) {}

    void Run(CStringView s) {
        const size_t n = s.size();
        // After a skipped tag (declaration, comment, CDATA) the characters up
        // to the next '<' or '>' are dropped: they are neither text nor part
        // of the next tag's name.
        enum class Mode { Text, Tag, AfterSkip } mode = Mode::Text;
        size_t tagStart = 0;
        size_t i = 0;
        while (i < n) {
            size_t j = FindAny<u'<', u'>'>(s.data(), i, n);
            if (mode == Mode::Tag) {
                bool plain = true;
                while (j < n && s[j] == u'<') {
                    // A '<' inside a tag stores the (empty) text run again.
                    plain = false;
                    m_doc.m_pCurrent->m_strValue.clear();
                    j = FindAny<u'<', u'>'>(s.data(), j + 1, n);
                }
                if (j == n) return;  // an unfinished tag is never stored
                const CStringView tag = s.substr(tagStart, j + 1 - tagStart);
                CStringView content;
                TagKind kind;
                if (plain) {
                    kind = ClassifyPlainTag(tag, content);
                } else {
                    kind = ClassifyTag(tag, m_scratch, content);
                    content = Keep(content);  // the tree views it
                }
                if (kind == TagKind::Skip) {
                    mode = Mode::AfterSkip;
                } else {
                    ApplyTag(kind, content);
                    mode = Mode::Text;
                }
            } else {
                const CStringView run = s.substr(i, j - i);
                if (j == n) return;  // text after the last tag is never stored
                if (s[j] == u'<') {
                    CStringView text = mode == Mode::Text ? run : CStringView();
                    if (!m_text.empty()) text = m_text.append(text);
                    const CStringView value = platform::TrimmedView(text);
                    CString& stored = m_doc.m_pCurrent->m_strValue;
                    if (!value.empty() || !stored.empty()) stored.assign(value);  // most runs are white space
                    m_text.clear();
                    tagStart = j;
                    mode = Mode::Tag;
                } else {
                    // A '>' outside a tag is a tag of its own with no content;
                    // the text run goes on after it.
                    if (mode == Mode::Text) m_text.append(run);
                    ApplyTag(TagKind::Open, {});
                    mode = Mode::Text;
                }
            }
            i = j + 1;
        }
    }

    // The root's attributes, gathered from every tag that reached it.
    void Finish() {
        if (!m_rootAttributes.empty()) m_doc.m_Root.m_Attributes = readers::StoreAttributes(m_rootAttributes, m_store);
    }

private:
    CStringView Keep(CStringView text) {
        if (text.empty()) return {};
        auto* copy = static_cast<char16_t*>(m_store.allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
        return {copy, size_t(std::copy(text.begin(), text.end(), copy) - copy)};
    }

    // An opening tag (which may also close) names the root or adds a child;
    // a closing tag moves up.
    void ApplyTag(TagKind kind, CStringView content) {
        if (kind != TagKind::Closing) {
            // Only a space ends the name: a tab or line break stays part of it.
            const size_t space = content.find(u' ');
            const CStringView name = content.substr(0, space);
            const CStringView attributes =
                space == CStringView::npos ? CStringView() : platform::TrimmedView(content.substr(space + 1));
            CXmlDocument& doc = m_doc;
            if (doc.m_Root.m_strName.empty()) {
                // The first named tag names the root. Tags without a name
                // before it reach the root too; their attributes add up.
                doc.m_Root.m_strName.assign(name);
                if (space != CStringView::npos) {
                    doc.m_Root.m_strAttributes = attributes;
                    readers::ForEachAttribute(attributes, [this](CStringView name, CStringView value) {
                        m_rootAttributes.emplace_back(name, value);
                    });
                }
            } else {
                CXmlElement* element = readers::AppendChild(*doc.m_pCurrent, m_recycler.Take());
                doc.m_pCurrent = element;
                element->m_strName.assign(name);
                element->m_strAttributes = attributes;
                element->m_Attributes = CXmlAttributes(attributes, m_store);
            }
        }
        CXmlElement*& cursor = m_doc.m_pCurrent;
        if (kind != TagKind::Open && cursor->m_pParent) cursor = cursor->m_pParent;
    }

    CXmlDocument& m_doc;
    ElementRecycler& m_recycler;
    std::pmr::memory_resource& m_store;
    CString m_text;     // a text run cut by a stray '>'
    CString m_scratch;  // the content of a tag that holds a second '<'
    std::vector<CXmlAttributes::Entry> m_rootAttributes;
};

}  // namespace

CXmlDocument::CXmlDocument() : m_pCurrent(&m_Root) {}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::Reset() {
    m_Root.Clear();
    m_attributeStore.release();
    m_Root.m_pParent = nullptr;
    m_Root.m_posChild = CXmlElement::npos;
    m_pCurrent = &m_Root;
}

std::optional<CString> CXmlDocument::ReadText(const CString& path, size_t maxBytes) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path, maxBytes);
    if (!bytes) return std::nullopt;
    const std::string_view text(*bytes);
    return platform::From8Bit(text.substr(0, text.find('\0')));
}

int CXmlDocument::Load(const CString& path, size_t maxBytes) {
    std::optional<CString> text = ReadText(path, maxBytes);
    if (!text) return 0;
    std::erase_if(*text, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
    return Parse(*text);
}

int CXmlDocument::Parse(CStringView text) {
    m_strText.assign(text);  // first: `text` may view the old tree
    ElementRecycler recycler(m_Root, m_elements);
    Reset();
    XmlParser parser(*this, recycler, m_attributeStore);
    parser.Run(m_strText);
    parser.Finish();
    return 1;
}

CXmlElement* CXmlDocument::GetFirstChild(CXmlElement* element) {
    if (!element) return nullptr;
    if (element->m_Children.empty()) {
        element->m_posChild = CXmlElement::npos;
        return nullptr;
    }
    element->m_posChild = element->m_Children.size() > 1 ? 1 : CXmlElement::npos;
    return element->m_Children.front().get();
}

CXmlElement* CXmlDocument::GetNextChild(CXmlElement* element) {
    if (!element || element->m_posChild == CXmlElement::npos) return nullptr;
    const size_t pos = element->m_posChild;
    if (pos >= element->m_Children.size()) {  // the list shrank under the cursor
        element->m_posChild = CXmlElement::npos;
        return nullptr;
    }
    element->m_posChild = pos + 1 < element->m_Children.size() ? pos + 1 : CXmlElement::npos;
    return element->m_Children[pos].get();
}
