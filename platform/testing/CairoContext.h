// A Cairo context of the caller's own over an image, as a toolkit hands one
// to a widget, made without a toolkit: drawing through CCairoDC::Borrow is
// checked on it, and the state the borrower must leave as it was is read
// back from it.
#pragma once

#include <optional>

#include "platform/Geometry.h"

// As Cairo declares them.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CCairoContext {
public:
    // An opaque RGB image of width × height pixels. A side Cairo cannot
    // make leaves the context in an error state, which Borrow refuses.
    CCairoContext(int width, int height);
    ~CCairoContext();
    CCairoContext(const CCairoContext&) = delete;
    CCairoContext& operator=(const CCairoContext&) = delete;

    cairo_t* get() const { return m_cr; }

    // Makes the opaque colour the source and paints the clip with it.
    void Paint(COLORREF colour);
    void SetSource(COLORREF colour);
    // Moves the origin of user space, as a window does for a widget in it.
    void Translate(double dx, double dy);

    // The source's colour, its alpha left out; none when the source is not
    // a solid colour.
    std::optional<COLORREF> Source() const;
    // The point of user space, in device pixels.
    void UserToDevice(double& x, double& y) const;
    // Whether drawing goes over what is there, Cairo's default operator.
    bool DrawsOver() const;

private:
    cairo_surface_t* m_image;
    cairo_t* m_cr;
};
