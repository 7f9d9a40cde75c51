// Font files read privately (without installing them) through the font
// engine: the family name recorded in a file and the outline of a glyph.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/String.h"

namespace platform {

// The family name recorded in the font file; empty when the file cannot be
// read or holds no font.
CString FontFamilyName(const CString& path);

// Point types of an outline: a figure starts, a line or a cubic Bezier
// segment (three points: two control points and the end point) leads to the
// point; the close flag marks the last point of a closed figure.
enum OutlinePointType : uint8_t {
    kOutlineStart = 0x00,
    kOutlineLine = 0x01,
    kOutlineBezier = 0x03,
    kOutlineClose = 0x80,
};

struct OutlinePoint {
    double x = 0;  // pixels, to the right
    double y = 0;  // pixels, downwards
    uint8_t type = kOutlineStart;
};

// The unhinted outline of the character `code` of the font file at an em
// size of `emPixels` pixels, pen at 0, 0 on the baseline, y downwards.
// Quadratic segments come as cubic ones; every figure is closed. Empty when
// the file holds no font, the font has no glyph for the character, or the
// glyph has no outline.
std::vector<OutlinePoint> GlyphOutline(const CString& path, char32_t code, int emPixels);

}  // namespace platform
