// The steps that turn a glyph outline into an inline SVG element.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/FontFile.h"
#include "platform/String.h"

// One outline point in whole pixels, with its type (platform::OutlinePointType;
// the marker bits 0x10 and 0x20 are ignored).
struct SvgPoint {
    int x = 0;
    int y = 0;
    uint8_t type = 0;
};

// The outline in the em x em box: points rounded, its top-left corner moved
// to 0, 0, then centred when it is narrower than the box.
std::vector<SvgPoint> PlaceOutline(std::span<const platform::OutlinePoint> outline, int em);

// Path data with the commands "M", "L", "C" and "Z". A figure closed by a
// line ends in "Z "; one closed by a Bezier segment stays open until the
// next figure starts.
CString WritePathData(std::span<const SvgPoint> points);

// The five-line SVG element with the em x em box around the path data.
CString SvgElement(CStringView cssClass, int em, CStringView pathData);
