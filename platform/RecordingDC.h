// A device context that draws nothing and keeps every call with its
// arguments, so that tests can check a drawing routine's geometry, colours,
// fonts and texts exactly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

struct DrawCall {
    enum class Op {
        CreateFont,
        DeleteFont,
        SelectObject,
        SetBkMode,
        SetBkColor,
        SetTextColor,
        GetTextExtent,
        FillSolidRect,
        DrawText,
        SelectPen,
        SelectBrush,
        FrameRect,
        Rectangle,
        MoveTo,
        LineTo,
        DrawFocusRect,
        DrawFrameControl,
        CreateDC,
        DeleteDC,
        CreateBitmap,
        DeleteBitmap,
        SelectBitmap,
        BitBlt,
        SelectPalette,
        RealizePalette,
    };
    Op op = Op::CreateFont;
    // The context that was called: 0 for the one a test made, memory
    // contexts count from 1 and are shown as "@1 " before the call.
    int dc = 0;
    // CreateFont, DeleteFont, SelectObject: that font's number (0 is the
    // context's default font, created fonts count from 1; -1 for a refused
    // selection); GetTextExtent, DrawText: the number of the selected font.
    int font = 0;
    // CreateBitmap, DeleteBitmap, SelectBitmap: the bitmap's number, as
    // fonts have theirs (0 is a memory context's own bitmap); CreateDC,
    // BitBlt: the memory context's (-1 for a source of another record).
    int number = 0;
    LOGFONT description;  // CreateFont
    // SetBkMode: the mode; DrawText: the format flags; SelectPen: the
    // style; SelectPalette: the number of entries; BitBlt: the rop;
    // DrawFrameControl: the type.
    int value = 0;
    // SelectPen: the width; SelectPalette: the background flag;
    // DrawFrameControl: the state flags.
    unsigned flags = 0;
    // SetBkColor, SetTextColor, FillSolidRect, FrameRect, SelectPen,
    // SelectBrush: the colour; DrawText: the text colour it draws with;
    // LineTo and Rectangle: the pen's colour.
    COLORREF colour = 0;
    COLORREF fill = 0;  // Rectangle: the brush's colour
    // FillSolidRect, DrawText, FrameRect, Rectangle, DrawFocusRect,
    // DrawFrameControl: the rectangle; LineTo: from left, top to right,
    // bottom.
    RECT rect;
    // MoveTo: the point; BitBlt: the destination, the size in `size` and
    // the source's point in `from`; CreateBitmap: the size.
    POINT point;
    POINT from;
    SIZE size;
    FrameColors frameColors;  // DrawFrameControl; not part of the line
    CString text;             // GetTextExtent, DrawText
};

// One line per call, for readable test failures, e.g.
// `DrawText #2 0x00FFFFFF "Email" (0,48)-(99,80) 0x821`.
std::string ToString(const DrawCall& call);

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int dpiX = 96, int dpiY = 96);
    ~CRecordingDC() override;

    // The calls of this context and of every memory context made from it.
    const std::vector<DrawCall>& Calls() const { return log->calls; }
    void Clear() { log->calls.clear(); }
    // The number a font of this context is recorded under; -1 for others.
    int FontNumber(const CFont* font) const;
    // Answer as a palette device (RC_PALETTE), where RealizePalette maps
    // the selected palette's entries; a new context is true-colour.
    void SetPaletteDevice(bool palette) { paletteDevice = palette; }

    int GetDeviceCaps(int index) const override;
    std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& description) override;
    CFont* SelectObject(CFont* font) override;
    CPen* SelectObject(CPen* pen) override;
    CBrush* SelectObject(CBrush* brush) override;
    CBitmap* SelectObject(CBitmap* bitmap) override;
    CPalette* SelectPalette(CPalette* palette, bool forceBackground) override;
    unsigned RealizePalette() override;
    int SetBkMode(int mode) override;
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF SetTextColor(COLORREF colour) override;
    // The measuring rule: the height is |lfHeight| of the selected font and
    // every UTF-16 code unit is half that wide (rounded down).
    SIZE GetTextExtent(CStringView text) override;
    void FillSolidRect(const RECT& rect, COLORREF colour) override;
    // Returns the height GetTextExtent gives for one line.
    int DrawText(CStringView text, const RECT& rect, unsigned format) override;
    void FrameRect(const RECT& rect, const CBrush& brush) override;
    void Rectangle(const RECT& rect) override;
    POINT MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    void DrawFocusRect(const RECT& rect) override;
    bool DrawFrameControl(const RECT& rect, unsigned type, unsigned state, const FrameColors& colors) override;
    // Memory contexts share this context's record and numbering.
    std::unique_ptr<CDC> CreateCompatibleDC() override;
    std::unique_ptr<CBitmap> CreateCompatibleBitmap(int width, int height) override;
    bool BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop) override;

protected:
    bool UseBitmap(CBitmap& bitmap) override;

private:
    class Font;
    class Bitmap;
    // What a context and its memory contexts share.
    struct Log {
        std::vector<DrawCall> calls;
        int nextFont = 1;
        int nextBitmap = 1;
        int nextDC = 1;
    };
    CRecordingDC(std::shared_ptr<Log> log, int number, int dpiX, int dpiY);
    DrawCall& Record(DrawCall::Op op);
    int SelectedNumber() const { return FontNumber(GetCurrentFont()); }
    int LineHeight() const;

    std::shared_ptr<Log> log;
    int number;  // DrawCall::dc
    int dpiX;
    int dpiY;
    bool paletteDevice = false;
    int paletteEntries = 0;  // of the selected palette
};
