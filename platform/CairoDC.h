// A raster device context: an ARGB image drawn with Cairo, fonts matched by
// face name through fontconfig and loaded with FreeType, written as PNG. It
// draws on an image of its own, or on a Cairo context it borrows (a
// toolkit's, for a widget).
#pragma once

#include <memory>

#include "platform/DeviceContext.h"

typedef struct _cairo cairo_t;  // as Cairo declares it

namespace platform {

// Makes a font file known to the font matcher for the rest of the process,
// under the family names recorded in it. False when the file is not a font
// fontconfig can read.
bool RegisterFontFile(const CString& path);

// Leaves fontconfig's state alone at the process's end, for a process in
// which a toolkit holds fontconfig objects of its own: releasing it under
// them fails fontconfig's own checks.
void KeepFontConfigAtExit();

}  // namespace platform

class CCairoDC : public CDC {
public:
    // A surface of width × height pixels at `dpi` dots per inch in both
    // directions, every pixel transparent black; null when a side is not in
    // 1..kMaxSide, dpi is not positive or the image cannot be made.
    static std::unique_ptr<CCairoDC> Create(int width, int height, int dpi);
    // Draws through `cr`, whose user space is taken as device pixels, over
    // an area of width × height of them; null for the same reasons as
    // Create or a context in an error state. Cairo's state (source, clip,
    // operator) is restored when this context ends; the caller keeps `cr`.
    static std::unique_ptr<CCairoDC> Borrow(cairo_t* cr, int width, int height, int dpi);
    ~CCairoDC() override;

    int Width() const { return width; }
    int Height() const { return height; }

    // Fills every pixel with the opaque colour.
    void Clear(COLORREF colour);
    // The colour of a pixel (channels as stored: premultiplied, so a pixel
    // that is not opaque reads as if over black); black outside the image
    // and on a borrowed context that does not draw into an image. A
    // borrowed context's image is read in its own pixels, whatever the
    // context's transformation.
    COLORREF GetPixel(int x, int y) const;
    // Writes the image as PNG, whole or not at all.
    bool WritePng(const CString& path) const;

    // A true-colour device: RASTERCAPS has RC_BITBLT and not RC_PALETTE.
    int GetDeviceCaps(int index) const override;
    // Never null. Face names are matched through fontconfig with the
    // generic "sans-serif" face as the fallback; a bold or italic request
    // that the matched face lacks is synthesised. Sizes are kept within
    // 1..4096 pixels.
    std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& description) override;
    SIZE GetTextExtent(CStringView text) override;
    void FillSolidRect(const RECT& rect, COLORREF colour) override;
    int DrawText(CStringView text, const RECT& rect, unsigned format) override;
    // Inverts by Cairo's difference operator with white, which is exact on
    // opaque pixels, so it works on any target; a pixel that is not opaque
    // does not come back.
    void DrawFocusRect(const RECT& rect) override;
    std::unique_ptr<CDC> CreateCompatibleDC() override;
    // An opaque RGB image.
    std::unique_ptr<CBitmap> CreateCompatibleBitmap(int width, int height) override;
    // The source's image painted onto this context's target.
    bool BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop) override;

protected:
    bool UseBitmap(CBitmap& bitmap) override;

private:
    class Font;
    class Bitmap;
    struct Surface;
    CCairoDC(std::unique_ptr<Surface> surface, int width, int height, int dpi);
    const Font& Selected() const;

    std::unique_ptr<Surface> surface;
    int width;
    int height;
    int dpi;
};
