// One element of the tree that the XML and JSON readers build.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/String.h"

namespace readers {

class ElementPool;
// A child list's array from the pool, or from the heap when it is null.
void* AllocateList(ElementPool* pool, size_t bytes);
void FreeList(ElementPool* pool, void* list, size_t bytes) noexcept;

// Takes the arrays of the child lists of the elements a parse makes from
// their document's pool: a parse grows thousands of short lists. It moves
// along with the list.
template <class T>
class ListAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ListAllocator() = default;
    explicit ListAllocator(ElementPool* pool) : m_pPool(pool) {}
    template <class U>
    ListAllocator(const ListAllocator<U>& other) : m_pPool(other.m_pPool) {}

    T* allocate(size_t n) { return static_cast<T*>(AllocateList(m_pPool, n * sizeof(T))); }
    void deallocate(T* list, size_t n) noexcept { FreeList(m_pPool, list, n * sizeof(T)); }
    bool operator==(const ListAllocator&) const = default;

private:
    template <class U>
    friend class ListAllocator;
    ElementPool* m_pPool = nullptr;
};

}  // namespace readers

// Text an element holds as a view of its document's text (the raw attribute
// text, an attribute's name or value): valid until the document parses again
// or dies.
// It reads as a string: it compares, converts to CStringView and joins with
// strings.
class CXmlText : public CStringView {
public:
    using CStringView::CStringView;
    constexpr CXmlText(CStringView text) : CStringView(text) {}
};

inline CString operator+(CString left, CXmlText right) { return left.append(right); }
inline CString operator+(const char16_t* left, CXmlText right) { return CString(left).append(right); }
inline CString operator+(CXmlText left, CStringView right) { return CString(left).append(right); }
inline CString operator+(CXmlText left, const char16_t* right) { return CString(left).append(right); }

// An element's attributes: each name once, with the raw value it was given
// last, in name order (names compared case-sensitively). The parser leaves
// them as the raw attribute text and they are split when first walked: most
// elements are only asked for a value or two, which GetAttribute finds in
// the text. The entries belong to the element's document.
class CXmlAttributes {
public:
    using Entry = std::pair<CXmlText, CXmlText>;

    CXmlAttributes() = default;
    // Entries already in name order, one per name.
    CXmlAttributes(const Entry* first, size_t count) : m_pFirst(first), m_nCount(count) {}
    // Raw attribute text, split into entries kept in `store` when first walked.
    CXmlAttributes(CXmlText text, std::pmr::memory_resource& store) : m_text(text), m_pStore(&store) {}

    const Entry* begin() const { return Split(), m_pFirst; }
    const Entry* end() const { return Split(), m_pFirst + m_nCount; }
    size_t size() const { return Split(), m_nCount; }
    bool empty() const { return size() == 0; }
    // The value of exactly this name, or none.
    std::optional<CXmlText> Find(CStringView name) const;

private:
    // Splitting changes no value that can be seen: the readers' trees are
    // walked on one thread.
    void Split() const {
        if (m_pStore) SplitText();
    }
    void SplitText() const;

    mutable const Entry* m_pFirst = nullptr;
    mutable size_t m_nCount = 0;
    CXmlText m_text;                                     // while not split
    mutable std::pmr::memory_resource* m_pStore = nullptr;  // null once split
};

class CXmlElement : public CObject {
public:
    using ChildList = std::vector<std::unique_ptr<CXmlElement>, readers::ListAllocator<std::unique_ptr<CXmlElement>>>;

    CXmlElement() = default;
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    // Frees the whole subtree without recursing once per level, so a document
    // nested a million levels deep is destroyed safely.
    ~CXmlElement() override;
    // An element the parser made goes back to its document's pool, any other
    // to the heap.
    static void operator delete(CXmlElement* element, std::destroying_delete_t);

    // The raw value stored under exactly this attribute name, or empty.
    CString GetAttribute(CStringView name) const;
    // m_strValue with character references decoded.
    CString GetValue() const;

    // Deletes every child and empties name, attributes and value.
    void Clear();

    static constexpr size_t npos = static_cast<size_t>(-1);

    CString m_strName;
    CXmlText m_strAttributes;
    ChildList m_Children;  // owned, in document order
    CXmlAttributes m_Attributes;
    CXmlElement* m_pParent = nullptr;  // not owning; null for the root
    size_t m_posChild = npos;          // child iteration cursor; npos when exhausted
    CString m_strValue;

private:
    friend class readers::ElementPool;
    explicit CXmlElement(readers::ElementPool* pool) : m_Children(ChildList::allocator_type(pool)), m_pPool(pool) {}
    void DeleteChildren() noexcept;

    readers::ElementPool* m_pPool = nullptr;  // where the element's storage came from; null for the heap
};

namespace readers {

// Storage for the elements of one document and their child lists: element
// slots cut from blocks that grow geometrically, so a parse allocates a few
// blocks instead of one element at a time, and lists of 2^k entries cut from
// blocks of their own. A freed slot or list is kept for the next one of its
// size; the blocks go with the pool, which must outlive every element it made.
class ElementPool {
public:
    ElementPool() = default;
    ElementPool(const ElementPool&) = delete;
    ElementPool& operator=(const ElementPool&) = delete;

    std::unique_ptr<CXmlElement> New();
    void Free(CXmlElement* element) noexcept;

private:
    friend void* AllocateList(ElementPool* pool, size_t bytes);
    friend void FreeList(ElementPool* pool, void* list, size_t bytes) noexcept;

    // Lists of up to this many bytes come from the pool, larger ones from
    // the heap.
    static constexpr size_t kLargestList = 4096;
    static constexpr size_t kListClasses = 10;  // 8, 16, ... 4096 bytes
    static constexpr size_t kListBlock = 65536;
    struct FreeListEntry {
        FreeListEntry* next;
    };

    union Slot {
        Slot* next;
        alignas(CXmlElement) std::byte bytes[sizeof(CXmlElement)];
    };
    Slot* m_pFree = nullptr;
    Slot* m_pNext = nullptr;  // the unused rest of the newest block
    Slot* m_pEnd = nullptr;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    FreeListEntry* m_freeLists[kListClasses] = {};
    std::byte* m_pListNext = nullptr;  // the unused rest of the newest list block
    std::byte* m_pListEnd = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> m_listBlocks;
};

}  // namespace readers
