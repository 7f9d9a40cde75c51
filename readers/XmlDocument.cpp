#include "readers/XmlDocument.h"

#include "platform/FileSystem.h"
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

// name="value" pairs. Only double quotes delimit a value; a value without an
// opening quote is empty and one without a closing quote runs to the end,
// and either ends the list. A later value of a name replaces an earlier one.
void ParseAttributes(CStringView text, CMapStringToString& attributes) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t equals = text.find(u'=', pos);
        if (equals == CStringView::npos) return;
        CString name = platform::Trim(text.substr(pos, equals - pos));
        const size_t open = text.find(u'"', equals + 1);
        if (open == CStringView::npos) {
            attributes.insert_or_assign(std::move(name), CString());
            return;
        }
        const size_t close = text.find(u'"', open + 1);
        const CStringView value =
            text.substr(open + 1, close == CStringView::npos ? CStringView::npos : close - open - 1);
        attributes.insert_or_assign(std::move(name), CString(value));
        if (close == CStringView::npos) return;
        pos = close + 1;
    }
}

}  // namespace

CXmlDocument::CXmlDocument() : m_pCurrent(&m_Root) {}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::Reset() {
    m_Root.Clear();
    m_Root.m_pParent = nullptr;
    m_Root.m_posChild = CXmlElement::npos;
    m_pCurrent = &m_Root;
}

std::optional<CString> CXmlDocument::ReadText(const CString& path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    const std::string_view text(*bytes);
    return platform::From8Bit(text.substr(0, text.find('\0')));
}

int CXmlDocument::Load(const CString& path) {
    std::optional<CString> text = ReadText(path);
    if (!text) return 0;
    std::erase_if(*text, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
    return Parse(*text);
}

void CXmlDocument::ApplyTag(bool opens, bool closes, CStringView content) {
    if (opens) {
        // The first named tag names the root; every later one is a new child.
        CXmlElement* element = &m_Root;
        if (!m_Root.m_strName.empty()) {
            element = readers::AppendChild(*m_pCurrent);
            m_pCurrent = element;
        }
        // Only a space ends the name: a tab or line break stays part of it.
        const size_t space = content.find(u' ');
        element->m_strName.assign(content.substr(0, space));
        if (space != CStringView::npos) {
            element->m_strAttributes = platform::Trim(content.substr(space + 1));
            ParseAttributes(element->m_strAttributes, element->m_Attributes);
        }
    }
    if (closes && m_pCurrent->m_pParent)
        m_pCurrent = m_pCurrent->m_pParent;
}

// One pass over the text. Between tags, characters collect in the text
// buffer, which becomes the cursor element's value at every '<'; a tag runs
// from '<' to the next '>'. Closing tags are not matched against the open
// element; they only move the cursor up, never above the root.
int CXmlDocument::Parse(CStringView text) {
    Reset();
    m_strText.assign(text);
    const CStringView s = m_strText;
    const size_t n = s.size();

    CString textBuffer;
    CString scratch;
    // After a skipped tag (declaration, comment, CDATA) the characters up to
    // the next '<' or '>' are dropped: they are neither text nor part of the
    // next tag's name.
    enum class Mode { Text, Tag, AfterSkip } mode = Mode::Text;
    size_t tagStart = 0;
    const auto startTag = [&](size_t at) {
        m_pCurrent->m_strValue = platform::Trim(textBuffer);
        textBuffer.clear();
        tagStart = at;
        mode = Mode::Tag;
    };

    size_t i = 0;
    while (i < n) {
        if (mode == Mode::Tag) {
            bool plain = true;
            size_t j = i;
            for (; j < n && s[j] != u'>'; ++j) {
                if (s[j] == u'<') {
                    // A '<' inside a tag stores the (empty) text buffer again.
                    plain = false;
                    m_pCurrent->m_strValue.clear();
                }
            }
            if (j == n) break;  // an unfinished tag is never stored
            const CStringView tag = s.substr(tagStart, j + 1 - tagStart);
            CStringView content;
            const TagKind kind =
                plain ? ClassifyPlainTag(tag, content) : ClassifyTag(tag, scratch, content);
            i = j + 1;
            if (kind == TagKind::Skip) {
                mode = Mode::AfterSkip;
            } else {
                ApplyTag(kind != TagKind::Closing, kind != TagKind::Open, content);
                mode = Mode::Text;
            }
            continue;
        }
        size_t j = i;
        while (j < n && s[j] != u'<' && s[j] != u'>') ++j;
        if (mode == Mode::Text) textBuffer.append(s.substr(i, j - i));
        if (j == n) break;  // text after the last tag is never stored
        if (s[j] == u'<') {
            startTag(j);
        } else {
            // A '>' outside a tag is a tag of its own with no content.
            ApplyTag(true, false, {});
            mode = Mode::Text;
        }
        i = j + 1;
    }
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
