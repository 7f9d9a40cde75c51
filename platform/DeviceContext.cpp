#include "platform/DeviceContext.h"

#include <algorithm>
#include <limits>
#include <utility>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    const int64_t result = (product >= 0 ? product + half : product - half) / divisor;
    if (result > std::numeric_limits<int>::max() || result < -std::numeric_limits<int>::max()) return -1;
    return int(result);
}

void LOGFONT::SetFaceName(CStringView name) {
    const size_t n = std::min(name.size(), size_t(LF_FACESIZE - 1));
    std::fill(std::copy_n(name.begin(), n, lfFaceName), std::end(lfFaceName), u'\0');
}

CStringView LOGFONT::FaceName() const {
    const auto end = std::find(std::begin(lfFaceName), std::end(lfFaceName), u'\0');
    return CStringView(lfFaceName, size_t(end - std::begin(lfFaceName)));
}

CFont::CFont(CDC& owner, const LOGFONT& description) : owner(&owner), description(description) {
    owner.liveFonts.push_back(this);
}

CFont::~CFont() {
    if (owner != nullptr) owner->Forget(*this);
}

CDC::~CDC() {
    for (CFont* font : liveFonts) font->owner = nullptr;
    selectedFont = nullptr;
    stockFont.reset();
}

void CDC::SetStockFont(std::unique_ptr<CFont> font) {
    stockFont = std::move(font);
    selectedFont = stockFont.get();
}

void CDC::Forget(const CFont& font) {
    std::erase(liveFonts, &font);
    if (selectedFont == &font) selectedFont = stockFont.get();
}

LOGFONT CDC::GetDefaultGuiFont() const {
    LOGFONT font;
    font.lfHeight = -MulDiv(8, GetDeviceCaps(LOGPIXELSY), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.SetFaceName(u"sans-serif");
    return font;
}

CFont* CDC::SelectObject(CFont* font) {
    if (font == nullptr || font->owner != this) return nullptr;
    CFont* previous = selectedFont;
    selectedFont = font;
    return previous;
}

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(bkMode, mode);
}

COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(bkColor, colour); }

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(textColor, colour); }
