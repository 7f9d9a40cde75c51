// The colour popup painted on the raster surface beside the same drawing
// done with Cairo directly.
//
// BM_PaintColorPopup paints the open popup (default box, 140 cells with one
// chosen and one hot, "More Colors..." box) on the headless back-end into a
// CCairoDC, through its off-screen bitmap as on the screen.
// BM_PaintColorPopupCairo, the peer, makes the same fills on an off-screen
// image of its own, draws the two labels centred and copies the image: the
// layer's overhead is the ratio of the two times.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <stdexcept>
#include <string>

#include "controls/ColorPicker.h"
#include "platform/CairoDC.h"
#include "platform/headless/Headless.h"

namespace {

// Times two ways of making one picture: the popup window painting itself through the device
// context layer, and a hand-written Cairo copy of that drawing. Each benchmark first builds the
// same OpenPopup, and the peer reads its rectangles, margin and cell colours from that live popup,
// so both follow one layout. The two indices below tie the sides together: the fixture selects and
// hovers these cells, and the peer highlights the same two. Opening the popup stays outside the
// timed loops.
constexpr int kChosen = 10;
constexpr int kHot = 40;

// A picker in a window, with its popup open.
struct OpenPopup {
    // The back-end is chosen and reset before any window exists, and the picker gets its text and
    // colour before the click that opens the popup. The popup is then found as the window holding
    // the mouse capture; if nothing suitable holds it, the cast gives null and the constructor
    // throws rather than let an empty paint be timed.
    OpenPopup() {
        ui::UseBackend(&headless::Backend());
        headless::Reset();
        parent.CreateEx(0, u"Window", u"", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0);
        picker.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30}, &parent, 1);
        picker.SetDefaultBoxText(u"default");
        picker.selectedColor = CColorPopup::Colors()[kChosen].color;
        ui::input::Click(picker.GetSafeHwnd());
        popup = dynamic_cast<CColorPopup*>(CWnd::GetCapture());
        if (popup == nullptr) throw std::runtime_error("the popup did not open");
        const RECT hot = popup->CellRect(kHot);
        ui::input::Mouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, POINT{hot.left + 5, hot.top + 5});
        popup->GetClientRect(&client);
    }
    // Runs before the members are destroyed, so the window goes while the picker object still
    // exists.
    ~OpenPopup() { parent.DestroyWindow(); }

    CWnd parent;
    CColorPicker picker;
    CColorPopup* popup = nullptr;
    RECT client;
};

void Fill(cairo_t* cr, const RECT& r, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// A one-pixel frame as four fills, the way the device context draws one.
void Frame(cairo_t* cr, const RECT& r, COLORREF c) {
    // The top and left strips stop one pixel short, and the bottom and right strips run full
    // length. For a 10 x 10 box at the origin the top covers x 0 to 8 and the right strip fills
    // the corner at x 9. Some corners are painted twice, which is harmless with an opaque colour.
    Fill(cr, RECT{r.left, r.top, r.right - 1, r.top + 1}, c);
    Fill(cr, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, c);
    Fill(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    Fill(cr, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
}

RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void Label(cairo_t* cr, const char* text, const RECT& r) {
    cairo_text_extents_t extents;
    cairo_font_extents_t font;
    cairo_text_extents(cr, text, &extents);
    cairo_font_extents(cr, &font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Cairo places text by its baseline, so y is the top of the centred line plus the ascent: in a
    // box from 0 to 20, a height of 14 and an ascent of 11 give top 3 and baseline 14.
    cairo_move_to(cr, (r.left + r.right - extents.x_advance) / 2,
                  r.top + (r.bottom - r.top - font.height) / 2 + font.ascent);
    cairo_show_text(cr, text);
}

void PaintWithCairo(cairo_t* target, const CColorPopup& popup, const RECT& client) {
    constexpr COLORREF window = RGB(255, 255, 255);
    constexpr COLORREF shadow = RGB(128, 128, 128);
    constexpr COLORREF background = RGB(0xFC, 0xF1, 0xC2);
    constexpr COLORREF frame = RGB(0xF2, 0x95, 0x36);
    const int m = popup.margin;
    cairo_surface_t* image =
        cairo_surface_create_similar_image(cairo_get_target(target), CAIRO_FORMAT_RGB24, client.right, client.bottom);
    cairo_t* cr = cairo_create(image);
    cairo_font_face_t* face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 12);

    Fill(cr, client, window);
    // This fill and the next put white on white and change no pixel, but they are part of the
    // measured work: without them the peer would be cheaper and the ratio higher.
    Fill(cr, popup.defaultRect, window);
    Fill(cr, Shrunk(popup.defaultRect, 1), window);
    Frame(cr, Shrunk(popup.defaultRect, 1 + 2 * m), shadow);
    Label(cr, "default", popup.defaultRect);
    for (int cell = 0; cell < CColorPopup::colorCount; ++cell) {
        const RECT r = popup.CellRect(cell);
        const bool highlighted = cell == kChosen || cell == kHot;
        Fill(cr, r, highlighted ? background : window);
        if (highlighted) Frame(cr, r, frame);
        // Leaves one pixel for the highlight frame plus the margin. With a margin of 2, an
        // 18-pixel cell holds a 12-pixel swatch, of which 10 are colour inside the grey frame.
        const RECT swatch = Shrunk(r, m + 1);
        Frame(cr, swatch, shadow);
        Fill(cr, Shrunk(swatch, 1), CColorPopup::Colors()[size_t(cell)].color);
    }
    const RECT& more = popup.moreColorsRect;
    Fill(cr, RECT{more.left + 2 * m, more.top, more.right - 2 * m, more.top + 1}, shadow);
    Fill(cr, RECT{more.left + 2 * m, more.top + 1, more.right - 2 * m, more.top + 2}, window);
    const RECT box{more.left, more.top + 2 * m, more.right, more.bottom};
    Fill(cr, box, window);
    Fill(cr, Shrunk(box, 1), window);
    Label(cr, "More Colors...", box);
    Frame(cr, client, shadow);

    cairo_font_face_destroy(face);
    cairo_destroy(cr);
    // The target takes its own reference to the image, so the destroy below only drops this
    // function's.
    cairo_set_source_surface(target, image, 0, 0);
    cairo_paint(target);
    cairo_surface_destroy(image);
}

void BM_PaintColorPopup(benchmark::State& state) {
    OpenPopup open;
    const auto dc = CCairoDC::Create(open.client.right, open.client.bottom, 96);
    if (dc == nullptr) throw std::runtime_error("no surface");
    for (auto _ : state) {
        ui::input::Paint(open.popup->GetSafeHwnd(), dc.get());
        benchmark::DoNotOptimize(dc->GetPixel(0, 0));
    }
}
BENCHMARK(BM_PaintColorPopup)->Unit(benchmark::kMicrosecond);

void BM_PaintColorPopupCairo(benchmark::State& state) {
    OpenPopup open;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, open.client.right, open.client.bottom);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        PaintWithCairo(cr, *open.popup, open.client);
        // Cairo must finish pending drawing before the pixel data is read directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PaintColorPopupCairo)->Unit(benchmark::kMicrosecond);

}  // namespace
