/*
 * Gives elements their storage, their teardown and their read access. ElementPool::New cuts an
 * element from a block and the element remembers its pool, so its operator delete can hand the
 * slot back; child list arrays go the same way through AllocateList and FreeList. Parsed
 * attributes stay raw text until they are walked, when SplitText has StoreAttributes sort them
 * into entries; Find works on either form. The pool, and the store behind the attributes, must
 * outlive the elements that use them.
 */
#include "readers/XmlElement.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/String.h"
#include "readers/ElementTree.h"

namespace {

struct NamedReference {
    CStringView name;  // without the '&', with the ';'
    char16_t character;
};

// Matched without regard to case. No entry is the start of another, so their order does not decide
// a match.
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
    // Wraps at 65536: "65601" gives 65, and "-1" gives 65535.
    uint16_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = uint16_t(value * 10u + unsigned(text[i] - u'0'));
    if (i == digits) return false;
    out = char16_t(negative ? uint16_t(0u - value) : value);
    return true;
}

}  // namespace

std::unique_ptr<CXmlElement> readers::ElementPool::New() {
    Slot* slot = m_pFree;
    if (slot) {
        m_pFree = slot->next;
    } else {
        if (m_pNext == m_pEnd) {
            constexpr size_t kFirstBlock = 64, kLargestBlock = 8192;
            // Blocks hold 64, 128, 256 slots and so on; the shift stops at 7, since 64 << 7 is
            // already 8192.
            const size_t count = std::min(kLargestBlock, kFirstBlock << std::min<size_t>(m_blocks.size(), 7));
            m_pNext = m_blocks.emplace_back(std::make_unique_for_overwrite<Slot[]>(count)).get();
            m_pEnd = m_pNext + count;
        }
        slot = m_pNext++;
    }
    return std::unique_ptr<CXmlElement>(new (slot->bytes) CXmlElement(this));
}

void readers::ElementPool::Free(CXmlElement* element) noexcept {
    // The destructor must have run by now, because the link overwrites the element's bytes. The
    // slot freed last is the first one New reuses.
    Slot* slot = new (static_cast<void*>(element)) Slot;
    slot->next = m_pFree;
    m_pFree = slot;
}

void* readers::AllocateList(ElementPool* pool, size_t bytes) {
    if (!pool || bytes > ElementPool::kLargestList) return ::operator new(bytes);
    // For 24 bytes, 23 | 7 is 23, which is 5 bits wide, so k is 2 and the array gets 32 bytes;
    // 4096 bytes give k = 9, the last class. `bytes` must not be 0, or the subtraction wraps.
    const size_t k = size_t(std::bit_width((bytes - 1) | 7)) - 3;  // 8 << k bytes hold `bytes`
    if (ElementPool::FreeListEntry* list = pool->m_freeLists[k]) {
        pool->m_freeLists[k] = list->next;
        return list;
    }
    const size_t size = size_t(8) << k;
    // The rest of the old block, too small for this list, stays unused until the pool goes.
    if (size_t(pool->m_pListEnd - pool->m_pListNext) < size) {
        pool->m_pListNext =
            pool->m_listBlocks.emplace_back(std::make_unique_for_overwrite<std::byte[]>(ElementPool::kListBlock)).get();
        pool->m_pListEnd = pool->m_pListNext + ElementPool::kListBlock;
    }
    void* list = pool->m_pListNext;
    pool->m_pListNext += size;
    return list;
}

void readers::FreeList(ElementPool* pool, void* list, size_t bytes) noexcept {
    if (!pool || bytes > ElementPool::kLargestList) {
        ::operator delete(list, bytes);
        return;
    }
    // Must arrive at the class AllocateList chose, so `bytes` has to be the size asked for then.
    const size_t k = size_t(std::bit_width((bytes - 1) | 7)) - 3;
    pool->m_freeLists[k] = new (list) ElementPool::FreeListEntry{pool->m_freeLists[k]};
}

CXmlElement::~CXmlElement() { DeleteChildren(); }

