/*
 * Keeps track of what is selected into a context and builds frames, lines and controls out of
 * FillSolidRect calls, so a derived class need only supply the fill. Fonts and bitmaps point back
 * to their context, and whichever side is destroyed first clears the link; a context that loses
 * its selected font or bitmap returns to the stock one. Pens and brushes are copied at selection
 * instead. A stock bitmap has to be set before other bitmaps can be selected, and a line starts
 * where MoveTo or the previous LineTo left the position.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <limits>
#include <utility>

// Returns -1 for a zero denominator or a result out of range, which a caller cannot tell from a
// true -1.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Half the divisor, added away from zero before the truncating division, rounds to nearest: 8
    // * 96 / 72 becomes (768 + 36) / 72 = 11.
    const int64_t half = divisor / 2;
    const int64_t result = (product >= 0 ? product + half : product - half) / divisor;
    if (result > std::numeric_limits<int>::max() || result < -std::numeric_limits<int>::max()) return -1;
    return int(result);
}

// Longer names are cut to LF_FACESIZE - 1 units, and the rest of the array is zeroed, so a
// terminator is always present.
void LOGFONT::SetFaceName(CStringView name) {
    const size_t n = std::min(name.size(), size_t(LF_FACESIZE - 1));
    std::fill(std::copy_n(name.begin(), n, lfFaceName), std::end(lfFaceName), u'\0');
}

CStringView LOGFONT::FaceName() const {
    const auto end = std::find(std::begin(lfFaceName), std::end(lfFaceName), u'\0');
    return CStringView(lfFaceName, size_t(end - std::begin(lfFaceName)));
}

// The context lists the font without owning it, so that it can clear the font's owner if it ends
// first.
CFont::CFont(CDC& owner, const LOGFONT& description) : owner(&owner), description(description) {
    owner.liveFonts.push_back(this);
}

CFont::~CFont() {
    if (owner != nullptr) owner->Forget(*this);
}

CBitmap::~CBitmap() {
    if (selectedIn != nullptr) selectedIn->Forget(*this);
}

// Links are cut before the stock objects are released. Otherwise their destructors would call
// Forget, which reselects and calls the virtual UseBitmap when the derived part is already gone.
CDC::~CDC() {
    for (CFont* font : liveFonts) font->owner = nullptr;
    selectedFont = nullptr;
    stockFont.reset();
    if (selectedBitmap != nullptr) selectedBitmap->selectedIn = nullptr;
    selectedBitmap = nullptr;
    stockBitmap.reset();
}

void CDC::SetStockFont(std::unique_ptr<CFont> font) {
    stockFont = std::move(font);
    selectedFont = stockFont.get();
}

void CDC::SetStockBitmap(std::unique_ptr<CBitmap> bitmap) {
    stockBitmap = std::move(bitmap);
    selectedBitmap = stockBitmap.get();
    selectedBitmap->selectedIn = this;
}

void CDC::Forget(const CFont& font) {
    std::erase(liveFonts, &font);
    if (selectedFont == &font) selectedFont = stockFont.get();
}

// Reached from the bitmap's destructor, so drawing must move to the stock bitmap before the old
// pixels disappear.
void CDC::Forget(const CBitmap&) {
    // Only the selected bitmap knows this context.
    selectedBitmap = stockBitmap.get();
    selectedBitmap->selectedIn = this;
    UseBitmap(*selectedBitmap);
}

LOGFONT CDC::GetDefaultGuiFont() const {
    LOGFONT font;
    // Eight points in device pixels, negative to ask for character height rather than cell height:
    // -11 at 96 dots per inch.
    font.lfHeight = -MulDiv(8, GetDeviceCaps(LOGPIXELSY), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.SetFaceName(u"sans-serif");
    return font;
}

// Refuses a font made by another context; the previous font is returned so that the caller can
// restore it.
CFont* CDC::SelectObject(CFont* font) {
    if (font == nullptr || font->owner != this) return nullptr;
    CFont* previous = selectedFont;
    selectedFont = font;
    return previous;
}

// Drawing uses the copy, while the pointer is kept just to be handed back by the next selection.
CPen* CDC::SelectObject(CPen* selected) {
    if (selected == nullptr) return nullptr;
    pen = *selected;
    return std::exchange(selectedPen, selected);
}

CBrush* CDC::SelectObject(CBrush* selected) {
    if (selected == nullptr) return nullptr;
    brush = *selected;
    return std::exchange(selectedBrush, selected);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (bitmap == nullptr || selectedBitmap == nullptr) return nullptr;
    if (bitmap == selectedBitmap) return bitmap;
    // A bitmap can be in one context at a time. UseBitmap runs before any link changes, so a
    // refusal leaves the old selection intact.
    if (bitmap->selectedIn != nullptr || !UseBitmap(*bitmap)) return nullptr;
    selectedBitmap->selectedIn = nullptr;
    bitmap->selectedIn = this;
    return std::exchange(selectedBitmap, bitmap);
}

CPalette* CDC::SelectPalette(CPalette* palette, bool) {
    if (palette == nullptr) return nullptr;
    return std::exchange(selectedPalette, palette);
}

unsigned CDC::RealizePalette() { return 0; }

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(bkMode, mode);
}

COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(bkColor, colour); }

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(textColor, colour); }

// ---- Shapes made of fills ----------------------------------------------------

namespace {

// The coordinates of pixels a surface can have, with one to spare on either
// side: loops over pixels go no further, so far-off shapes cost nothing.
constexpr int64_t kFirstShown = -1;
constexpr int64_t kLastShown = CDC::kMaxSide;

// The rectangle's outermost pixels: the top and left sides in one colour,
// the bottom and right sides (with both far corners) in the other.
void Ring(CDC& dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The first two strips stop one pixel short, leaving the far corners to the other colour. For
    // {0,0,4,3} the top covers x 0..2 and the bottom x 0..3.
    dc.FillSolidRect(RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    dc.FillSolidRect(RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    dc.FillSolidRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    dc.FillSolidRect(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace

void CDC::FrameRect(const RECT& rect, const CBrush& frame) { Ring(*this, rect, frame.GetColor(), frame.GetColor()); }

void CDC::Rectangle(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    FrameRect(rect, CBrush(pen.GetColor()));
    FillSolidRect(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, brush.GetColor());
}

POINT CDC::MoveTo(int x, int y) { return std::exchange(position, POINT{x, y}); }

// The end point itself is not drawn, but becomes the new position, so joined lines do not paint
// the joint twice.
bool CDC::LineTo(int x, int y) {
    const int64_t dx = int64_t(x) - position.x;
    const int64_t dy = int64_t(y) - position.y;
    const bool across = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Along the longer axis ("major") one pixel per step; the other axis
    // follows, rounded.
    const int64_t major0 = across ? position.x : position.y;
    const int64_t minor0 = across ? position.y : position.x;
    const int64_t majorStep = across ? dx : dy;
    const int64_t minorStep = across ? dy : dx;
    const uint64_t steps = uint64_t(majorStep < 0 ? -majorStep : majorStep);
    const uint64_t rise = uint64_t(minorStep < 0 ? -minorStep : minorStep);
    const int64_t majorSign = majorStep < 0 ? -1 : 1;
    const int64_t minorSign = minorStep < 0 ? -1 : 1;
    // Only the steps whose pixel can lie on a surface. Both factors of the
    // rounding's product are below 2^32, so it fits in 64 bits.
    const int64_t reach0 = majorSign > 0 ? kFirstShown - major0 : major0 - kLastShown;
    const int64_t reach1 = majorSign > 0 ? kLastShown - major0 : major0 - kFirstShown;
    const uint64_t first = reach0 > 0 ? uint64_t(reach0) : 0;
    // With no steps the end is 0 and the loop is skipped, which also keeps its division from
    // having a zero divisor.
    const uint64_t end = reach1 < 0 ? 0 : std::min(steps, uint64_t(reach1) + 1);

    // Pixels in a row along the major axis are filled as one run.
    const COLORREF colour = pen.GetColor();
    // A run may go leftwards or upwards, so its ends are sorted; the added 1 makes the far edge
    // exclusive.
    const auto fill = [&](int64_t from, int64_t to, int64_t minor) {  // both ends inclusive
        const auto low = int32_t(std::min(from, to));
        const auto high = int32_t(std::max(from, to) + 1);
        const auto row = int32_t(minor);
        FillSolidRect(across ? RECT{low, row, high, row + 1} : RECT{row, low, row + 1, high}, colour);
    };
    bool inRun = false;
    int64_t runStart = 0;
    int64_t runMinor = 0;
    int64_t last = 0;
    for (uint64_t i = first; i < end; ++i) {
        const int64_t major = major0 + majorSign * int64_t(i);
        // From (0,0) to (5,2), steps is 5 and rise 2, so the minor coordinates are 0, 0, 1, 1, 2:
        // three fills.
        const int64_t minor = minor0 + minorSign * int64_t((i * rise + steps / 2) / steps);
        const bool shown = minor >= kFirstShown && minor <= kLastShown;
        if (inRun && (!shown || minor != runMinor)) {
            fill(runStart, last, runMinor);
            inRun = false;
        }
        if (shown && !inRun) {
            inRun = true;
            runStart = major;
            runMinor = minor;
        }
        last = major;
    }
    // The loop fills a run only when a later pixel breaks it, so the final one is still pending
    // here.
    if (inRun) fill(runStart, last, runMinor);
    position = POINT{x, y};
    return true;
}

bool CDC::DrawFrameControl(const RECT& rect, unsigned type, unsigned state, const FrameColors& colors) {
    if (!Draws(type, state)) return false;
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    // An empty rectangle counts as drawn; false is kept for kinds that Draws rejects.
    if (width <= 0 || height <= 0) return true;

    // Shrunk by `by` on every side, or to nothing where it is narrower;
    // never past the rectangle's own coordinates.
    const auto shrunk = [&](int64_t by) {
        const auto across = int32_t(std::min(by, width));
        const auto down = int32_t(std::min(by, height));
        return RECT{rect.left + across, rect.top + down, rect.right - across, rect.bottom - down};
    };
    const bool pushed = (state & DFCS_PUSHED) != 0;
    if (pushed) {
        FrameRect(rect, CBrush(colors.shadow));
        FillSolidRect(shrunk(1), colors.face);
    } else {
        Ring(*this, rect, colors.light, colors.darkShadow);
        Ring(*this, shrunk(1), colors.highlight, colors.shadow);
        FillSolidRect(shrunk(2), colors.face);
    }

    // The arrow points down, each row two pixels narrower than the one above. In a 17 by 17
    // rectangle it has 4 rows, 7, 5, 3 and 1 wide, starting 5 across and 6 down. A side under 4
    // pixels leaves no room for it.
    const int64_t rows = std::min(width, height) / 4;
    if (rows == 0) return true;
    const int64_t left = rect.left + (width - (2 * rows - 1)) / 2 + (pushed ? 1 : 0);
    const int64_t top = rect.top + (height - rows) / 2 + (pushed ? 1 : 0);
    const auto arrow = [&](int64_t offset, COLORREF colour) {
        // Limits the rows to those a surface can show, so a huge rectangle does not cause a huge
        // loop.
        const int64_t from = std::max<int64_t>(0, kFirstShown - (top + offset));
        const int64_t to = std::min<int64_t>(rows, kLastShown + 1 - (top + offset));
        for (int64_t row = from; row < to; ++row) {
            const int64_t y = top + offset + row;
            FillSolidRect(RECT{int32_t(left + offset + row), int32_t(y), int32_t(left + offset + 2 * rows - 1 - row),
                               int32_t(y + 1)},
                          colour);
        }
    };
    // The highlight copy goes first, one pixel right and down, so the shadow arrow covers the
    // overlap and leaves a light edge.
    if ((state & DFCS_INACTIVE) != 0) {
        arrow(1, colors.highlight);
        arrow(0, colors.shadow);
    } else {
        arrow(0, colors.text);
    }
    return true;
}
