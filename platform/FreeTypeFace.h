// FreeType for the platform files that read fonts: a library per thread and
// a face that is released with its owner.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>

#include "platform/String.h"

namespace platform {

class FreeTypeFace {
public:
    // Reads the font file; `ok()` tells whether it is a regular file that
    // holds a font.
    explicit FreeTypeFace(const CString& path);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    bool ok() const { return m_face != nullptr; }
    FT_Face get() const { return m_face; }

    // Loads the unhinted outline of the character at an em size of
    // `emPixels` pixels into the glyph slot; null when there is none.
    FT_Outline* LoadOutline(char32_t code, int emPixels);

private:
    std::string m_bytes;  // the font file; FreeType reads it for as long as the face lives
    FT_Face m_face = nullptr;
};

}  // namespace platform
