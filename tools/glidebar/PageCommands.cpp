// glidebar html | css | breakpoint-css | publish: the element's page output,
// and a published page holding it.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>

#include "platform/FileSystem.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"
#include "tools/glidebar/Publish.h"

namespace cli {
namespace {

// A loaded element with the font folders a host gives it, so that inline
// SVG icons and library icon maps are found.
Element LoadWithFonts(const std::string& path) {
    Element element = LoadElement(path);
    element->SetFontLibraryFolder(ToText(DefaultFontLibraryFolder()).c_str(),
                                  ToText(DefaultFontAwesomeFolder()).c_str());
    return element;
}

void RequireOneFile(const Arguments& args) {
    if (args.size() != 1) throw UsageError("expects one argument: FILE");
}

// The whole text as a decimal number within [low, high], or nothing.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return {};
    return value;
}

int RunHtml(const Arguments& args) {
    RequireOneFile(args);
    PrintText(LoadWithFonts(args[0])->GetHtml(u""));
    return 0;
}

int RunCss(const Arguments& args) {
    RequireOneFile(args);
    PrintText(LoadWithFonts(args[0])->GetCSS());
    return 0;
}

int RunBreakpointCss(const Arguments& args) {
    if (args.size() != 2) throw UsageError("expects two arguments: FILE KEY");
    const auto key = ParseNumber(args[1], INT32_MIN, INT32_MAX);
    if (!key) throw UsageError("KEY must be a whole number, not '" + args[1] + "'");
    PrintText(LoadWithFonts(args[0])->GetBreakPointCSS(0, 0, *key, 0));
    return 0;
}

// Pages larger than this are surely a typing error.
constexpr int kMaxSide = 100000;

int RunPublish(const Arguments& args) {
    PageOptions options;
    options.fontLibrary = DefaultFontLibraryFolder();
    options.fontAwesome = DefaultFontAwesomeFolder();
    std::string file;
    std::string sitePath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            if (!file.empty()) throw UsageError("unexpected argument '" + arg + "'");
            file = arg;
            continue;
        }
        if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--out") {
            options.folder = value;
        } else if (arg == "--id") {
            if (!IsPlainId(value))
                throw UsageError("--id must be a letter followed by letters, digits, '-' or '_', not '" + value + "'");
            options.id = value;
        } else if (arg == "--size") {
            const size_t x = value.find('x');
            const auto width = ParseNumber(value.substr(0, x), 1, kMaxSide);
            const auto height = x == std::string::npos ? std::nullopt : ParseNumber(value.substr(x + 1), 1, kMaxSide);
            if (!width || !height) throw UsageError("--size must be WIDTHxHEIGHT in pixels, not '" + value + "'");
            options.width = *width;
            options.height = *height;
        } else if (arg == "--site") {
            sitePath = value;
        } else if (arg == "--publish-folder") {
            options.publishFolders.push_back(value);
        } else if (arg == "--font-library") {
            options.fontLibrary = value;
        } else if (arg == "--fontawesome") {
            options.fontAwesome = value;
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    if (file.empty()) throw UsageError("expects the element FILE");
    if (options.folder.empty()) throw UsageError("expects --out DIR");
    if (!sitePath.empty()) {
        const auto site = platform::ReadFileBytes(ToText(sitePath));
        if (!site) throw Failure(sitePath + ": cannot be read");
        options.siteStructure = *site;
    }
    const Element element = LoadElement(file);
    for (const std::string& path : PublishPage(*element, options)) std::cout << path << '\n';
    return 0;
}

const Command html("html", "FILE", RunHtml);
const Command css("css", "FILE", RunCss);
const Command breakpointCss("breakpoint-css", "FILE KEY", RunBreakpointCss);
const Command publish("publish",
                      "FILE --out DIR [--id ID] [--size WxH] [--site SITE.xml] [--publish-folder EXT|SUB]... "
                      "[--font-library DIR] [--fontawesome DIR]",
                      RunPublish);

}  // namespace
}  // namespace cli
