// The link table, linked local files and the fonts a published page needs.
//
// Every walk over the tree keeps its own stack of open lists: a tree may be
// nested as deep as a project file says, so nothing here recurses on depth.
#include <utility>

#include "core/MenuTree.h"
#include "core/TesselExtension.h"
#include "output/Format.h"
#include "platform/FileSystem.h"

namespace {

constexpr CStringView kFileScheme = u"file://";

// Visits the entries of `list` and all their descendants in link order (each
// entry before its children, a whole subtree before the next sibling) until
// `visit` returns true. Returns whether it did.
template <class List, class Visit>
bool VisitInLinkOrder(List& list, Visit visit) {
    std::vector<std::pair<List*, size_t>> open{{&list, 0}};
    while (!open.empty()) {
        auto& [entries, next] = open.back();
        if (next == entries->size()) {
            open.pop_back();
            continue;
        }
        auto& entry = (*entries)[next++];
        if (visit(entry)) return true;
        open.emplace_back(&entry.children, 0);
    }
    return false;
}

CString Text(const char16_t* text) { return text != nullptr ? CString(text) : CString(); }

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// One plain name: never empty, "." or "..", and without a separator, so
// that appending it to a folder stays inside that folder.
bool IsPlainName(CStringView name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name)
        if (IsSeparator(c) || c == u'\0') return false;
    return true;
}

// A subfolder from the publish-folder list: empty, or plain names joined by
// either separator.
bool IsSafeSubFolder(CStringView sub) {
    size_t start = 0;
    while (!sub.empty()) {
        size_t end = start;
        while (end < sub.size() && !IsSeparator(sub[end])) ++end;
        if (!IsPlainName(sub.substr(start, end - start))) return false;
        if (end == sub.size()) break;
        start = end + 1;
    }
    return true;
}

// A path after "file://" that has no backslash and starts with '/' is a path
// of this platform; anything else is taken as a Windows path.
bool IsLocalPath(CStringView path) {
    return !path.empty() && path.front() == u'/' && path.find(u'\\') == CStringView::npos;
}

// The file name of a linked path: after the last '/' of a path of this
// platform, else after the last backslash (the whole path without one).
CStringView FileNameOf(CStringView path) {
    const size_t last = path.rfind(IsLocalPath(path) ? u'/' : u'\\');
    return last == CStringView::npos ? path : path.substr(last + 1);
}

}  // namespace

// ---- The link table --------------------------------------------------------
//
// A host reads the links in a pass over 0, 1, 2, ... and may rewrite some on
// the way, so GetURL and SetURL go on from the entry the previous lookup
// found instead of walking from the first entry each time. That cursor holds
// the list and position at each level of the entry's path, and is followed
// only while no menu item has been destroyed, copied or assigned since
// (menutree::itemChanges): until then every item on the path still lives
// where it was, so each list it names is alive. A list the lookup reads must
// also have kept its storage and size (a list swapped for another has not),
// so every position is within its list. Anything else, a lookup for an
// earlier number, GetURLCount (where a host starts a pass), loading and
// ReplaceItems start from the first entry. So no change to the tree between
// two calls can make a lookup touch freed memory, and a pass over a tree that
// does not change is linear however deep it is. What a lookup cannot see is
// a change that destroys, copies and assigns no item and leaves the lists it
// reads as they were: an item appended in place before the cursor, or a list
// moved out whole and kept elsewhere. Code that reshapes the tree hands the
// new one over with ReplaceItems.

namespace {

using MenuList = std::vector<CMenuItem>;
using LinkStep = CTesselExtension::LinkStep;

uintptr_t Storage(const MenuList& list) { return reinterpret_cast<uintptr_t>(list.data()); }

LinkStep Enter(MenuList& list) { return {&list, 0, Storage(list), list.size()}; }

// Whether the step's list still has its storage and size, and so still holds
// the step's position.
bool Holds(const LinkStep& step) { return Storage(*step.list) == step.storage && step.list->size() == step.size; }

// Moves the last step on to the next sibling of its entry or of the nearest
// ancestor that has one. False at the end of the tree (the path is then
// empty) or when a list it returns to has changed.
bool ToNextSibling(std::vector<LinkStep>& path) {
    while (path.back().position + 1 == path.back().size) {
        path.pop_back();
        if (path.empty() || !Holds(path.back())) return false;
    }
    ++path.back().position;
    return true;
}

void DropLinkCursor(CTesselExtension& element) {
    element.linkCursor.clear();
    element.linkCursorIndex = -1;
}

// The entries of `list` and of every list below it. The order does not
// matter here, so each list counts whole and its entries are only asked
// for their children: the lists' memory is read in sequence.
int CountEntries(const MenuList& list) {
    int count = 0;
    std::vector<const MenuList*> open{&list};
    while (!open.empty()) {
        const MenuList& entries = *open.back();
        open.pop_back();
        count += int(entries.size());
        for (const CMenuItem& entry : entries)
            if (!entry.children.empty()) open.push_back(&entry.children);
    }
    return count;
}

// The entry with that link number in the tree as it is now, or null. It
// leaves the cursor on the entry found.
CMenuItem* LinkEntry(CTesselExtension& element, int index) {
    if (index < 0) return nullptr;
    std::vector<LinkStep>& path = element.linkCursor;
    if (index < element.linkCursorIndex || element.linkCursorChanges != menutree::itemChanges ||
        (!path.empty() && !Holds(path.back())))
        DropLinkCursor(element);
    element.linkCursorChanges = menutree::itemChanges;
    while (element.linkCursorIndex < index) {
        if (path.empty()) {
            if (element.items.empty()) return nullptr;
            path.push_back(Enter(element.items));
        } else if (MenuList& children = (*path.back().list)[path.back().position].children; !children.empty()) {
            path.push_back(Enter(children));
        } else if (!ToNextSibling(path)) {
            const bool end = path.empty();
            DropLinkCursor(element);
            if (end) return nullptr;
            continue;  // from the first entry
        }
        ++element.linkCursorIndex;
    }
    return &(*path.back().list)[path.back().position];
}

}  // namespace

