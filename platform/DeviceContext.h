// The drawing surface the element paints on: a device context in the style
// of the platform's graphics interface, with the state it keeps (selected
// font, text colour, background mode and colour) and the drawing operations
// the element and its controls use. Back-ends: CRecordingDC (keeps every
// call, for exact tests) and CCairoDC (a raster image).
//
// Coordinates are device pixels; font heights are in pixels too, with the
// platform's sign rule (see LOGFONT::lfHeight).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/String.h"

// ---- Constants, with the platform's values -----------------------------

// GetDeviceCaps indexes: dots per inch across and down.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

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

class CDC {
public:
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // LOGPIXELSX or LOGPIXELSY; 0 for any other index.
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

protected:
    CDC() = default;
    // Called by a back-end's constructor with its default font, which the
    // context owns and selects first.
    void SetStockFont(std::unique_ptr<CFont> font);

private:
    friend class CFont;
    void Forget(const CFont& font);

    std::vector<CFont*> liveFonts;
    std::unique_ptr<CFont> stockFont;
    CFont* selectedFont = nullptr;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
};
