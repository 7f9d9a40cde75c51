// Bitmaps handed across the host interface. The creator of a handle gives it
// to the caller, who releases it with DeleteBitmap.
#pragma once

#include <cstdint>
#include <vector>

struct PlatformBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    // Rows from top to bottom, each pixel blue, green, red; no row padding.
    std::vector<uint8_t> pixels;
};
using HBITMAP = PlatformBitmap*;

namespace platform {

// A new 24-bit bitmap with the given pixels (width * height * 3 bytes).
HBITMAP CreateBitmap24(int width, int height, const uint8_t* bgrPixels);
// Frees a bitmap made by CreateBitmap24; null is ignored.
void DeleteBitmap(HBITMAP bitmap);

}  // namespace platform
