// The element stream and the two menu record formats.
//
// Records nest as deep as the tree does, and a project file may nest them a
// million levels deep, so lists of records are stored and loaded with an
// explicit stack of open lists instead of recursion.
#include <algorithm>
#include <utility>

#include "core/ClipboardPayload.h"
#include "core/Fields.h"
#include "core/MenuTree.h"
#include "core/TesselExtension.h"
#include "platform/Archive.h"

namespace {

constexpr int32_t kStreamVersion = 100;

// Lists of records hold fields, and the element's fields hold a list.
template <class Sink, class T>
void StoreRecords(Sink& ar, const std::vector<T>& list);
template <class T>
void LoadRecords(CArchive& ar, std::vector<T>& list);

// Takes the place of the archive in a first pass of a store: the bytes it
// would write, counted, so that the archive takes them in one allocation.
struct StoredBytes {
    size_t total = 0;
    StoredBytes& operator<<(int32_t value) { return Add(sizeof value); }
    StoredBytes& operator<<(uint32_t value) { return Add(sizeof value); }
    StoredBytes& operator<<(const CString& text) { return Add(CArchive::StoredSize(text)); }
    void WriteCount(uint64_t count) { Add(CArchive::StoredCountSize(count)); }
    StoredBytes& Add(size_t bytes) {
        total += bytes;
        return *this;
    }
};

// The fewest bytes a record of T takes in the stream: its texts empty and in
// the single-byte form, no children.
template <class T>
size_t SmallestRecordSize() {
    struct Smallest : StoredBytes {
        using StoredBytes::operator<<;
        Smallest& operator<<(const CString&) {
            Add(CArchive::kSmallestStringSize);
            return *this;
        }
    };
    static const size_t size = [] {
        Smallest smallest;
        StoreFields(smallest, T{});
        smallest.WriteCount(0);
        return smallest.total;
    }();
    return size;
}

// Counts what `store(sink)` writes, then writes it into the archive.
template <class Store>
void StoreSized(CArchive& ar, Store store) {
    StoredBytes size;
    store(size);
    ar.Reserve(size.total);
    store(ar);
}

// One field of a record in the stream (or in its count): numbers, colours
// and texts in their archive forms.
template <class Sink>
struct StoreField {
    Sink& ar;
    void operator()(auto, const auto& value) const { ar << value; }
    void operator()(MenuField, const std::vector<CMenuItem>& items) const { StoreRecords(ar, items); }
    void operator()(BreakpointsField, const CMapStringToString& map) const {
        ar.WriteCount(map.size());
        for (const auto& [key, value] : map) ar << key << value;
    }
};
// Spelled out for the compilers that deduce no aggregate's arguments (clang
// before 17).
template <class Sink>
StoreField(Sink&) -> StoreField<Sink>;
// Every field goes straight into its record, so a stream that ends early
// leaves what was read so far and the previous values of the rest.
struct LoadField {
    CArchive& ar;
    // The tree the element held before the load, whose records the stream's
    // take over (none if null).
    std::vector<CMenuItem>* previous = nullptr;
    void operator()(auto, auto& value) const { ar >> value; }
    // Reads the records into a list the caller has emptied.
    void operator()(MenuField, std::vector<CMenuItem>& items) const {
        if (previous != nullptr) items = std::move(*previous);
        LoadRecords(ar, items);
    }
    // The map is merged, not replaced: entries the object already holds stay
    // unless the stream has the same key.
    void operator()(BreakpointsField, CMapStringToString& map) const {
        for (uint64_t left = ar.ReadCount(); left > 0; --left) {
            CString key, value;
            ar >> key >> value;
            map[std::move(key)] = std::move(value);
        }
    }
};

// The fields of one record, without its children.
template <class Sink>
void StoreFields(Sink& ar, const CMenuBarItem& item) {
    ForEachItemText(StoreField{ar}, item);
}
void LoadFields(CArchive& ar, CMenuBarItem& item) { ForEachItemText(LoadField{ar}, item); }
template <class Sink>
void StoreFields(Sink& ar, const CMenuItem& item) {
    ForEachItemField(StoreField{ar}, item);
}
void LoadFields(CArchive& ar, CMenuItem& item) { ForEachItemField(LoadField{ar}, item); }

// A count, then each record depth first: a record's children follow its own
// fields, before its next sibling.
template <class Sink, class T>
void StoreRecords(Sink& ar, const std::vector<T>& list) {
    struct Open {
        const std::vector<T>* list;
        size_t next;
    };
    ar.WriteCount(list.size());
    std::vector<Open> open{{&list, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.list->size()) {
            open.pop_back();
            continue;
        }
        const T& item = (*top.list)[top.next++];
        StoreFields(ar, item);
        ar.WriteCount(item.children.size());
        open.push_back({&item.children, 0});  // `top` is not used after this
    }
}

// Reads the records of one list into `list`. Each record joins its list
// before its fields are read, so a stream that ends early leaves exactly what
// was read.
//
// Records that `list` and its subtrees already hold are overwritten in place
// and the rest dropped, so reloading an element reuses its tree's storage
// (its lists and the text of its strings) instead of freeing and allocating
// it again. A record taken over starts from the defaults of a new one, and
// whatever the stream did not reach is dropped, also when it ends early.
//
// A list is sized from its count, so it does not regrow, but only within a
// budget: the records that the bytes left could still hold, less the room
// already set aside for records not yet read. Each record read takes its
// bytes from the budget and its slot from the room, so all the room a load
// sets aside stays below what a stream of that length could fill, however
// large and however deeply nested the counts it announces.
template <class T>
void LoadRecords(CArchive& ar, std::vector<T>& list) {
    struct Open {
        std::vector<T>* list;
        uint64_t left;
        uint64_t reserved;  // slots set aside for this list and not yet filled
        size_t read = 0;    // records of the list the stream has reached
    };
    static const T kNewRecord;
    const size_t smallest = SmallestRecordSize<T>();
    uint64_t unfilled = 0;  // the sum of `reserved` over the open lists
    auto openList = [&](std::vector<T>& records, uint64_t count) {
        const uint64_t room = ar.Remaining() / smallest;
        const uint64_t reserved = std::min(count, room - std::min(room, unfilled));
        records.reserve(size_t(reserved));
        unfilled += reserved;
        return Open{&records, count, reserved};
    };
    auto dropUnread = [](const Open& o) { o.list->erase(o.list->begin() + ptrdiff_t(o.read), o.list->end()); };
    std::vector<Open> open;
    T* reading = nullptr;  // a record taken over whose children are not yet open
    try {
        open.push_back(openList(list, ar.ReadCount()));
        while (!open.empty()) {
            Open& top = open.back();
            if (top.left == 0) {
                dropUnread(top);
                open.pop_back();
                continue;
            }
            --top.left;
            if (top.reserved > 0) {
                --top.reserved;
                --unfilled;
            }
            // Only the innermost open list grows, so the records of the outer
            // lists that the stack points into stay where they are.
            T* item = nullptr;
            if (top.read < top.list->size()) {
                item = reading = &(*top.list)[top.read];
                item->CopyFields(kNewRecord);
            } else {
                item = &top.list->emplace_back();
            }
            ++top.read;
            LoadFields(ar, *item);
            const uint64_t children = ar.ReadCount();
            open.push_back(openList(item->children, children));
            reading = nullptr;
        }
    } catch (...) {
        if (reading != nullptr) menutree::DestroyChildren(reading->children);
        for (const Open& o : open) dropUnread(o);
        if (open.empty()) menutree::DestroyChildren(list);
        throw;
    }
}

template <class T>
void SerializeRecord(CArchive& ar, T& item) {
    if (ar.IsStoring()) {
        StoreSized(ar, [&](auto& sink) {
            StoreFields(sink, std::as_const(item));
            StoreRecords(sink, item.children);
        });
    } else {
        menutree::DestroyChildren(item.children);
        LoadFields(ar, item);
        LoadRecords(ar, item.children);
    }
}

}  // namespace

void CMenuItem::Serialize(CArchive& ar) { SerializeRecord(ar, *this); }
void CMenuBarItem::Serialize(CArchive& ar) { SerializeRecord(ar, *this); }

std::string StoreClipboardPayload(const std::vector<CMenuBarItem>& records) {
    CArchive ar;
    StoreSized(ar, [&](auto& sink) { StoreRecords(sink, records); });
    return ar.Bytes();
}

std::vector<CMenuBarItem> LoadClipboardPayload(std::string_view bytes) {
    CArchive ar(bytes);
    std::vector<CMenuBarItem> records;
    LoadRecords(ar, records);
    return records;
}

void CTesselExtension::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreSized(ar, [&](auto& sink) {
            sink << kStreamVersion;
            ForEachSetting(StoreField{sink}, std::as_const(*this));
        });
        return;
    }

    // The stream's tree is read into an empty list, which takes over the
    // records of the old one when the stream reaches it.
    std::vector<CMenuItem> previous = std::exchange(items, {});
    ReplaceItems({});
    int32_t version = 0;
    ar >> version;  // any version is read with this layout
    ForEachSetting(LoadField{ar, &previous}, *this);
}
