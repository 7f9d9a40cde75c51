// The design-time preview: the bar in its resting state, as the canvas shows
// it. Hover widths and colours, blur and transitions exist only in the
// published style sheet; icons are always drawn with the icon font.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/TesselExtension.h"
#include "iconfonts/IconFontCatalog.h"
#include "platform/DeviceContext.h"

namespace {

// The geometry is worked out in 64 bits, so that host rectangles and stored
// sizes at the ends of the int range cannot overflow; rectangles get the
// values clamped to the coordinate range.
int32_t Clamp(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

RECT MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return RECT{Clamp(left), Clamp(top), Clamp(right), Clamp(bottom)};
}

RECT Moved(const RECT& r, int64_t dx, int64_t dy) {
    return MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

}  // namespace

void CTesselExtension::Draw(CDC* dc, const RECT* rect) {
    if (dc == nullptr || rect == nullptr) return;
    const RECT bar = *rect;
    int dpi = dc->GetDeviceCaps(LOGPIXELSY);
    if (dpi <= 0) dpi = 96;  // a device without a resolution would divide by zero

    // Label font: the GUI font with the element's face, size and style. At
    // another resolution than 96 dpi the height is scaled back, so the label
    // keeps its 96-dpi pixel height on the canvas.
    LOGFONT textDescription = dc->GetDefaultGuiFont();
    textDescription.SetFaceName(fontName);
    textDescription.lfHeight = -MulDiv(fontSize, dpi, 72);
    if (dpi != 96) textDescription.lfHeight = MulDiv(textDescription.lfHeight, 96, dpi);
    textDescription.lfWeight = fontStyle >= 2 ? FW_BOLD : FW_NORMAL;
    textDescription.lfItalic = fontStyle == 1 || fontStyle == 3;

    // Icon font: iconSize pixels as a cell height, by way of points.
    LOGFONT iconDescription;
    iconDescription.SetFaceName(GetFamilyName(iconFontName));
    iconDescription.lfWeight = FW_NORMAL;
    iconDescription.lfHeight = -MulDiv(Clamp(-72 * int64_t(iconSize) / dpi), dpi, 72);

    const std::unique_ptr<CFont> textFont = dc->CreateFontIndirect(textDescription);
    const std::unique_ptr<CFont> iconFont = dc->CreateFontIndirect(iconDescription);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    CFont* const previousFont = dc->SelectObject(textFont.get());
    const COLORREF previousColour = dc->SetTextColor(textColor);

    // A hard copy in the shadow colour first, when the shadow is offset.
    const bool shadow = shadowOffsetX != 0 || shadowOffsetY != 0;
    const auto drawText = [&](CStringView text, const RECT& box, unsigned format) {
        if (shadow) {
            dc->SetTextColor(shadowColor);
            dc->DrawText(text, Moved(box, shadowOffsetX, shadowOffsetY), format);
            dc->SetTextColor(textColor);
        }
        dc->DrawText(text, box, format);
    };

    const int64_t count = int64_t(items.size());
    const int64_t cellWidth = count > 0 ? (int64_t(bar.right) - bar.left) / count - borderWidth : 0;
    int64_t x = bar.left;
    for (int64_t i = 0; i < count; ++i) {
        const CMenuItem& item = items[size_t(i)];
        const int64_t left = x;
        x += cellWidth;

        const SIZE extent = dc->GetTextExtent(item.text);
        const int64_t blockHeight = int64_t(extent.cy) + iconSize + spacing;
        dc->FillSolidRect(MakeRect(left, bar.top, x, bar.bottom),
                          item.color == AutomaticColor ? backgroundColor : item.color);

        // The cell moved so that the block of icon, spacing and label is
        // centred in the bar.
        const int64_t top = bar.top + (int64_t(bar.bottom) - bar.top - blockHeight) / 2;
        const int64_t bottom = bar.bottom + (top - bar.top);

        if (!item.icon.empty()) {
            const int64_t iconLeft = left + (cellWidth - iconSize) / 2;
            dc->SelectObject(iconFont.get());
            drawText(DrawnIconGlyph(*this, iconFontName, item.icon), MakeRect(iconLeft, top, iconLeft + iconSize, top + iconSize),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->SelectObject(textFont.get());
        }

        // The label keeps its place below the icon's space, icon or not.
        drawText(item.text, MakeRect(left, top + iconSize + spacing, x, bottom),
                 DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX);

        if (i + 1 < count) dc->FillSolidRect(MakeRect(x, bar.top, x + borderWidth, bar.bottom), borderColor);
        x += borderWidth;
    }

    dc->SetTextColor(previousColour);
    dc->SelectObject(previousFont);
    dc->SetBkMode(previousMode);
}
