// A site structure for a folder of HTML files, in the form the host hands
// its elements: "folder" and "page" elements with "name" and "url", so that
// page links can be picked on a real site.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

// At most this many pages, and this many folders looked into; the rest of a
// larger tree is left out.
constexpr size_t kMaxSitePages = 2000;
constexpr size_t kMaxSiteFolders = 2000;

// The pages under `folder` (files ending in .html or .htm, named by their
// <title> or else their file name; urls "./" and the path below `folder`) and the
// folders that hold any, as nested "folder" elements, in name order. Hidden
// entries (a leading '.') are skipped. UTF-8 XML text; an empty "<site/>"
// for a folder without pages.
std::string SiteStructureFromFolder(const std::string& folder);

}  // namespace cli
