// FreeType for the platform files that read fonts: a library per thread and
// a face that is released with its owner.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/String.h"

namespace platform {

class FreeTypeFace {
public:
    // Opens the font file; `ok()` tells whether it holds a font.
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
    FT_Face m_face = nullptr;
};

}  // namespace platform
