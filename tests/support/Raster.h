// Grey-scale rasterising, to compare drawn shapes pixel by pixel: SVG path
// data filled with the vector graphics library, and a glyph rendered by the
// font engine itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/String.h"

namespace support {

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // rows from top to bottom, 0 empty to 255 covered
};

// Fills SVG path data made of absolute "M", "L", "C" and "Z" commands with the
// nonzero rule, anti-aliased. Drawing stops at the first text it cannot read.
GrayImage FillSvgPath(std::string_view pathData, int width, int height);

// The font engine's own anti-aliased rendering of the character's unhinted
// glyph at an em size of `emPixels` pixels, the glyph's outline (in the
// coordinates of platform::GlyphOutline) moved by dx, dy. Empty coverage
// (all 0) when the font or the glyph is missing.
GrayImage RenderGlyph(const CString& fontPath, char32_t code, int emPixels, double dx, double dy, int width,
                      int height);

}  // namespace support
