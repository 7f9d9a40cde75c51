// SVG path data rasterised in grey-scale, to compare it pixel by pixel with
// the font engine's rendering of a glyph (platform::RenderGlyph).
#pragma once

#include <string_view>

#include "platform/testing/Raster.h"

namespace support {

// Fills SVG path data made of absolute "M", "L", "C" and "Z" commands with the
// nonzero rule, anti-aliased. Drawing stops at the first text it cannot read.
platform::GrayImage FillSvgPath(std::string_view pathData, int width, int height);

}  // namespace support
