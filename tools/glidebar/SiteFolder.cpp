#include "tools/glidebar/SiteFolder.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/String.h"

namespace cli {
namespace {

// A title is near the top of a page; this much is enough to find it. A
// larger file than kMaxPageBytes is named by its file name unread.
constexpr size_t kTitleSearchBytes = 64 * 1024;
constexpr size_t kMaxPageBytes = size_t(4) << 20;

struct Node {
    size_t parent = 0;  // index in the list; the root is its own parent
    bool folder = true;
    std::string name;
    std::string url;  // a page's, "./" and its path in the site folder, as the host writes it
    size_t pages = 0;  // pages at any depth below a folder
};

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
    const auto found = std::search(text.begin() + std::min(from, text.size()), text.end(), what.begin(), what.end(),
                                   [](char a, char b) {
                                       return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
                                   });
    return found == text.end() ? std::string_view::npos : size_t(found - text.begin());
}

// The text of the page's <title>, its white space runs made single spaces;
// empty when it has none.
std::string PageTitle(const std::string& path) {
    const auto bytes = platform::ReadFileBytes(platform::FromUtf8(path), kMaxPageBytes);
    if (!bytes) return {};
    const std::string_view text = std::string_view(*bytes).substr(0, kTitleSearchBytes);
    const size_t open = FindNoCase(text, "<title", 0);
    if (open == std::string_view::npos) return {};
    const size_t start = text.find('>', open);
    const size_t end = start == std::string_view::npos ? start : FindNoCase(text, "</title", start);
    if (end == std::string_view::npos) return {};
    std::string title;
    bool space = false;
    for (const char c : text.substr(start + 1, end - start - 1)) {
        if (std::isspace((unsigned char)c)) {
            space = !title.empty();
            continue;
        }
        if (space) title += ' ';
        space = false;
        title += c;
    }
    return title;
}

// Text as an XML attribute value: the markup characters escaped, control
// characters made spaces.
std::string Attribute(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            default: out += (unsigned char)c < 0x20 ? ' ' : c;
        }
    }
    return out;
}

}  // namespace

std::string SiteStructureFromFolder(const std::string& folder) {
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // Breadth first with a queue of (folder node, path), so parents come
    // before their children in `nodes`.
    std::vector<Node> nodes{Node{}};
    std::vector<std::pair<size_t, std::string>> queue{{0, root}};
    size_t pages = 0;
    for (size_t next = 0; next < queue.size() && next < kMaxSiteFolders; ++next) {
        const auto [parent, path] = queue[next];  // a copy: the queue grows
        for (const platform::FoundFile& entry : platform::FindFiles(platform::FromUtf8(path), u"")) {
            const std::string entryPath = platform::ToUtf8(entry.path);
            const std::string name = entryPath.substr(entryPath.rfind('/') + 1);
            if (name.empty() || name[0] == '.') continue;
            if (entry.isDirectory) {
                nodes.push_back(Node{parent, true, name, {}, 0});
                queue.emplace_back(nodes.size() - 1, entryPath);
            } else if ((EndsWithNoCase(name, ".html") || EndsWithNoCase(name, ".htm")) && pages < kMaxSitePages) {
                std::string title = PageTitle(entryPath);
                nodes.push_back(Node{parent, false, title.empty() ? name : std::move(title),
                                     "./" + entryPath.substr(root.size() + 1), 0});
                ++pages;
            }
        }
    }
    // Children follow their parents, so one backward pass counts every
    // folder's pages.
    for (size_t i = nodes.size(); i-- > 1;) nodes[nodes[i].parent].pages += nodes[i].folder ? nodes[i].pages : 1;

    std::vector<std::vector<size_t>> children(nodes.size());
    for (size_t i = 1; i < nodes.size(); ++i)
        if (!nodes[i].folder || nodes[i].pages != 0) children[nodes[i].parent].push_back(i);

    // Written in pre-order with an explicit stack of (node, next child).
    std::string xml = "<site>";
    std::vector<std::pair<size_t, size_t>> stack{{0, 0}};
    while (!stack.empty()) {
        auto& [node, child] = stack.back();
        if (child == children[node].size()) {
            if (node != 0) xml += "</folder>";
            stack.pop_back();
            continue;
        }
        const size_t index = children[node][child++];
        const Node& next = nodes[index];
        if (next.folder) {
            xml += "<folder name=\"" + Attribute(next.name) + "\">";
            stack.emplace_back(index, 0);
        } else {
            xml += "<page name=\"" + Attribute(next.name) + "\" url=\"" + Attribute(next.url) + "\"/>";
        }
    }
    return xml + "</site>";
}

}  // namespace cli
