/*
 * Turns each drawing call into a DrawCall in a log that a context shares with its memory contexts
 * and their bitmaps. A method appends its entry through Record and fills in the fields that matter
 * for that operation. Calls that change state also go to CDC, which keeps the selected objects,
 * colours and position; later calls read these back, so an entry shows what was in force when it
 * was made. ToString turns an entry into one line of text.
 */
#include "platform/RecordingDC.h"

#include <algorithm>
#include <cstdio>
#include <limits>

// Points back to its context without owning it, so the pointer may be followed only while
// Attached() holds. FontNumber merely compares it.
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

// Shares the log instead of pointing to a context, which lets UseBitmap recognise a bitmap made by
// any context of the same record.
class CRecordingDC::Bitmap : public CBitmap {
public:
    Bitmap(std::shared_ptr<Log> log, int number) : log(std::move(log)), number(number) {}
    // The record outlives every context, so a release is always kept; a
    // memory context's own bitmap goes with the context, unrecorded.
    ~Bitmap() override {
        if (number == 0) return;
        // No context is at hand here, so `dc` keeps its default 0 and the line has no "@" prefix,
        // even for a bitmap that a memory context created.
        DrawCall& call = log->calls.emplace_back();
        call.op = DrawCall::Op::DeleteBitmap;
        call.number = number;
    }

    std::shared_ptr<Log> log;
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

// `digits` is a minimum, padded with zeros: 0x25 with 3 digits gives 0x025, while a longer value
// is printed in full.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string Rect(const RECT& r) {
    // Four numbers of at most 11 characters, 7 of punctuation and the terminator make 52, so the
    // text always fits.
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string Number(int font) { return "#" + std::to_string(font); }

std::string Point(const POINT& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

std::string Context(int dc) { return "@" + std::to_string(dc); }

std::string Line(const DrawCall& call) {
    using Op = DrawCall::Op;
    // There is no default case, so a compiler can warn about an operation added to the enum but
    // not here. The "?" below is left for values outside the enum.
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
        case Op::SelectPen:
            return "SelectObject pen " + std::to_string(call.value) + " " + std::to_string(call.flags) + " " +
                   Hex(call.colour, 8);
        case Op::SelectBrush: return "SelectObject brush " + Hex(call.colour, 8);
        case Op::FrameRect: return "FrameRect " + Rect(call.rect) + " " + Hex(call.colour, 8);
        case Op::Rectangle: return "Rectangle " + Rect(call.rect) + " " + Hex(call.colour, 8) + " " + Hex(call.fill, 8);
        case Op::MoveTo: return "MoveTo " + Point(call.point);
        case Op::LineTo: return "LineTo " + Rect(call.rect) + " " + Hex(call.colour, 8);
        case Op::DrawFocusRect: return "DrawFocusRect " + Rect(call.rect);
        case Op::DrawFrameControl:
            return "DrawFrameControl " + Rect(call.rect) + " " + std::to_string(call.value) + " " + Hex(call.flags, 4);
        case Op::CreateDC: return "CreateCompatibleDC " + Context(call.number);
        case Op::DeleteDC: return "DeleteDC";
        case Op::CreateBitmap:
            return "CreateCompatibleBitmap " + Number(call.number) + " " + std::to_string(call.size.cx) + "x" +
                   std::to_string(call.size.cy);
        case Op::DeleteBitmap: return "DeleteBitmap " + Number(call.number);
        case Op::SelectBitmap: return "SelectObject bitmap " + Number(call.number);
        case Op::BitBlt:
            return "BitBlt " + Point(call.point) + " " + std::to_string(call.size.cx) + "x" +
                   std::to_string(call.size.cy) + " " + Context(call.number) + " " + Point(call.from) + " " +
                   Hex(unsigned(call.value), 8);
        case Op::SelectPalette:
            return "SelectPalette " + std::to_string(call.value) + " " + std::to_string(call.flags);
        case Op::RealizePalette: return "RealizePalette";
    }
    return "?";
}

}  // namespace

std::string ToString(const DrawCall& call) {
    return call.dc == 0 ? Line(call) : Context(call.dc) + " " + Line(call);
}

CRecordingDC::CRecordingDC(int dpiX, int dpiY) : CRecordingDC(std::make_shared<Log>(), 0, dpiX, dpiY) {}

