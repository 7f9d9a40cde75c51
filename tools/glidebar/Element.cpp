/*
 * Creates, loads and stores elements for the commands and gives them their fonts. Loading and
 * storing run the same Serialize call on an archive opened in the matching mode, and archive
 * exceptions become a Failure that names the path. Fonts take two steps: UseFontFolders sets the
 * folders from the parsed options, then RegisterFonts reads paths back from the element, so
 * folders must be set first.
 */
#include "tools/glidebar/Element.h"

#include <cstdio>
#include <string>

#include "platform/Archive.h"
#include "platform/CairoDC.h"
#include "platform/FileSystem.h"
#include "tools/glidebar/Command.h"

namespace cli {
namespace {

const char* Describe(CArchiveException::Cause cause) {
    switch (cause) {
        case CArchiveException::endOfFile: return "the stream ends before the element does (truncated or not an element stream)";
        case CArchiveException::readFailed: return "cannot be read";
        case CArchiveException::writeFailed: return "cannot be written";
        case CArchiveException::wrongMode: return "archive used in the wrong mode";
    }
    // Reached for a cause the switch does not list.
    return "archive error";
}

}  // namespace

Element NewElement() {
    // Owned from the start, so an element whose loading fails later is released through its
    // deleter as the exception leaves LoadElement.
    Element element(CreateExtensionObject());
    if (!element) throw Failure("cannot create an element");
    return element;
}

Element LoadElement(const std::string& path) {
    Element element = NewElement();
    try {
        CArchive archive(ToText(path), CArchive::load);
        element->Serialize(archive);
        // The element reads only its own bytes, as inside a host's project
        // file; a stream file holds that one element and nothing more.
        if (archive.Remaining() != 0)
            throw Failure(path + ": " + std::to_string(archive.Remaining()) +
                          " byte(s) follow the element (corrupt or not an element stream)");
    } catch (const CArchiveException& error) {
        throw Failure(path + ": " + Describe(error.m_cause));
    }
    return element;
}

void StoreElement(CTesselExtension& element, const std::string& path) {
    try {
        CArchive archive(ToText(path), CArchive::store);
        element.Serialize(archive);
        // Closed inside the try, so that an archive error raised on closing is also reported with
        // the path.
        archive.Close();
    } catch (const CArchiveException& error) {
        throw Failure(path + ": " + Describe(error.m_cause));
    }
}

void PrintText(const CString& text) {
    const std::string bytes = platform::ToUtf8(text);
    // Writing by length keeps embedded zero characters, which a C string call would stop at.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

CString ToText(const std::string& utf8) { return platform::FromUtf8(utf8); }

Option FontLibraryOption() {
    // The name must match the key UseFontFolders looks up.
    return {.name = "--font-library", .value = "DIR", .help = "the icon-font library folder, a folder per font",
            .rule = {Kind::Folder}, .fallback = GLIDEBAR_DEFAULT_FONT_LIBRARY};
}

Option FontAwesomeOption() {
    return {.name = "--fontawesome", .value = "DIR", .help = "the Font Awesome folder: its font and style sheet",
            .rule = {Kind::Folder}, .fallback = GLIDEBAR_DEFAULT_FONTAWESOME};
}

void UseFontFolders(CTesselExtension& element, const Parsed& parsed) {
    // The converted strings live only until this call returns.
    element.SetFontLibraryFolder(ToText(parsed["--font-library"].text).c_str(),
                                 ToText(parsed["--fontawesome"].text).c_str());
}

void RegisterFonts(CTesselExtension& element) {
    const CString fontAwesome = element.GetFontAwesomeFileName();
    if (!platform::RegisterFontFile(fontAwesome))
        throw Failure(platform::ToUtf8(fontAwesome) + ": cannot load the font");
    for (const platform::FoundFile& folder : platform::FindFiles(element.iconFontLibraryFolder, u"")) {
        // Fonts lying directly in the library folder are skipped. Within a font's folder the
        // result of registering is not checked, so one that is refused does not stop the rest,
        // unlike Font Awesome above.
        if (!folder.isDirectory) continue;
        for (const platform::FoundFile& font : platform::FindFiles(folder.path, u".ttf"))
            platform::RegisterFontFile(font.path);
    }
}

}  // namespace cli
