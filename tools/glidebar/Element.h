// What every command needs: an element made and released through the
// module's entry points, loaded from and stored to project-stream files,
// and UTF-16 text printed as UTF-8.
#pragma once

#include <memory>
#include <string>

#include "core/Exports.h"
#include "tools/glidebar/CommandLine.h"

namespace cli {

struct ElementDeleter {
    void operator()(CTesselExtension* element) const { DeleteExtensionObject(element); }
};
using Element = std::unique_ptr<CTesselExtension, ElementDeleter>;

// A new element with its defaults.
Element NewElement();
// A new element loaded from a stream file; a Failure names the file and the
// archive error when it cannot be read, does not load or holds bytes after
// the element.
Element LoadElement(const std::string& path);
// Stores the element's stream into the file, whole or not at all.
void StoreElement(CTesselExtension& element, const std::string& path);

// Writes UTF-16 text as UTF-8 to standard output, exactly, nothing added.
void PrintText(const CString& text);

CString ToText(const std::string& utf8);

// The argument of every command that reads an element.
constexpr Argument kElementFile{"FILE", "the element's project-stream file"};

// The font-folder options of every command that draws or writes the
// element; they default to the folders the build laid out from the npm font
// packages.
Option FontLibraryOption();
Option FontAwesomeOption();
// Hands the element the folders those options give, as a host hands its own.
void UseFontFolders(CTesselExtension& element, const Parsed& parsed);
// Makes the Font Awesome file and every font of the icon-font library known
// to the drawing layer, as fonts a host has installed, so that the family
// names the element draws with find them.
void RegisterFonts(CTesselExtension& element);

}  // namespace cli