CRecordingDC::CRecordingDC(std::shared_ptr<Log> log, int number, int dpiX, int dpiY)
    : log(std::move(log)), number(number), dpiX(dpiX), dpiY(dpiY) {
    // Made directly rather than through CreateFontIndirect, so the default font leaves no
    // CreateFont entry and takes no number from the counter.
    SetStockFont(std::make_unique<Font>(*this, GetDefaultGuiFont(), 0));
    // The parameter `log` hides the member and has been moved from, hence `this->log`.
    if (number != 0) SetStockBitmap(std::make_unique<Bitmap>(this->log, 0));
}

CRecordingDC::~CRecordingDC() {
    if (number != 0) Record(DrawCall::Op::DeleteDC);
}

int CRecordingDC::FontNumber(const CFont* font) const {
    // A null font fails the cast and gives -1, and so does a font of another context, even one
    // that shares this record.
    const auto* own = dynamic_cast<const Font*>(font);
    return own != nullptr && own->dc == this ? own->number : -1;
}

// The reference points into the log's vector and is valid only until the next entry is appended,
// so a caller must finish filling it before anything else records.
DrawCall& CRecordingDC::Record(DrawCall::Op op) {
    DrawCall& call = log->calls.emplace_back();
    call.op = op;
    call.dc = number;
    return call;
}

int CRecordingDC::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX) return dpiX;
    if (index == LOGPIXELSY) return dpiY;
    if (index == RASTERCAPS) return RC_BITBLT | (paletteDevice ? RC_PALETTE : 0);
    return 0;
}

std::unique_ptr<CFont> CRecordingDC::CreateFontIndirect(const LOGFONT& description) {
    DrawCall& call = Record(DrawCall::Op::CreateFont);
    // The counter belongs to the shared log, so font numbers are unique across all its contexts:
    // if the main context creates #1, a memory context's first font is #2.
    call.font = log->nextFont++;
    call.description = description;
    return std::make_unique<Font>(*this, description, call.font);
}

CFont* CRecordingDC::SelectObject(CFont* font) {
    // Recorded before CDC decides, so a refused attempt is kept as well.
    Record(DrawCall::Op::SelectObject).font = FontNumber(font);
    return CDC::SelectObject(font);
}

CPen* CRecordingDC::SelectObject(CPen* pen) {
    DrawCall& call = Record(DrawCall::Op::SelectPen);
    // A null pen leaves the entry's zeros in place and is still recorded.
    if (pen != nullptr) {
        call.value = pen->GetStyle();
        call.flags = unsigned(pen->GetWidth());
        call.colour = pen->GetColor();
    }
    return CDC::SelectObject(pen);
}

CBrush* CRecordingDC::SelectObject(CBrush* brush) {
    DrawCall& call = Record(DrawCall::Op::SelectBrush);
    if (brush != nullptr) call.colour = brush->GetColor();
    return CDC::SelectObject(brush);
}

CBitmap* CRecordingDC::SelectObject(CBitmap* bitmap) {
    // CDC goes first here because its answer decides what is recorded: null means refused and
    // becomes -1. The static_cast relies on CDC accepting only bitmaps that pass UseBitmap.
    CBitmap* previous = CDC::SelectObject(bitmap);
    Record(DrawCall::Op::SelectBitmap).number = previous != nullptr ? static_cast<Bitmap*>(bitmap)->number : -1;
    return previous;
}

bool CRecordingDC::UseBitmap(CBitmap& bitmap) {
    const auto* own = dynamic_cast<const Bitmap*>(&bitmap);
    return own != nullptr && own->log == log;
}

CPalette* CRecordingDC::SelectPalette(CPalette* palette, bool forceBackground) {
    DrawCall& call = Record(DrawCall::Op::SelectPalette);
    if (palette != nullptr) {
        call.value = palette->GetEntryCount();
        call.flags = forceBackground ? 1 : 0;
        // Kept for RealizePalette, which reports this count on a palette device.
        paletteEntries = call.value;
    }
    return CDC::SelectPalette(palette, forceBackground);
}

