#include "tests/support/Raster.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <charconv>
#include <cstring>
#include <memory>

#include "platform/FreeTypeFace.h"

namespace support {
namespace {

GrayImage BlankImage(int width, int height) {
    GrayImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.coverage.assign(size_t(width) * size_t(height), 0);
    return image;
}

// Reads the path data's commands and numbers in order.
class PathReader {
public:
    explicit PathReader(std::string_view text) : m_text(text) {}

    // The next command letter, or 0 at the end or before unreadable text.
    char Command() {
        SkipSeparators();
        if (m_pos >= m_text.size() || !std::isalpha(static_cast<unsigned char>(m_text[m_pos]))) return 0;
        return m_text[m_pos++];
    }
    bool Number(double& value) {
        SkipSeparators();
        const char* first = m_text.data() + m_pos;
        const auto [end, error] = std::from_chars(first, m_text.data() + m_text.size(), value);
        if (error != std::errc()) return false;
        m_pos += size_t(end - first);
        return true;
    }
    bool Numbers(double* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!Number(values[i])) return false;
        return true;
    }

private:
    void SkipSeparators() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == ',')) ++m_pos;
    }
    std::string_view m_text;
    size_t m_pos = 0;
};

void TracePath(cairo_t* cr, std::string_view pathData) {
    PathReader reader(pathData);
    double v[6];
    for (char command = reader.Command(); command != 0; command = reader.Command()) {
        if (command == 'M' && reader.Numbers(v, 2)) {
            cairo_move_to(cr, v[0], v[1]);
        } else if (command == 'L' && reader.Numbers(v, 2)) {
            cairo_line_to(cr, v[0], v[1]);
        } else if (command == 'C' && reader.Numbers(v, 6)) {
            cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (command == 'Z') {
            cairo_close_path(cr);
        } else {
            return;
        }
    }
}

}  // namespace

GrayImage FillSvgPath(std::string_view pathData, int width, int height) {
    GrayImage image = BlankImage(width, height);
    if (image.coverage.empty()) return image;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, width, height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return image;
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
    TracePath(cr.get(), pathData);
    cairo_fill(cr.get());
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; row < height; ++row)
        std::memcpy(&image.coverage[size_t(row) * size_t(width)], data + size_t(row) * size_t(stride), size_t(width));
    return image;
}

GrayImage RenderGlyph(const CString& fontPath, char32_t code, int emPixels, double dx, double dy, int width,
                      int height) {
    GrayImage image = BlankImage(width, height);
    if (image.coverage.empty()) return image;
    platform::FreeTypeFace face(fontPath);
    FT_Outline* outline = face.LoadOutline(code, emPixels);
    if (outline == nullptr) return image;
    // The bitmap's bottom row lies at y 0 of FreeType's upward coordinates,
    // so a point at y (downwards) lands in row y when moved up by the height.
    FT_Outline_Translate(outline, FT_Pos(std::lround(dx * 64)), FT_Pos(std::lround((height - dy) * 64)));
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

}  // namespace support
