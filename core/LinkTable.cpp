// The link table, linked local files and the fonts a published page needs.
//
// Every walk over the tree keeps its own stack of open lists: a tree may be
// nested as deep as a project file says, so nothing here recurses on depth.
#include <utility>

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

void CTesselExtension::InvalidateLinkIndex() {
    linkIndexValid = false;
    linkIndex.clear();
}

namespace {

// The entry with that link number, from the index (rebuilt when asked to or
// when it cannot be trusted), or null.
CMenuItem* LinkEntry(CTesselExtension& element, int index, bool rebuild) {
    if (rebuild || !element.linkIndexValid || element.linkIndexTop != element.items.data() ||
        element.linkIndexTopSize != element.items.size()) {
        element.linkIndex.clear();
        VisitInLinkOrder(element.items, [&](CMenuItem& entry) {
            element.linkIndex.push_back(&entry);
            return false;
        });
        element.linkIndexTop = element.items.data();
        element.linkIndexTopSize = element.items.size();
        element.linkIndexValid = true;
    }
    if (index < 0 || size_t(index) >= element.linkIndex.size()) return nullptr;
    return element.linkIndex[size_t(index)];
}

}  // namespace

int CTesselExtension::GetURLCount() {
    LinkEntry(*this, -1, true);
    return int(linkIndex.size());
}

int CTesselExtension::GetURLCountMenu(const CMenuItem& entry) {
    int count = 0;
    VisitInLinkOrder(entry.children, [&](const CMenuItem&) {
        ++count;
        return false;
    });
    return count;
}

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
    const CMenuItem* entry = LinkEntry(*this, index, index == 0);
    return entry != nullptr ? entry->url : CString();
}

void CTesselExtension::SetURL(int index, const char16_t* url) {
    if (CMenuItem* entry = LinkEntry(*this, index, index == 0)) entry->url = Text(url);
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
    // A subfolder that could lead out of the publish folder is not used.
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
        if (!IsPlainName(name)) return false;
        const CString sub = PrepareImagesFolder(destination, source);
        platform::CopyFileReplacing(source, destination + sub + CString(name));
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
