/*
 * Owns a Cairo image surface and a context on it, and wraps the calls that set the context's
 * drawing state and read it back.
 */
#include "platform/testing/CairoContext.h"

#include <cairo.h>

#include <cmath>

namespace {

// Rounds to the nearest step, so that a channel divided by 255 in SetSource returns as the same
// byte even if the product falls slightly short.
uint8_t Channel(double value) { return uint8_t(std::lround(value * 255)); }

}  // namespace

// The image must exist before cairo_create uses it, which relies on m_image being declared before
// m_cr.
CCairoContext::CCairoContext(int width, int height)
    : m_image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), m_cr(cairo_create(m_image)) {}

CCairoContext::~CCairoContext() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_image);
}

void CCairoContext::Paint(COLORREF colour) {
    SetSource(colour);
    cairo_paint(m_cr);
}

void CCairoContext::SetSource(COLORREF colour) {
    cairo_set_source_rgb(m_cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

void CCairoContext::Translate(double dx, double dy) { cairo_translate(m_cr, dx, dy); }

std::optional<COLORREF> CCairoContext::Source() const {
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (cairo_pattern_get_rgba(cairo_get_source(m_cr), &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return RGB(Channel(red), Channel(green), Channel(blue));
}

void CCairoContext::UserToDevice(double& x, double& y) const { cairo_user_to_device(m_cr, &x, &y); }

bool CCairoContext::DrawsOver() const { return cairo_get_operator(m_cr) == CAIRO_OPERATOR_OVER; }
