// The drawing surface the element paints on: a device context in the style
// of the platform's graphics interface, with the state it keeps (selected
// font, pen, brush, bitmap and palette, text colour, background mode and
// colour, current position) and the drawing operations the element and its
// controls use. Back-ends: CRecordingDC (keeps every call, for exact tests)
// and CCairoDC (a raster image).
//
// Coordinates are device pixels; font heights are in pixels too, with the
// platform's sign rule (see LOGFONT::lfHeight). Rectangles exclude their
// right and bottom edges, lines their end point.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "platform/String.h"

// ---- Constants, with the platform's values -----------------------------

// GetDeviceCaps indexes: dots per inch across and down, and the raster
// capabilities (RC_ bits).
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int RASTERCAPS = 38;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;  // colours go through a system palette

// Background modes: text is drawn over what is there, or over a box filled
// with the background colour first.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText format flags.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;  // only with DT_SINGLELINE
constexpr unsigned DT_BOTTOM = 0x0008;   // only with DT_SINGLELINE
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOPREFIX = 0x0800;

constexpr int32_t FW_DONTCARE = 0;  // taken as FW_NORMAL
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;

constexpr uint8_t DEFAULT_QUALITY = 0;
constexpr uint8_t NONANTIALIASED_QUALITY = 3;
constexpr uint8_t ANTIALIASED_QUALITY = 4;

constexpr int LF_FACESIZE = 32;

constexpr int PS_SOLID = 0;

// BitBlt raster operation: the source replaces the destination.
constexpr uint32_t SRCCOPY = 0x00CC0020;

// DrawFrameControl: the type, and the part and state flags.
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_INACTIVE = 0x0100;
constexpr unsigned DFCS_PUSHED = 0x0200;

// A colour taken from the selected palette on palette devices; drawn as its
// RGB value elsewhere.
constexpr COLORREF PALETTERGB(uint8_t r, uint8_t g, uint8_t b) { return 0x02000000 | RGB(r, g, b); }

// number × numerator ÷ denominator computed in 64 bits and rounded to the
// nearest integer (halves away from zero); -1 when the denominator is 0 or
// the result does not fit, as the platform's function answers.
int MulDiv(int number, int numerator, int denominator);

// A font description. A zero-initialised record is a valid request: the
// default height, normal weight, the default face.
struct LOGFONT {
    // Negative: the character height (the em size) is -lfHeight pixels.
    // Positive: the cell height (ascent + descent) is lfHeight pixels.
    // Zero: the height of the default GUI font.
    int32_t lfHeight = 0;
    int32_t lfWeight = FW_DONTCARE;  // 100..900
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    // Kept with the description; the raster back-end matches fonts by face
    // name, weight and slant alone, as its font files carry no code pages.
    uint8_t lfCharSet = ANSI_CHARSET;
    uint8_t lfQuality = DEFAULT_QUALITY;
    char16_t lfFaceName[LF_FACESIZE] = {};  // zero-terminated

