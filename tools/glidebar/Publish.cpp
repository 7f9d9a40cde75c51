#include "tools/glidebar/Publish.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "output/Format.h"
#include "platform/FileSystem.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

constexpr std::string_view kFontAwesomeResource = "fontawesome-webfont.ttf";
constexpr CStringView kFileScheme = u"file://";

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// The page's line ends: CR LF, as in the element's own text.
std::string CrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Creates the folder and the folders above it; existing ones are fine.
void MakeFolders(const std::string& folder) {
    if (!platform::CreateFolderPath(ToText(folder))) throw Failure(folder + ": cannot create the folder");
}

void CopyInto(const std::string& from, const std::string& to) {
    if (!platform::CopyFileReplacing(ToText(from), ToText(to))) throw Failure(from + ": cannot be copied to " + to);
}

// Copies a font file into the page's fonts/ folder and lists it.
void PublishFont(const std::string& source, const std::string& folder, const std::string& name,
                 std::vector<std::string>& written) {
    MakeFolders(folder + "fonts");
    CopyInto(source, folder + "fonts/" + name);
    written.push_back(folder + "fonts/" + name);
}

// A file name as a relative URL: everything but unreserved characters
// percent-encoded, so no name can end the CSS string or the style element.
std::string UrlPathSegment(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += platform::HexDigit(c >> 4, true);
            out += platform::HexDigit(c, true);
        }
    }
    return out;
}

// A CSS string body: quote and backslash escaped, line breaks and '<'
// written as code points.
std::string CssString(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n' || c == '\r' || c == '<') {
            out += '\\';
            out += platform::HexDigit((unsigned char)c >> 4);
            out += platform::HexDigit((unsigned char)c);
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// ---- The Font Awesome 4 classes a page uses -----------------------------------

struct StyleSheet {
    std::string banner;                  // the leading "/*! ... */" notice
    std::vector<std::string_view> rules;  // top-level rules, nested blocks inside
};

StyleSheet SplitStyleSheet(std::string_view sheet) {
    StyleSheet result;
    size_t start = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        if (sheet.compare(i, 2, "/*") == 0) {
            const size_t close = sheet.find("*/", i + 2);
            const size_t end = close == std::string_view::npos ? sheet.size() : close + 2;
            if (depth == 0 && start == std::string_view::npos && result.banner.empty() &&
                result.rules.empty() && sheet.compare(i, 3, "/*!") == 0)
                result.banner = sheet.substr(i, end - i);
            i = end - 1;
            continue;
        }
        const char c = sheet[i];
        if (start == std::string_view::npos) {
            if (platform::IsSpace(c)) continue;
            start = i;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}' && depth > 0 && --depth == 0) {
            result.rules.push_back(sheet.substr(start, i + 1 - start));
            start = std::string_view::npos;
        }
    }
    return result;
}

// The package's @font-face rule with its sources replaced by the one font
// file that is published beside the page.
std::string PointAtCopiedFont(std::string_view rule) {
    const size_t open = rule.find('{');
    const std::string_view body = rule.substr(open + 1, rule.rfind('}') - open - 1);
    std::string out = "@font-face {\n";
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find(';', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view declaration = platform::TrimmedView(body.substr(start, end - start));
        if (!declaration.empty() && declaration.substr(0, 3) != "src")
            out += "  " + std::string(declaration) + ";\n";
        start = end + 1;
    }
    out += "  src: url('fonts/" + std::string(kFontAwesomeResource) + "') format('truetype');\n}\n";
    return out;
}

// The rules of the package's style sheet that the element's markup needs:
// the font, the "fa" class and the "fa-NAME" class of every icon used; and
// for a used name of the element's table (its map entries) that the sheet
// lacks, a rule with the table's code. The table keeps the name an icon's
// first release gave it, which a later sheet may have dropped
// ("pied-piper-square", now "pied-piper-pp").
std::string FontAwesomeRules(std::string_view sheet, const std::set<std::string>& iconNames,
                             const CStringArray& table) {
    const StyleSheet parsed = SplitStyleSheet(sheet);
    std::string out = parsed.banner.empty() ? std::string() : parsed.banner + "\n";
    std::set<std::string> styled;
    for (const std::string_view rule : parsed.rules) {
        const std::string_view selectors = platform::TrimmedView(rule.substr(0, rule.find('{')));
        if (selectors == "@font-face") {
            out += PointAtCopiedFont(rule);
            continue;
        }
        bool used = selectors == ".fa";
        for (size_t start = 0; start <= selectors.size();) {
            size_t end = selectors.find(',', start);
            if (end == std::string_view::npos) end = selectors.size();
            const std::string_view selector = platform::TrimmedView(selectors.substr(start, end - start));
            constexpr std::string_view kPrefix = ".fa-", kSuffix = ":before";
            if (selector.size() > kPrefix.size() + kSuffix.size() && selector.starts_with(kPrefix) &&
                selector.ends_with(kSuffix)) {
                const std::string name(selector.substr(kPrefix.size(), selector.size() - kPrefix.size() - kSuffix.size()));
                if (iconNames.count(name) != 0) {
                    used = true;
                    styled.insert(name);
                }
            }
            start = end + 1;
        }
        if (used) out += std::string(rule) + "\n";
    }
    for (const CString& entry : table) {
        const IconMapEntry fields = SplitIconMapEntry(entry);
        const std::string name = Utf8(fields.name);
        if (iconNames.count(name) != 0 && styled.count(name) == 0)
            out += ".fa-" + name + ":before {\n  content: \"\\" + Utf8(fields.code) + "\";\n}\n";
    }
    return CrLf(out);
}

