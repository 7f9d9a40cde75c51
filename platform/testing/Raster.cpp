/*
 * Turns an outline or a glyph into an 8-bit coverage image by two separate routes: cairo fills a
 * list of points, while FreeType renders a font's glyph straight into the image's buffer. Both
 * routes start from a zeroed image and return it as it stands when a later step cannot go on, so a
 * caller sees an empty picture rather than an error.
 */
#include "platform/testing/Raster.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/FreeTypeFace.h"

namespace platform {
namespace {

GrayImage BlankImage(int width, int height) {
    GrayImage image;
    // Without a positive size the coverage stays empty, which both callers test before they set up
    // any drawing.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.coverage.assign(size_t(width) * size_t(height), 0);
    return image;
}

void TraceOutline(cairo_t* cr, const std::vector<OutlinePoint>& outline) {
    for (size_t i = 0; i < outline.size(); ++i) {
        const OutlinePoint& p = outline[i];
        switch (p.type & ~kOutlineClose) {
        case kOutlineStart:
            cairo_move_to(cr, p.x, p.y);
            break;
        case kOutlineLine:
            cairo_line_to(cr, p.x, p.y);
            break;
        case kOutlineBezier:
            // A curve takes three entries, this one and the next two; what was traced before it is
            // kept.
            if (i + 2 >= outline.size()) return;
            cairo_curve_to(cr, p.x, p.y, outline[i + 1].x, outline[i + 1].y, outline[i + 2].x, outline[i + 2].y);
            i += 2;
            break;
        }
        // After a curve, i stands on its end point, so the close flag is read from the last of the
        // three points.
        if ((outline[i].type & kOutlineClose) != 0) cairo_close_path(cr);
    }
}

}  // namespace

GrayImage FillOutline(const std::vector<OutlinePoint>& outline, int width, int height) {
    GrayImage image = BlankImage(width, height);
    if (image.coverage.empty()) return image;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, width, height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return image;
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
    TraceOutline(cr.get(), outline);
    cairo_fill(cr.get());
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // cairo aligns its rows, so the stride can exceed the width and the rows are copied one at a
    // time.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; row < height; ++row)
        std::memcpy(&image.coverage[size_t(row) * size_t(width)], data + size_t(row) * size_t(stride), size_t(width));
    return image;
}

// FreeType's outline units are 1/64 pixel: a dx of 1.5 becomes 96, and a dy of 2 in an image 20
// high becomes 18 * 64 = 1152.
GrayImage RenderGlyph(const CString& fontPath, char32_t code, int emPixels, double dx, double dy, int width,
                      int height) {
    GrayImage image = BlankImage(width, height);
    if (image.coverage.empty()) return image;
    FreeTypeFace face(fontPath);
    FT_Outline* outline = face.LoadOutline(code, emPixels);
    if (outline == nullptr) return image;
    // The bitmap's bottom row lies at y 0 of FreeType's upward coordinates,
    // so a point at y (downwards) lands in row y when moved up by the height.
    FT_Outline_Translate(outline, FT_Pos(std::lround(dx * 64)), FT_Pos(std::lround((height - dy) * 64)));
    // The positive pitch puts the top row first in the buffer, the order GrayImage uses.
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(height);
    bitmap.width = unsigned(width);
    bitmap.pitch = width;
    bitmap.buffer = image.coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(face.get()->glyph->library, outline, &bitmap);
    return image;
}

}  // namespace platform