    // Sets the face name, cut to LF_FACESIZE - 1 code units as the
    // platform's record holds no more.
    void SetFaceName(CStringView name);
    CStringView FaceName() const;

    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

class CDC;

// A pen for lines and outlines. Pens and brushes are values: a context draws
// with a copy of the one selected, so releasing it early harms nothing.
// Every pen is drawn as the one-pixel solid line the controls use, whatever
// its style and width; both are kept for the record.
class CPen {
public:
    CPen(int style, int width, COLORREF colour) : style(style), width(width), colour(colour) {}
    int GetStyle() const { return style; }
    int GetWidth() const { return width; }
    COLORREF GetColor() const { return colour; }

private:
    int style;
    int width;
    COLORREF colour;
};

// A solid brush for fills and frames.
class CBrush {
public:
    explicit CBrush(COLORREF colour) : colour(colour) {}
    COLORREF GetColor() const { return colour; }

private:
    COLORREF colour;
};

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

// A logical palette: the colours a window wants on a palette device. The
// surfaces here are true-colour, where selecting one changes nothing drawn.
class CPalette {
public:
    explicit CPalette(std::vector<PALETTEENTRY> entries) : entries(std::move(entries)) {}
    int GetEntryCount() const { return int(entries.size()); }

private:
    std::vector<PALETTEENTRY> entries;
};

// The colours of the classic three-dimensional look, as the window layer's
// system colours give them.
struct FrameColors {
    COLORREF face = 0;        // the button's surface
    COLORREF highlight = 0;   // inner lit edge
    COLORREF light = 0;       // outer lit edge
    COLORREF shadow = 0;      // inner shaded edge
    COLORREF darkShadow = 0;  // outer shaded edge
    COLORREF text = 0;        // the arrow
    friend bool operator==(const FrameColors&, const FrameColors&) = default;
};

// A font made by one device context for drawing on it. The caller of
// CreateFontIndirect owns it. Destroying it while it is selected selects the
// context's own default font again, so the context never draws with a dead
// font; a font that outlives its context is left detached and harmless.
class CFont {
public:
    virtual ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    const LOGFONT& GetLogFont() const { return description; }

protected:
    CFont(CDC& owner, const LOGFONT& description);
    bool Attached() const { return owner != nullptr; }

private:
    friend class CDC;
    CDC* owner;
    LOGFONT description;
};

// An off-screen image made by CreateCompatibleBitmap, drawn on by selecting
// it into a memory context (CreateCompatibleDC) and shown with BitBlt. The
// caller owns it. It is selected into one context at a time; destroying it
// while selected selects the context's own 1 × 1 bitmap again.
class CBitmap {
public:
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

protected:
    CBitmap() = default;

private:
    friend class CDC;
    CDC* selectedIn = nullptr;
};

class CDC {
public:
    // Largest width and height of a surface or bitmap, so an image stays
    // within 256 MiB.
    static constexpr int kMaxSide = 8192;

    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // LOGPIXELSX, LOGPIXELSY or RASTERCAPS; 0 for any other index.
    virtual int GetDeviceCaps(int index) const = 0;

    // The description of the system's default GUI font at this device's
    // resolution: 8 points, normal weight, the default character set and
    // quality, face "sans-serif" (the generic face the font matcher knows).
    LOGFONT GetDefaultGuiFont() const;

    // A font for this context; see CFont for ownership.
    virtual std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& description) = 0;

    // Selects a font made by this context and returns the one selected
    // before; null (and no change) for null or another context's font.
    virtual CFont* SelectObject(CFont* font);
    CFont* GetCurrentFont() const { return selectedFont; }
    // Select a pen or brush (the context keeps a copy) and return the one
    // selected before; null, and no change, for null. A new context has a
    // black pen and a white brush.
    virtual CPen* SelectObject(CPen* pen);
    virtual CBrush* SelectObject(CBrush* brush);
    // Memory contexts only: draw into this bitmap from now on. Returns the
    // bitmap selected before; null, and no change, for null, a bitmap of
    // another back-end or selected elsewhere, or a context that is not a
    // memory context.
    virtual CBitmap* SelectObject(CBitmap* bitmap);
    // Returns the palette selected before; null, and no change, for null.
    // The background flag is kept for the record only.
    virtual CPalette* SelectPalette(CPalette* palette, bool forceBackground);
    // Maps the selected palette into the system palette; returns the number
    // of entries mapped, 0 on a true-colour device.
    virtual unsigned RealizePalette();

