// A raster device context: an ARGB image drawn with Cairo, fonts matched by
// face name through fontconfig and loaded with FreeType, written as PNG.
#pragma once

#include <memory>

#include "platform/DeviceContext.h"

namespace platform {

// Makes a font file known to the font matcher for the rest of the process,
// under the family names recorded in it. False when the file is not a font
// fontconfig can read.
bool RegisterFontFile(const CString& path);

}  // namespace platform

class CCairoDC : public CDC {
public:
    // Largest width and height accepted, so an image stays within 256 MiB.
    static constexpr int kMaxSide = 8192;

    // A surface of width × height pixels at `dpi` dots per inch in both
    // directions, every pixel transparent black; null when a side is not in
    // 1..kMaxSide, dpi is not positive or the image cannot be made.
    static std::unique_ptr<CCairoDC> Create(int width, int height, int dpi);
    ~CCairoDC() override;

    int Width() const { return width; }
    int Height() const { return height; }

    // Fills every pixel with the opaque colour.
    void Clear(COLORREF colour);
    // The colour of a pixel (channels as stored: premultiplied, so a pixel
    // that is not opaque reads as if over black); black outside the image.
    COLORREF GetPixel(int x, int y) const;
    // Writes the image as PNG, whole or not at all.
    bool WritePng(const CString& path) const;

    int GetDeviceCaps(int index) const override;
    // Never null. Face names are matched through fontconfig with the
    // generic "sans-serif" face as the fallback; a bold or italic request
    // that the matched face lacks is synthesised. Sizes are kept within
    // 1..4096 pixels.
    std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& description) override;
    SIZE GetTextExtent(CStringView text) override;
    void FillSolidRect(const RECT& rect, COLORREF colour) override;
    int DrawText(CStringView text, const RECT& rect, unsigned format) override;

private:
    class Font;
    struct Surface;
    CCairoDC(std::unique_ptr<Surface> surface, int width, int height, int dpi);
    const Font& Selected() const;

    std::unique_ptr<Surface> surface;
    int width;
    int height;
    int dpi;
};