// The package's style sheet: beside the fonts, in the package's own layout
// (fonts/ and css/ side by side), or the one the build was made with.
std::string ReadFontAwesomeStyleSheet(const std::string& fontFolder) {
    for (const std::string& candidate :
         {fontFolder + "font-awesome.css", fontFolder + "../css/font-awesome.css",
          std::string(GLIDEBAR_DEFAULT_FONTAWESOME_CSS)}) {
        if (auto bytes = platform::ReadFileBytes(ToText(candidate), platform::kMaxStyleSheetBytes))
            return std::move(*bytes);
    }
    throw Failure(fontFolder + ": no Font Awesome style sheet (font-awesome.css) beside the fonts");
}

// ---- The page -------------------------------------------------------------------

// The element's own number within the id ("Glidebar12" gives 12), as a
// host numbers its elements; 0 without one.
int IdNumber(const std::string& id) {
    size_t digits = id.size();
    while (digits > 0 && id[digits - 1] >= '0' && id[digits - 1] <= '9') --digits;
    const std::string number = id.substr(digits, 9);
    return number.empty() ? 0 : std::stoi(number);
}

// The breakpoint rules, each inside its media query, widest first. Only
// keys that are the decimal text of a number can be asked for.
std::string BreakpointRules(CTesselExtension& element) {
    std::vector<int> keys;
    for (const auto& [key, value] : element.breakpointData) {
        const int number = platform::ParseLeadingInt(key);
        if (number != -1 && platform::ToString(number) == key) keys.push_back(number);
    }
    std::sort(keys.rbegin(), keys.rend());
    std::string out;
    for (const int key : keys) {
        const std::string rules = Utf8(element.GetBreakPointCSS(0, 0, key, 0));
        if (rules.empty()) continue;
        out += "@media only screen and (max-width: " + std::to_string(key) + "px)\r\n{\r\n" + rules + "}\r\n";
    }
    return out;
}

// The path below the folder that a published address "./SUB/NAME" names, in
// this platform's form, or nothing unless it is made of plain names only:
// CopyFiles copies under a plain file name, so any other address names no
// copy (and may name a file outside the folder).
std::optional<std::string> CopiedPath(std::string published) {
    if (!published.starts_with("./")) return {};
    published.erase(0, 2);
    std::replace(published.begin(), published.end(), '\\', '/');
    for (size_t start = 0;;) {
        const size_t end = std::min(published.find('/', start), published.size());
        const std::string_view name = std::string_view(published).substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return {};
        if (end == published.size()) return published;
        start = end + 1;
    }
}

// Has the element copy its linked files, as a host asks it to, and lists
// the copies at the addresses the markup gives them. A file it could not
// copy gets one warning, and a copy of it left by an earlier run is not
// listed.
void CopyLinkedFiles(CTesselExtension& element, const std::string& folder, std::vector<std::string>& written) {
    std::vector<CString> failed;  // in link order, each once
    element.onFileNotCopied = [&failed](const CString& source) {
        if (std::find(failed.begin(), failed.end(), source) == failed.end()) failed.push_back(source);
    };
    element.CopyFiles(ToText(folder).c_str(), u"");
    element.onFileNotCopied = nullptr;
    for (const CString& source : failed) Warn(Utf8(source) + ": the linked file was not copied");

    std::set<std::string> seen;
    const int count = element.GetURLCount();
    for (int i = 0; i < count; ++i) {
        const CString url = element.GetURL(i);
        const size_t scheme = url.find(kFileScheme);
        if (scheme == CString::npos ||
            std::find(failed.begin(), failed.end(), url.substr(scheme + kFileScheme.size())) != failed.end())
            continue;
        const auto copied = CopiedPath(Utf8(element.GetRealURL(url)));
        if (!copied) continue;
        const std::string path = folder + *copied;
        if (platform::IsRegularFile(ToText(path)) && seen.insert(path).second) written.push_back(path);
    }
}

}  // namespace

