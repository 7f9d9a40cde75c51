// glidebar html | css | breakpoint-css | publish: the element's page output,
// and a published page holding it.
#include <iostream>

#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"
#include "tools/glidebar/Publish.h"

namespace cli {
namespace {

// A loaded element with the font folders a host gives it, so that inline
// SVG icons and library icon maps are found.
Element LoadWithFonts(const Parsed& parsed) {
    // The folders are set before the element is handed back, so a caller can ask for HTML or CSS
    // at once.
    Element element = LoadElement(parsed[0].text);
    UseFontFolders(*element, parsed);
    return element;
}

// Prints the markup as the element returns it. The "$ID$" placeholder is not replaced here;
// PublishPage does that for a whole page.
int RunHtml(const Parsed& parsed) {
    PrintText(LoadWithFonts(parsed)->GetHtml(u""));
    return 0;
}

int RunCss(const Parsed& parsed) {
    PrintText(LoadWithFonts(parsed)->GetCSS());
    return 0;
}

// The sizes stored under a breakpoint do not depend on fonts.
int RunBreakpointCss(const Parsed& parsed) {
    // Prints the bare rules for the key. PublishPage is what wraps such rules in a media query,
    // and it leaves out key -1.
    PrintText(LoadElement(parsed[0].text)->GetBreakPointCSS(0, 0, parsed[1].number, 0));
    return 0;
}

// Must stay above the publish command, whose initializer reads these values for its fallbacks;
// objects in one file are initialized from top to bottom.
const PageOptions kPageDefaults;

int RunPublish(const Parsed& parsed) {
    PageOptions options;
    options.folder = parsed["--out"].text;
    // Throws a UsageError on an id that is not plain, before the element is loaded or any folder
    // is made.
    options.id = PlainIdOption(parsed["--id"].text);
    options.width = parsed["--size"].width;
    options.height = parsed["--size"].height;
    for (const Value& rule : parsed.All("--publish-folder")) options.publishFolders.push_back(rule.text);
    options.fontLibrary = parsed["--font-library"].text;
    options.fontAwesome = parsed["--fontawesome"].text;
    // --site has no fallback, so its absence shows as an empty list and the structure stays empty.
    // An unreadable file ends the command here, before any output.
    if (const auto& site = parsed.All("--site"); !site.empty()) options.siteStructure = ReadSiteStructure(site[0].text);
    // No UseFontFolders here: PublishPage sets the font folders itself, from the options.
    const Element element = LoadElement(parsed[0].text);
    // The paths are printed only once PublishPage has returned, so a Failure leaves standard
    // output empty; index.html comes last.
    for (const std::string& path : PublishPage(*element, options)) std::cout << path << '\n';
    return 0;
}

const Command html("html", "the element's HTML", {kElementFile}, {FontLibraryOption(), FontAwesomeOption()}, RunHtml);
const Command css("css", "the element's style sheet", {kElementFile}, {FontLibraryOption(), FontAwesomeOption()},
                  RunCss);
const Command breakpointCss("breakpoint-css", "the style rules of the sizes stored under one breakpoint",
                            {kElementFile, {"KEY", "the breakpoint, a whole number; -1 is the default one",
                                            {Kind::Integer}}},
                            {}, RunBreakpointCss);
// The --size fallback is built from the defaults as text, 800 and 80 giving "800x80", and so is
// parsed like a typed value.
const Command publish(
    "publish", "a complete page with the element, its fonts and linked files", {kElementFile},
    {{.name = "--out", .value = "DIR", .help = "the folder the page goes to, as index.html", .rule = {Kind::Folder},
      .required = true},
     {.name = "--id", .value = "ID", .help = "the element's id in the page", .fallback = kPageDefaults.id},
     {.name = "--size", .value = "WxH", .help = "the element's box in pixels", .rule = {Kind::Size},
      .fallback = std::to_string(kPageDefaults.width) + "x" + std::to_string(kPageDefaults.height)},
     {.name = "--site", .value = "SITE.xml", .help = "the host's site structure, for links to pages"},
     {.name = "--publish-folder", .value = "EXT|SUB", .help = "copies linked files ending in .EXT to the subfolder SUB",
      .repeated = true},
     FontLibraryOption(), FontAwesomeOption()},
    RunPublish);

}  // namespace
}  // namespace cli
