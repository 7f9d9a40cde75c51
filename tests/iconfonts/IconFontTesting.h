// What the icon-font tests share: the laid-out font folders, an element that
// uses them, and small fixture libraries in a temporary folder.
#pragma once

#include <filesystem>
#include <string>

#include "core/TesselExtension.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace icon_testing {

inline const std::string kLibrary = GLIDEBAR_FONT_LIBRARY_DIR;
inline const std::string kFontAwesome = GLIDEBAR_FONTAWESOME_DIR;
inline const std::string kNodeModules = GLIDEBAR_NODE_MODULES;
inline const std::string kMaterialTtf = kLibrary + "Material Icons/MaterialIcons-Regular.ttf";
inline const std::string kIconicTtf = kLibrary + "Iconic/open-iconic.ttf";
inline const std::string kAwesomeTtf = kFontAwesome + "fontawesome-webfont.ttf";

inline CString Text(const std::string& utf8) { return platform::FromUtf8(utf8); }

// An element on the given folders (each ending with '/').
inline void UseFolders(CTesselExtension& element, const std::string& library, const std::string& fontAwesome) {
    const CString a = Text(library), b = Text(fontAwesome);
    element.SetFontLibraryFolder(a.c_str(), b.c_str());
}

// A library of fixture fonts in a temporary folder.
class FixtureLibrary {
public:
    std::string folder() const { return m_temp.path() + "/"; }
    // Writes `bytes` to library/font/name, making the font's folder.
    void Put(const std::string& font, const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(m_temp / font);
        support::WriteFile(m_temp / (font + "/" + name), bytes);
    }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(m_temp / relative); }

private:
    support::TempFolder m_temp;
};

// The first `size` bytes of a file.
inline std::string Head(const std::string& path, size_t size) {
    return support::ReadFile(path).substr(0, size);
}

}  // namespace icon_testing
