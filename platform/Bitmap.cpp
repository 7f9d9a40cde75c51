#include "platform/Bitmap.h"

#include <cstddef>

namespace platform {

HBITMAP CreateBitmap24(int width, int height, const uint8_t* bgrPixels) {
    if (width <= 0 || height <= 0 || bgrPixels == nullptr) return nullptr;
    auto* bitmap = new PlatformBitmap;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.assign(bgrPixels, bgrPixels + size_t(width) * size_t(height) * 3);
    return bitmap;
}

void DeleteBitmap(HBITMAP bitmap) { delete bitmap; }

}  // namespace platform