bool IsPlainId(const std::string& id) {
    if (id.empty() || !((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z'))) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

const std::string& PlainIdOption(const std::string& id) {
    if (!IsPlainId(id))
        throw UsageError("--id must be a letter followed by letters, digits, '-' or '_', not '" + id + "'");
    return id;
}

std::string ReadSiteStructure(const std::string& file) {
    auto bytes = platform::ReadFileBytes(ToText(file), platform::kMaxSiteStructureBytes);
    if (!bytes) throw Failure(file + ": cannot be read");
    return std::move(*bytes);
}

std::vector<std::string> PublishPage(CTesselExtension& element, const PageOptions& options) {
    const std::string folder = platform::WithTrailingSlash(options.folder);
    const std::string fontAwesome = platform::WithTrailingSlash(options.fontAwesome);
    MakeFolders(folder.substr(0, folder.size() - 1));

    // The context a host hands over before it asks for the page.
    element.SetID(IdNumber(options.id));
    const RECT box{0, 0, options.width, options.height};
    element.Move(&box);
    if (!options.siteStructure.empty()) element.SetSiteStructure(ToText(options.siteStructure).c_str());
    CStringArray publishFolders;
    for (const std::string& rule : options.publishFolders) publishFolders.push_back(ToText(rule));
    element.SetPublishFolders(publishFolders);
    element.SetFontLibraryFolder(ToText(platform::WithTrailingSlash(options.fontLibrary)).c_str(),
                                 ToText(fontAwesome).c_str());
    element.LoadBreakpointData(-1, 0);

    std::vector<std::string> written;
    CopyLinkedFiles(element, folder, written);

    // The fonts the element names. Its label font is a system font, left to
    // the browser.
    std::string fontRules;
    CStringArray resources;
    element.IncludeResource(resources);
    bool fontAwesomeCopied = false;
    for (const CString& resource : resources) {
        const std::string name = Utf8(resource);
        if (name != kFontAwesomeResource) continue;
        PublishFont(fontAwesome + name, folder, name, written);
        std::set<std::string> iconNames;
        for (const CMenuItem& item : element.items)
            if (!item.icon.empty()) iconNames.insert(Utf8(item.icon));
        CStringArray table;
        element.GetIconFontMap(u"Font Awesome", table);
        fontRules += FontAwesomeRules(ReadFontAwesomeStyleSheet(fontAwesome), iconNames, table);
        fontAwesomeCopied = true;
    }
    const CString library = element.GetFontLibrary();
    const CString libraryFile = library.empty() || fontAwesomeCopied ? CString() : element.GetIconFontFileName(library);
    if (!library.empty() && !fontAwesomeCopied && libraryFile.empty())
        Warn("no .ttf for the icon font \"" + Utf8(library) + "\" in " + options.fontLibrary);
    if (!libraryFile.empty()) {
        const std::string source = Utf8(libraryFile);
        const std::string name = source.substr(source.rfind('/') + 1);
        PublishFont(source, folder, name, written);
        fontRules += "@font-face\r\n{\r\n   font-family: \"" + CssString(Utf8(library)) + "\";\r\n   src: url(\"fonts/" +
                     UrlPathSegment(name) + "\") format(\"truetype\");\r\n}\r\n";
    }

    const std::string size = "width: " + std::to_string(options.width) + "px; height: " +
                             std::to_string(options.height) + "px;";
    std::string page = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                       "<title>$ID$</title>\r\n<style>\r\n"
                       "body\r\n{\r\n   margin: 0;\r\n}\r\n"
                       "#$ID$_box\r\n{\r\n   position: absolute;\r\n   left: 0px;\r\n   top: 0px;\r\n   " +
                       size + "\r\n}\r\n" + fontRules + Utf8(element.GetCSS()) + BreakpointRules(element) +
                       "</style>\r\n</head>\r\n<body>\r\n<div id=\"$ID$_box\">\r\n" + Utf8(element.GetHtml(u"")) +
                       "</div>\r\n</body>\r\n</html>\r\n";
    CString text = ToText(page);
    platform::ReplaceAll(text, u"$ID$", ToText(options.id));
    const std::string index = folder + "index.html";
    if (!platform::WriteFileAtomically(ToText(index), platform::ToUtf8(text)))
        throw Failure(index + ": cannot be written");
    written.push_back(index);
    return written;
}

}  // namespace cli