void CTesselExtension::ReplaceItems(std::vector<CMenuItem> newItems) {
    // The old tree goes with one stack, not one per entry.
    menutree::DestroyChildren(items);
    items = std::move(newItems);
    DropLinkCursor(*this);
}

int CTesselExtension::GetURLCount() {
    DropLinkCursor(*this);
    return CountEntries(items);
}

int CTesselExtension::GetURLCountMenu(const CMenuItem& entry) { return CountEntries(entry.children); }

CMenuItem* CTesselExtension::GetMenuItem(int index, int& counter, CMenuItem* parent) {
    CMenuItem* found = nullptr;
    VisitInLinkOrder(parent != nullptr ? parent->children : items, [&](CMenuItem& entry) {
        if (++counter != index) return false;
        found = &entry;
        return true;
    });
    return found;
}

CString CTesselExtension::GetURL(int index) {
    const CMenuItem* entry = LinkEntry(*this, index);
    return entry != nullptr ? entry->url : CString();
}

void CTesselExtension::SetURL(int index, const char16_t* url) {
    if (CMenuItem* entry = LinkEntry(*this, index)) entry->url = Text(url);
}

// ---- Linked local files ------------------------------------------------------

CString CTesselExtension::GetPublishSubFolder(CStringView path) {
    size_t nameStart = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (IsSeparator(path[i])) nameStart = i + 1;
    const CStringView name = path.substr(nameStart);
    const size_t dot = name.rfind(u'.');
    if (dot == CStringView::npos) return {};
    CString extension = platform::ToLower(name.substr(dot));
    platform::ReplaceAll(extension, u".", u"");

    CString result;
    for (CString& entry : publishFolders) {
        entry = platform::ToLower(entry);  // the list keeps the lower-cased form
        if (ExtractField(entry, 0, u'|') == extension) result = ExtractField(entry, 1, u'|');
    }
    // "files/" names the folder files: without the separator, the link and
    // the copy both add exactly one. A subfolder that could lead out of the
    // publish folder is not used.
    if (!result.empty() && IsSeparator(result.back())) result.pop_back();
    if (!IsSafeSubFolder(result)) result.clear();
    return result;
}

CString CTesselExtension::PrepareImagesFolder(const CString& destination, CStringView path) {
    CString sub = GetPublishSubFolder(path);
    platform::ReplaceAll(sub, u"\\", u"/");
    platform::CreateFolderPath(destination + sub);
    if (!sub.empty()) sub += u'/';
    return sub;
}

void CTesselExtension::CopyLinkedFiles(const CString& destination, const CMenuItem& entry) {
    const auto copy = [&](const CMenuItem& linked) {
        const size_t scheme = linked.url.find(kFileScheme);
        if (scheme == CString::npos) return false;
        const CString source = linked.url.substr(scheme + kFileScheme.size());
        // The copy lands directly in the destination or its subfolder, never
        // anywhere a name with separators or ".." would lead.
        const CStringView name = FileNameOf(source);
        bool copied = false;
        if (IsPlainName(name)) {
            const CString sub = PrepareImagesFolder(destination, source);
            copied = platform::CopyFileReplacing(source, destination + sub + CString(name));
        }
        if (!copied && onFileNotCopied) onFileNotCopied(source);
        return false;
    };
    copy(entry);
    VisitInLinkOrder(entry.children, copy);
}

int CTesselExtension::CopyFiles(const char16_t* destination, const char16_t*) {
    const CString folder = Text(destination);
    for (const CMenuItem& entry : items) CopyLinkedFiles(folder, entry);
    return 1;
}

CString CTesselExtension::GetRealURL(CStringView url) {
    CString result(url);
    const size_t scheme = url.find(kFileScheme);
    if (scheme == CStringView::npos) return result;
    const bool local = IsLocalPath(url.substr(scheme + kFileScheme.size()));
    const size_t last = url.rfind(local ? u'/' : u'\\');
    if (last == CStringView::npos || last < scheme) return result;

    CString replacement = u"./";
    const CString sub = GetPublishSubFolder(url);
    if (!sub.empty()) replacement += sub + u"/";
    platform::ReplaceAll(result, url.substr(scheme, last - scheme + 1), replacement);
    return result;
}

// ---- Context and fonts -----------------------------------------------------------

void CTesselExtension::SetPublishFolders(const CStringArray& folders) { publishFolders = folders; }

void CTesselExtension::SetFontLibraryFolder(const char16_t* iconFontLibrary, const char16_t* fontAwesome) {
    iconFontLibraryFolder = Text(iconFontLibrary);
    fontAwesomeFolder = Text(fontAwesome);
}

void CTesselExtension::IncludeFonts(CStringArray& fonts) { AddUnique(fonts, fontName); }

void CTesselExtension::IncludeResource(CStringArray& resources) {
    if (inlineSvg == 0 && IsFontAwesome(iconFontName)) AddUnique(resources, u"fontawesome-webfont.ttf");
}

CString CTesselExtension::GetFontLibrary() { return inlineSvg != 0 ? CString() : iconFontName; }
