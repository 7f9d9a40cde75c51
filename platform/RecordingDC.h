// A device context that draws nothing and keeps every call with its
// arguments, so that tests can check a drawing routine's geometry, colours,
// fonts and texts exactly.
#pragma once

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
    };
    Op op = Op::CreateFont;
    // CreateFont, DeleteFont, SelectObject: that font's number (0 is the
    // context's default font, created fonts count from 1; -1 for a refused
    // selection); GetTextExtent, DrawText: the number of the selected font.
    int font = 0;
    LOGFONT description;  // CreateFont
    int value = 0;        // SetBkMode: the mode; DrawText: the format flags
    // SetBkColor, SetTextColor, FillSolidRect: the colour; DrawText: the
    // text colour it draws with.
    COLORREF colour = 0;
    RECT rect;     // FillSolidRect, DrawText
    CString text;  // GetTextExtent, DrawText
};

// One line per call, for readable test failures, e.g.
// `DrawText #2 0x00FFFFFF "Email" (0,48)-(99,80) 0x821`.
std::string ToString(const DrawCall& call);

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int dpiX = 96, int dpiY = 96);

    const std::vector<DrawCall>& Calls() const { return calls; }
    void Clear() { calls.clear(); }
    // The number a font of this context is recorded under; -1 for others.
    int FontNumber(const CFont* font) const;

    int GetDeviceCaps(int index) const override;
    std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& description) override;
    CFont* SelectObject(CFont* font) override;
    int SetBkMode(int mode) override;
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF SetTextColor(COLORREF colour) override;
    // The measuring rule: the height is |lfHeight| of the selected font and
    // every UTF-16 code unit is half that wide (rounded down).
    SIZE GetTextExtent(CStringView text) override;
    void FillSolidRect(const RECT& rect, COLORREF colour) override;
    // Returns the height GetTextExtent gives for one line.
    int DrawText(CStringView text, const RECT& rect, unsigned format) override;

private:
    class Font;
    DrawCall& Record(DrawCall::Op op);
    int SelectedNumber() const { return FontNumber(GetCurrentFont()); }
    int LineHeight() const;

    int dpiX;
    int dpiY;
    int nextFont = 1;
    std::vector<DrawCall> calls;
};
