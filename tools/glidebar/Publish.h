// Publishing one page that holds one element, the way the host does it.
#pragma once

#include <string>
#include <vector>

#include "core/TesselExtension.h"

namespace cli {

struct PageOptions {
    std::string folder;                       // the page goes to folder/index.html
    std::string id = "Glidebar1";             // replaces "$ID$"
    int width = 800;                          // the element's box, in pixels
    int height = 80;
    std::string siteStructure;                // the host's site XML, may be empty
    std::vector<std::string> publishFolders;  // "EXT|SUB" rules
    std::string fontLibrary;                  // icon-font library folder
    std::string fontAwesome;                  // Font Awesome folder
};

// Hands the element its context, copies the files and fonts it names and
// writes the page. Returns the paths written, the page last. Throws Failure
// when the folder cannot be made or a font the page needs cannot be copied
// or the page written; the page itself is written whole or not at all. A
// linked file that was not copied and an icon font without a font file only
// give a warning (Warn), one line each.
std::vector<std::string> PublishPage(CTesselExtension& element, const PageOptions& options);

// Whether the text can stand as an element id in HTML and CSS unquoted: a
// letter, then letters, digits, '-' and '_'.
bool IsPlainId(const std::string& id);
// The --id option's value when it is plain; a UsageError otherwise.
const std::string& PlainIdOption(const std::string& id);
// The host's site structure XML as the file holds it; a Failure names the
// file when it cannot be read.
std::string ReadSiteStructure(const std::string& file);

}  // namespace cli
