// The preview on the raster surface beside the same drawing done with Cairo
// directly.
//
// BM_DrawPreview draws the default element at 500 x 80 through the device
// context, fonts created per call as the element does. BM_DrawPreviewCairo,
// the peer, makes the same fills and text with Cairo's own calls: two font
// faces per call, the labels measured and centred, glyph and label each with
// its shadow. The layer's overhead is the ratio of the two times.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TesselExtension.h"
#include "iconfonts/IconFontTables.h"
#include "platform/CairoDC.h"

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 80;

void RegisterFontAwesome() {
    static const bool registered =
        platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf"));
    if (!registered) throw std::runtime_error("cannot load the Font Awesome font");
}

void SetColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void FillRect(cairo_t* cr, double left, double top, double right, double bottom, COLORREF c) {
    SetColour(cr, c);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
}

// The text centred horizontally in [left, right) with its cell's top at
// `top`, and its shadow.
void Text(cairo_t* cr, const CTesselExtension& e, const std::string& text, double left, double right, double top) {
    cairo_text_extents_t extents;
    cairo_font_extents_t font;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_font_extents(cr, &font);
    const double x = std::floor((left + right - extents.x_advance) / 2);
    const double y = top + font.ascent;
    SetColour(cr, e.shadowColor);
    cairo_move_to(cr, x + e.shadowOffsetX, y + e.shadowOffsetY);
    cairo_show_text(cr, text.c_str());
    SetColour(cr, e.textColor);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawWithCairo(cairo_t* cr, const CTesselExtension& e, const std::vector<std::string>& glyphs) {
    cairo_font_face_t* label = cairo_toy_font_face_create("Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_face_t* icon =
        cairo_toy_font_face_create("FontAwesome", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const int count = int(e.items.size());
    const int cellWidth = kWidth / count - e.borderWidth;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        const std::string text = platform::ToUtf8(e.items[size_t(i)].text);
        cairo_set_font_face(cr, label);
        cairo_set_font_size(cr, 16);
        cairo_font_extents_t font;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        cairo_font_extents(cr, &font);
        FillRect(cr, x, 0, x + cellWidth, kHeight, e.items[size_t(i)].color);
        const double top = std::floor((kHeight - (font.height + e.iconSize + e.spacing)) / 2);
        cairo_set_font_face(cr, icon);
        cairo_set_font_size(cr, e.iconSize);
        Text(cr, e, glyphs[size_t(i)], x, x + cellWidth, top);
        cairo_set_font_face(cr, label);
        cairo_set_font_size(cr, 16);
        Text(cr, e, text, x, x + cellWidth, top + e.iconSize + e.spacing);
        x += cellWidth;
        if (i + 1 < count) FillRect(cr, x, 0, x + e.borderWidth, kHeight, e.borderColor);
        x += e.borderWidth;
    }
    cairo_font_face_destroy(icon);
    cairo_font_face_destroy(label);
}

struct Peer {
    Peer() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), cr(cairo_create(surface)) {
        RegisterFontAwesome();
        for (const CMenuItem& item : element.items) glyphs.push_back(platform::ToUtf8(FontAwesomeGlyph(item.icon)));
    }
    ~Peer() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Run() {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        DrawWithCairo(cr, element, glyphs);
        cairo_surface_flush(surface);
    }
    CTesselExtension element;
    std::vector<std::string> glyphs;
    cairo_surface_t* surface;
    cairo_t* cr;
};

void BM_DrawPreview(benchmark::State& state) {
    RegisterFontAwesome();
    CTesselExtension element;
    const auto dc = CCairoDC::Create(kWidth, kHeight, 96);
    const RECT box{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        dc->Clear(RGB(255, 255, 255));
        element.Draw(dc.get(), &box);
        benchmark::DoNotOptimize(dc->GetPixel(0, 0));
    }
}
BENCHMARK(BM_DrawPreview)->Unit(benchmark::kMicrosecond);

void BM_DrawPreviewCairo(benchmark::State& state) {
    Peer peer;
    for (auto _ : state) {
        peer.Run();
        benchmark::DoNotOptimize(peer.surface);
    }
}
BENCHMARK(BM_DrawPreviewCairo)->Unit(benchmark::kMicrosecond);

}  // namespace
