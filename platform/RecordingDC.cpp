#include "platform/RecordingDC.h"

#include <algorithm>
#include <cstdio>
#include <limits>

class CRecordingDC::Font : public CFont {
public:
    Font(CRecordingDC& dc, const LOGFONT& description, int number)
        : CFont(dc, description), dc(&dc), number(number) {}
    // A font released after its context (the default font among them) has
    // nowhere to be recorded.
    ~Font() override {
        if (Attached()) dc->Record(DrawCall::Op::DeleteFont).font = number;
    }

    CRecordingDC* dc;
    int number;
};

namespace {

std::string Quoted(CStringView text) {
    std::string out = "\"";
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string Rect(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string Number(int font) { return "#" + std::to_string(font); }

}  // namespace

std::string ToString(const DrawCall& call) {
    using Op = DrawCall::Op;
    switch (call.op) {
        case Op::CreateFont: {
            const LOGFONT& f = call.description;
            return "CreateFont " + Number(call.font) + " " + Quoted(f.FaceName()) +
                   " h=" + std::to_string(f.lfHeight) + " w=" + std::to_string(f.lfWeight) +
                   " italic=" + std::to_string(f.lfItalic) + " underline=" + std::to_string(f.lfUnderline) +
                   " charset=" + std::to_string(f.lfCharSet) + " quality=" + std::to_string(f.lfQuality);
        }
        case Op::DeleteFont: return "DeleteFont " + Number(call.font);
        case Op::SelectObject: return "SelectObject " + Number(call.font);
        case Op::SetBkMode: return "SetBkMode " + std::to_string(call.value);
        case Op::SetBkColor: return "SetBkColor " + Hex(call.colour, 8);
        case Op::SetTextColor: return "SetTextColor " + Hex(call.colour, 8);
        case Op::GetTextExtent: return "GetTextExtent " + Number(call.font) + " " + Quoted(call.text);
        case Op::FillSolidRect: return "FillSolidRect " + Rect(call.rect) + " " + Hex(call.colour, 8);
        case Op::DrawText:
            return "DrawText " + Number(call.font) + " " + Hex(call.colour, 8) + " " + Quoted(call.text) + " " +
                   Rect(call.rect) + " " + Hex(unsigned(call.value), 3);
    }
    return "?";
}

CRecordingDC::CRecordingDC(int dpiX, int dpiY) : dpiX(dpiX), dpiY(dpiY) {
    SetStockFont(std::make_unique<Font>(*this, GetDefaultGuiFont(), 0));
}

int CRecordingDC::FontNumber(const CFont* font) const {
    const auto* own = dynamic_cast<const Font*>(font);
    return own != nullptr && own->dc == this ? own->number : -1;
}

DrawCall& CRecordingDC::Record(DrawCall::Op op) {
    DrawCall& call = calls.emplace_back();
    call.op = op;
    return call;
}

int CRecordingDC::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX) return dpiX;
    if (index == LOGPIXELSY) return dpiY;
    return 0;
}

std::unique_ptr<CFont> CRecordingDC::CreateFontIndirect(const LOGFONT& description) {
    DrawCall& call = Record(DrawCall::Op::CreateFont);
    call.font = nextFont++;
    call.description = description;
    return std::make_unique<Font>(*this, description, call.font);
}

CFont* CRecordingDC::SelectObject(CFont* font) {
    Record(DrawCall::Op::SelectObject).font = FontNumber(font);
    return CDC::SelectObject(font);
}

int CRecordingDC::SetBkMode(int mode) {
    Record(DrawCall::Op::SetBkMode).value = mode;
    return CDC::SetBkMode(mode);
}

COLORREF CRecordingDC::SetBkColor(COLORREF colour) {
    Record(DrawCall::Op::SetBkColor).colour = colour;
    return CDC::SetBkColor(colour);
}

COLORREF CRecordingDC::SetTextColor(COLORREF colour) {
    Record(DrawCall::Op::SetTextColor).colour = colour;
    return CDC::SetTextColor(colour);
}

SIZE CRecordingDC::GetTextExtent(CStringView text) {
    DrawCall& call = Record(DrawCall::Op::GetTextExtent);
    call.font = SelectedNumber();
    call.text = CString(text);
    const int height = LineHeight();
    const int64_t width = int64_t(text.size()) * (height / 2);
    return SIZE{int32_t(std::min<int64_t>(width, std::numeric_limits<int32_t>::max())), height};
}

void CRecordingDC::FillSolidRect(const RECT& rect, COLORREF colour) {
    DrawCall& call = Record(DrawCall::Op::FillSolidRect);
    call.rect = rect;
    call.colour = colour;
}

int CRecordingDC::DrawText(CStringView text, const RECT& rect, unsigned format) {
    DrawCall& call = Record(DrawCall::Op::DrawText);
    call.font = SelectedNumber();
    call.colour = GetTextColor();
    call.text = CString(text);
    call.rect = rect;
    call.value = int(format);
    return LineHeight();
}

int CRecordingDC::LineHeight() const {
    int64_t height = GetCurrentFont()->GetLogFont().lfHeight;
    if (height == 0) height = GetDefaultGuiFont().lfHeight;
    return int(std::min<int64_t>(height < 0 ? -height : height, std::numeric_limits<int32_t>::max()));
}
