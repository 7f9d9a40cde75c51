#include "readers/XmlElement.h"

#include <cstdint>

#include "platform/String.h"

namespace {

struct NamedReference {
    CStringView name;  // without the '&', with the ';'
    char16_t character;
};

constexpr NamedReference kNamedReferences[] = {
    {u"amp;", u'&'},  {u"lt;", u'<'},   {u"gt;", u'>'},
    {u"quot;", u'"'}, {u"apos;", u'\''}, {u"nbsp;", u' '},
};

// A numeric reference's number as "%lu" reads it: leading white space, an
// optional sign (a minus negates modulo the word size), then decimal digits.
// Only the low 16 bits are kept, so the digits are summed modulo 2^16.
bool ReadReferenceNumber(CStringView text, char16_t& out) {
    size_t i = 0;
    while (i < text.size() && platform::IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const size_t digits = i;
    uint16_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = uint16_t(value * 10u + unsigned(text[i] - u'0'));
    if (i == digits) return false;
    out = char16_t(negative ? uint16_t(0u - value) : value);
    return true;
}

}  // namespace

CXmlElement::~CXmlElement() { DeleteChildren(); }

// Post-order walk that deletes leaves one at a time. The way back up is
// recorded in m_pParent as the walk descends, so no stack is needed and a
// hand-built tree with unset parents is freed just as well.
void CXmlElement::DeleteChildren() noexcept {
    CXmlElement* node = this;
    for (;;) {
        if (!node->m_Children.empty()) {
            CXmlElement* child = node->m_Children.back().get();
            child->m_pParent = node;
            node = child;
            continue;
        }
        if (node == this) break;
        node = node->m_pParent;
        node->m_Children.pop_back();  // a leaf now: its destructor does not descend
    }
    m_posChild = npos;
}

CString CXmlElement::GetAttribute(CStringView name) const {
    const auto it = m_Attributes.find(CString(name));
    return it == m_Attributes.end() ? CString() : it->second;
}

CString CXmlElement::GetValue() const {
    const CStringView text = m_strValue;
    CString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 == text.size()) break;  // a trailing '&' is dropped
        const CStringView rest = text.substr(i + 1);
        if (rest[0] == u'#') {
            char16_t c;
            if (ReadReferenceNumber(rest.substr(1), c)) out.push_back(c);
            // The reference runs to the next ';', or to the end of the text.
            const size_t semicolon = text.find(u';', i);
            if (semicolon == CStringView::npos) break;
            i = semicolon;
            continue;
        }
        bool named = false;
        for (const NamedReference& ref : kNamedReferences) {
            if (rest.size() >= ref.name.size() &&
                platform::EqualsNoCase(rest.substr(0, ref.name.size()), ref.name)) {
                out.push_back(ref.character);
                i += ref.name.size();
                named = true;
                break;
            }
        }
        if (!named) out.push_back(u'&');
    }
    return out;
}

void CXmlElement::Clear() {
    DeleteChildren();
    m_strName.clear();
    m_strAttributes.clear();
    m_Attributes.clear();
    m_strValue.clear();
}
