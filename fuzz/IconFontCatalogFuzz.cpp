// The icon-font catalog and GetIconSVG on a library folder whose files come
// from the input, in parts: the font file, the ".json" map (left out when
// empty, so that the ".ijmap" is read), the ".ijmap" map, an icon name and
// the font size in points. The files are written into one temporary folder
// per process (in memory where the system offers it) and replaced by every
// input.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/TesselExtension.h"
#include "fuzz/FuzzInput.h"
#include "iconfonts/IconFontCatalog.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr char16_t kFontName[] = u"Fuzzed Icons";
// At most this many map entries are drawn as SVG, to keep each input fast.
constexpr size_t kDrawnEntries = 2;

void Place(const std::string& path, std::string_view bytes, bool keepEmpty = true) {
    std::error_code ignored;
    if (bytes.empty() && !keepEmpty) {
        std::filesystem::remove(path, ignored);
        return;
    }
    fuzz::WriteScratchFile(path, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::TempFolder library(fuzz::ScratchParent());
    static const std::string folder = [] {
        const std::string path = library / platform::ToUtf8(kFontName);
        std::filesystem::create_directory(path);
        return path + "/";
    }();
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 5);
    Place(folder + "icons.ttf", parts[0]);
    Place(folder + "icons.json", parts[1], false);
    Place(folder + "icons.ijmap", parts[2]);
    const CString iconName = platform::From8Bit(parts[3]);

    CTesselExtension element;
    const CString libraryText = platform::FromUtf8(library.path() + "/");
    element.SetFontLibraryFolder(libraryText.c_str(), libraryText.c_str());
    element.iconFontName = kFontName;
    if (!parts[4].empty()) element.fontSize = platform::ParseLeadingInt(platform::From8Bit(parts[4]));

    CStringArray entries;
    element.GetIconFontMap(kFontName, entries);
    fuzz::Check(!entries.empty());
    fuzz::Check(element.GetIconFontFileName(kFontName) == platform::FromUtf8(folder + "icons.ttf"));
    element.GetFamilyName(kFontName);
    element.GetIconFontGlyph(kFontName, iconName);
    fuzz::Check(element.GetIconFontGlyph(kFontName, iconName) == LibraryIconGlyph(libraryText, kFontName, iconName));
    element.GetIconSVG(iconName, u"icon");
    for (size_t i = 0; i < entries.size() && i < kDrawnEntries; ++i) {
        const CString name = entries[i].substr(0, entries[i].find(u'|'));
        GlyphFromCode(CStringView(entries[i]).substr(name.size() + (name.size() < entries[i].size())));
        element.GetIconSVG(name, u"icon");
    }

    // The page output asks the catalog for every item's icon.
    element.inlineSvg = 1;
    element.items.resize(1);
    element.items[0].icon = iconName;
    element.GetHtml(nullptr);
    element.GetCSS();
    return 0;
}
