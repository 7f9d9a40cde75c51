// Grey-scale rasterising, for tests that compare drawn shapes pixel by
// pixel: an outline filled by the vector graphics library, and a glyph
// rendered by the font engine itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/FontFile.h"
#include "platform/String.h"

namespace platform {

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // rows from top to bottom, 0 empty to 255 covered
};

// Fills the outline's figures with the nonzero rule, anti-aliased. Points
// are typed as GlyphOutline's, in pixels of the image; a figure without the
// close flag is filled as if closed. Filling stops before a Bezier segment
// that lacks points.
GrayImage FillOutline(const std::vector<OutlinePoint>& outline, int width, int height);

// The font engine's own anti-aliased rendering of the character's unhinted
// glyph at an em size of `emPixels` pixels, the glyph's outline (in the
// coordinates of GlyphOutline) moved by dx, dy. Empty coverage (all 0) when
// the font or the glyph is missing.
GrayImage RenderGlyph(const CString& fontPath, char32_t code, int emPixels, double dx, double dy, int width,
                      int height);

}  // namespace platform
