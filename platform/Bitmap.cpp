/*
 * Copies a caller's pixels into a heap bitmap, so the source buffer may go once creation returns.
 */
#include "platform/Bitmap.h"

#include <cstddef>
#include <memory>

namespace platform {

HBITMAP CreateBitmap24(int width, int height, const uint8_t* bgrPixels) {
    if (width <= 0 || height <= 0 || bgrPixels == nullptr) return nullptr;
    auto bitmap = std::make_unique<PlatformBitmap>();  // freed if the pixels cannot be had
    bitmap->width = width;
    bitmap->height = height;
    // Widened before multiplying, since 30000 by 30000 pixels already need 2,700,000,000 bytes,
    // more than an int holds.
    bitmap->pixels.assign(bgrPixels, bgrPixels + size_t(width) * size_t(height) * 3);
    return bitmap.release();
}

void DeleteBitmap(HBITMAP bitmap) { delete bitmap; }

}  // namespace platform