    // Each setter returns the previous value. A mode other than TRANSPARENT
    // and OPAQUE is refused: nothing changes and 0 is returned.
    virtual int SetBkMode(int mode);
    int GetBkMode() const { return bkMode; }
    virtual COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bkColor; }
    virtual COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return textColor; }

    // Width and height of one line of text in the selected font; the height
    // is the font's cell height, also for empty text.
    virtual SIZE GetTextExtent(CStringView text) = 0;

    // Fills the rectangle (right and bottom edges excluded); an empty or
    // inverted rectangle fills nothing.
    virtual void FillSolidRect(const RECT& rect, COLORREF colour) = 0;

    // Draws text in the selected font and text colour, aligned in the
    // rectangle by the DT_ flags and clipped to it. Without DT_SINGLELINE
    // the text breaks into lines at CR, LF and CR LF. Without DT_NOPREFIX
    // "&&" shows one ampersand and a single "&" is hidden and underlines the
    // character after it. In OPAQUE mode each line's box is filled with the
    // background colour first. Returns the height of the drawn text.
    virtual int DrawText(CStringView text, const RECT& rect, unsigned format) = 0;

    // A one-pixel border just inside the rectangle in the brush's colour;
    // an empty or inverted rectangle draws nothing.
    virtual void FrameRect(const RECT& rect, const CBrush& brush);
    // The rectangle outlined in the pen's colour (its outermost pixels) and
    // filled inside the outline with the brush's colour.
    virtual void Rectangle(const RECT& rect);
    // Moves the current position (initially 0, 0) and returns the old one.
    virtual POINT MoveTo(int x, int y);
    POINT GetCurrentPosition() const { return position; }
    // A line in the pen's colour from the current position up to, not
    // including, (x, y), which becomes the current position. Lines across
    // or down are exact; a slanted line takes, along its longer axis, the
    // pixel nearest the ideal line, halves away from the start.
    virtual bool LineTo(int x, int y);
    // The dotted focus outline: the rectangle's outermost pixels whose
    // x + y is even are inverted, so drawing it twice removes it.
    virtual void DrawFocusRect(const RECT& rect) = 0;
    // Only DFC_SCROLL with DFCS_SCROLLDOWN: a scroll bar's down button in
    // the classic look. Normal: a raised two-pixel edge (light and
    // highlight above and left, dark shadow and shadow below and right)
    // around the face colour. DFCS_PUSHED: a flat one-pixel shadow frame,
    // the arrow one pixel down and right. The arrow is a downward triangle
    // min(width, height) ÷ 4 rows high, centred, in the text colour;
    // DFCS_INACTIVE embosses it in highlight under shadow. False, drawing
    // nothing, for another type or part.
    virtual bool DrawFrameControl(const RECT& rect, unsigned type, unsigned state, const FrameColors& colors);

    // A memory context: a context of the same back-end, at the same
    // resolution, drawing into a 1 × 1 bitmap until another is selected.
    // Null when it cannot be made.
    virtual std::unique_ptr<CDC> CreateCompatibleDC() = 0;
    // A bitmap for this back-end's memory contexts, black at first; null
    // when a side is not in 1..kMaxSide or it cannot be made.
    virtual std::unique_ptr<CBitmap> CreateCompatibleBitmap(int width, int height) = 0;
    // Copies width × height pixels at (xSrc, ySrc) of the source to (x, y)
    // here; parts outside the source's image stay as they are. False when
    // the rop is not SRCCOPY or the source is null, this context itself or
    // of another back-end.
    virtual bool BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop) = 0;

protected:
    CDC() = default;
    // Called by a back-end's constructor with its default font, which the
    // context owns and selects first.
    void SetStockFont(std::unique_ptr<CFont> font);
    // Makes a memory context: the bitmap is its own and selected first.
    void SetStockBitmap(std::unique_ptr<CBitmap> bitmap);
    // Draw into the bitmap from now on; false, changing nothing, for a
    // bitmap of another back-end. Called only on memory contexts.
    virtual bool UseBitmap(CBitmap& bitmap) = 0;
    // The frame controls DrawFrameControl draws.
    static bool Draws(unsigned type, unsigned state) { return type == DFC_SCROLL && (state & 0xFF) == DFCS_SCROLLDOWN; }
    // The checks every BitBlt starts with (see there).
    bool CanCopyFrom(const CDC* source, uint32_t rop) const {
        return source != nullptr && source != this && rop == SRCCOPY;
    }
    const CPen& Pen() const { return pen; }
    const CBrush& Brush() const { return brush; }

private:
    friend class CFont;
    friend class CBitmap;
    void Forget(const CFont& font);
    void Forget(const CBitmap& bitmap);

    std::vector<CFont*> liveFonts;
    std::unique_ptr<CFont> stockFont;
    CFont* selectedFont = nullptr;
    CPen stockPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush stockBrush{RGB(255, 255, 255)};
    CPalette stockPalette{{}};
    CPen pen = stockPen;
    CBrush brush = stockBrush;
    CPen* selectedPen = &stockPen;
    CBrush* selectedBrush = &stockBrush;
    CPalette* selectedPalette = &stockPalette;
    std::unique_ptr<CBitmap> stockBitmap;
    CBitmap* selectedBitmap = nullptr;
    POINT position;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
};