unsigned CRecordingDC::RealizePalette() {
    Record(DrawCall::Op::RealizePalette);
    return paletteDevice ? unsigned(paletteEntries) : 0;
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
    // Multiplied in 64 bits and then capped, so a huge font or text cannot overflow. With an
    // lfHeight of -13, "Email" measures 5 * (13 / 2) = 30 by 13.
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
    // The result is one line's height, whatever the text, the rectangle or the format flags.
    return LineHeight();
}

int CRecordingDC::LineHeight() const {
    // Held in 64 bits because the lowest 32-bit value has no positive counterpart: -2147483648
    // becomes 2147483648 and is capped at 2147483647. A height of 0 takes the default font's.
    int64_t height = GetCurrentFont()->GetLogFont().lfHeight;
    if (height == 0) height = GetDefaultGuiFont().lfHeight;
    return int(std::min<int64_t>(height < 0 ? -height : height, std::numeric_limits<int32_t>::max()));
}

void CRecordingDC::FrameRect(const RECT& rect, const CBrush& brush) {
    DrawCall& call = Record(DrawCall::Op::FrameRect);
    call.rect = rect;
    call.colour = brush.GetColor();
}

void CRecordingDC::Rectangle(const RECT& rect) {
    DrawCall& call = Record(DrawCall::Op::Rectangle);
    call.rect = rect;
    call.colour = Pen().GetColor();
    call.fill = Brush().GetColor();
}

POINT CRecordingDC::MoveTo(int x, int y) {
    Record(DrawCall::Op::MoveTo).point = POINT{x, y};
    return CDC::MoveTo(x, y);
}

bool CRecordingDC::LineTo(int x, int y) {
    DrawCall& call = Record(DrawCall::Op::LineTo);
    // Read before the position moves. The rectangle is not normalised: a line from (10,3) to (2,3)
    // is kept as (10,3)-(2,3).
    const POINT from = GetCurrentPosition();
    call.rect = RECT{from.x, from.y, x, y};
    call.colour = Pen().GetColor();
    // CDC's MoveTo moves the position without adding a MoveTo entry, which this class's own
    // override would do.
    CDC::MoveTo(x, y);
    return true;
}

void CRecordingDC::DrawFocusRect(const RECT& rect) { Record(DrawCall::Op::DrawFocusRect).rect = rect; }

bool CRecordingDC::DrawFrameControl(const RECT& rect, unsigned type, unsigned state, const FrameColors& colors) {
    DrawCall& call = Record(DrawCall::Op::DrawFrameControl);
    call.rect = rect;
    call.value = int(type);
    call.flags = state;
    call.frameColors = colors;
    // The entry is made either way; only the result depends on whether Draws accepts the type and
    // state.
    return Draws(type, state);
}

std::unique_ptr<CDC> CRecordingDC::CreateCompatibleDC() {
    const int made = log->nextDC++;
    // Recorded under the calling context, with the new one's number as the argument; the new
    // context's own calls then carry that number in `dc`.
    Record(DrawCall::Op::CreateDC).number = made;
    auto memory = std::unique_ptr<CRecordingDC>(new CRecordingDC(log, made, dpiX, dpiY));
    // Handed over once, at creation: a later SetPaletteDevice on this context does not reach the
    // memory context.
    memory->paletteDevice = paletteDevice;
    return memory;
}

std::unique_ptr<CBitmap> CRecordingDC::CreateCompatibleBitmap(int width, int height) {
    DrawCall& call = Record(DrawCall::Op::CreateBitmap);
    call.size = SIZE{width, height};
    // Sides from 1 to kMaxSide inclusive are accepted. A refused request stays in the record as -1
    // and uses up no number, so the next bitmap follows on without a gap.
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        call.number = -1;
        return nullptr;
    }
    call.number = log->nextBitmap++;
    return std::make_unique<Bitmap>(log, call.number);
}

bool CRecordingDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop) {
    const auto* from = dynamic_cast<const CRecordingDC*>(source);
    // False for a null source, another kind of context or one with a different log. The copy is
    // still recorded, with -1 as its source, and the call returns false.
    const bool ours = from != nullptr && from->log == log;
    DrawCall& call = Record(DrawCall::Op::BitBlt);
    call.point = POINT{x, y};
    call.size = SIZE{width, height};
    call.number = ours ? from->number : -1;
    call.from = POINT{xSrc, ySrc};
    call.value = int(rop);
    return ours && CanCopyFrom(source, rop);
}