void CXmlElement::operator delete(CXmlElement* element, std::destroying_delete_t) {
    // Read first: the member is gone once the destructor has run.
    readers::ElementPool* pool = element->m_pPool;
    element->~CXmlElement();
    if (pool) {
        pool->Free(element);
    } else {
        ::operator delete(element, sizeof(CXmlElement));
    }
}

// Sorts `list` in place and keeps the last entry of each name, so b=1, a=2, b=3 is stored as a=2,
// b=3. The caller's list is only scratch afterwards.
CXmlAttributes readers::StoreAttributes(std::vector<CXmlAttributes::Entry>& list, std::pmr::memory_resource& store) {
    using Entry = CXmlAttributes::Entry;
    const auto byName = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    if (list.size() <= 16) {
        // Insertion sort: stable_sort would take a buffer from the heap for
        // every element.
        for (size_t i = 1; i < list.size(); ++i)
            for (size_t j = i; j > 0 && byName(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
    } else {
        std::stable_sort(list.begin(), list.end(), byName);
    }
    size_t kept = 0;
    // Equal names kept their order in the sort, so the last of a run is the one given last. `kept`
    // never passes `i`, so no unread entry is overwritten.
    for (size_t i = 0; i < list.size(); ++i)
        if (i + 1 == list.size() || list[i + 1].first != list[i].first) list[kept++] = list[i];
    if (kept == 0) return {};
    auto* entries = static_cast<Entry*>(store.allocate(kept * sizeof(Entry), alignof(Entry)));
    std::uninitialized_copy_n(list.begin(), kept, entries);
    return {entries, kept};
}

void CXmlAttributes::SplitText() const {
    std::vector<Entry> list;
    readers::ForEachAttribute(m_text, [&](CStringView name, CStringView value) { list.emplace_back(name, value); });
    const CXmlAttributes split = readers::StoreAttributes(list, *m_pStore);
    m_pFirst = split.m_pFirst;
    m_nCount = split.m_nCount;
    // Cleared last: if storing throws, the text still counts as unsplit and the next walk tries
    // again.
    m_pStore = nullptr;
}

std::optional<CXmlText> CXmlAttributes::Find(CStringView name) const {
    if (!m_pStore) {
        const Entry* it = std::lower_bound(m_pFirst, m_pFirst + m_nCount, name,
                                           [](const Entry& e, CStringView n) { return e.first < n; });
        if (it != m_pFirst + m_nCount && it->first == name) return it->second;
        return std::nullopt;
    }
    std::optional<CXmlText> found;  // the last pair of the name wins
    readers::ForEachAttribute(m_text, [&](CStringView n, CStringView value) {
        if (n == name) found = value;
    });
    return found;
}

// Post-order walk that deletes leaves one at a time. The way back up is
// recorded in m_pParent as the walk descends, so no stack is needed and a
// hand-built tree with unset parents is freed just as well.
void CXmlElement::DeleteChildren() noexcept {
    CXmlElement* node = this;
    for (;;) {
        if (!node->m_Children.empty()) {
            // The last child goes first, so that pop_back below removes exactly the one just
            // emptied.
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
    const std::optional<CXmlText> value = m_Attributes.Find(name);
    return value ? CString(*value) : CString();
}

CString CXmlElement::GetValue() const {
    const CStringView text = m_strValue;
    CString out;
    // A reference yields at most one character, so the result is never longer than the text.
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
                // Stops on the ';', which the loop's ++i then passes. The decoded character is not
                // looked at again: "&amp;lt;" gives "&lt;".
                i += ref.name.size();
                named = true;
                break;
            }
        }
        if (!named) out.push_back(u'&');
    }
    return out;
}

// Drops the attribute views along with the children, so CXmlDocument::Reset can release the
// attribute store right after.
void CXmlElement::Clear() {
    DeleteChildren();
    m_strName.clear();
    m_strAttributes = {};
    m_Attributes = {};
    m_strValue.clear();
}
