// The SVG font lookup on an arbitrary SVG font: the input's first part names
// the icon, the rest is the font, written where the Font Awesome folder and
// the library's Material Icons folder keep their SVG fonts, in one
// temporary folder per process.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/TesselExtension.h"
#include "fuzz/FuzzInput.h"
#include "tests/support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::TempFolder folder(fuzz::ScratchParent());
    static const bool laidOut = std::filesystem::create_directory(folder / "Material Icons");
    fuzz::Check(laidOut);
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 2);
    const CString iconName = platform::From8Bit(parts[0]);
    for (const char* file : {"fontawesome-webfont.svg", "Material Icons/MaterialIcons-Regular.svg"})
        fuzz::WriteScratchFile(folder / file, parts[1]);

    CTesselExtension element;
    const CString path = platform::FromUtf8(folder.path() + "/");
    element.SetFontLibraryFolder(path.c_str(), path.c_str());
    int unitsPerEm = 0, horizAdvX = 0;
    element.GetFontAwesomeSVG(iconName, unitsPerEm, horizAdvX);
    element.GetMaterialIconSVG(iconName, unitsPerEm, horizAdvX);
    return 0;
}
