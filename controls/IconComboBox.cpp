/*
 * Draws each entry as a background, a glyph in the icon font and then the name. DrawItem gets the
 * font family and the glyph through FamilyName and Glyph, which both call ForgetOtherFont first,
 * so a change of font or folder takes effect at the next drawing without any call from the owner.
 */
#include "controls/IconComboBox.h"

#include <memory>
#include <utility>

#include "controls/DpiScale.h"
#include "iconfonts/IconFontCatalog.h"
#include "platform/ui/Backend.h"

namespace {

// The layout at 96 dpi.
constexpr int kItemHeight = 24;
constexpr int kGlyphWidth = 18;
constexpr int kGlyphIndent = 2;
constexpr int kTextIndent = 24;

constexpr int kGlyphPoints = 12;

RECT Shifted(RECT rect, int dx) {
    rect.left += dx;
    rect.right += dx;
    return rect;
}

}  // namespace

CIconComboBox::CIconComboBox() : screenDpi(ui::ScreenDpi()) {}

void CIconComboBox::MeasureItem(MEASUREITEMSTRUCT* item) {
    // For example 24 at 96 dpi and 36 at 144.
    item->itemHeight = UINT(ScaledForDpi(screenDpi, kItemHeight));
}

void CIconComboBox::DrawItem(DRAWITEMSTRUCT* item) {
    CDC& dc = *item->pDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(item->rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    // An item number of -1 means there is no entry to draw, as in an empty list, so no text may be
    // asked for.
    if (item->itemID == UINT(-1)) {
        dc.DrawFocusRect(item->rcItem);
        return;
    }

    const CString name = GetLBText(int(item->itemID));
    if (item->itemID != 0) {
        RECT glyphBox = item->rcItem;
        glyphBox.right = glyphBox.left + ScaledForDpi(screenDpi, kGlyphWidth);
        // At 96 dpi the box covers 2 to 20 from the left edge, which leaves 4 before the name.
        glyphBox = Shifted(glyphBox, ScaledForDpi(screenDpi, kGlyphIndent));
        LOGFONT description;
        description.lfWeight = FW_NORMAL;
        // A negative height asks for the character height instead of the cell height: 12 points at
        // 96 dpi give -16.
        description.lfHeight = -MulDiv(kGlyphPoints, dc.GetDeviceCaps(LOGPIXELSY), 72);
        description.SetFaceName(FamilyName());
        const std::unique_ptr<CFont> font = dc.CreateFontIndirect(description);
        CFont* const previous = dc.SelectObject(font.get());
        dc.DrawText(Glyph(name), glyphBox, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        // The old font must be back in the device context before `font` deletes the new one at the
        // end of this block.
        dc.SelectObject(previous);
    }
    dc.DrawText(name, Shifted(item->rcItem, ScaledForDpi(screenDpi, kTextIndent)), DT_SINGLELINE | DT_VCENTER);
}

void CIconComboBox::ForgetOtherFont() {
    // Both must match, since the same font name in another folder can have another map. Clearing
    // the glyphs ends the references Glyph gave out earlier.
    if (m_cachedFont == iconFontName && m_cachedLibrary == iconFontLibraryFolder) return;
    m_cachedFont = iconFontName;
    m_cachedLibrary = iconFontLibraryFolder;
    m_haveFamilyName = false;
    m_glyphs.clear();
}

const CString& CIconComboBox::FamilyName() {
    ForgetOtherFont();
    // A separate flag, so that an empty family name also counts as looked up.
    if (!m_haveFamilyName) {
        m_familyName = IconFontFamilyName(iconFontLibraryFolder, iconFontName);
        m_haveFamilyName = true;
    }
    return m_familyName;
}

const CString& CIconComboBox::Glyph(const CString& iconName) {
    ForgetOtherFont();
    if (const auto found = m_glyphs.find(iconName); found != m_glyphs.end()) return found->second;
    CString glyph = DrawnIconGlyph(iconFontName, iconName, [&] {
        return LibraryIconGlyph(iconFontLibraryFolder, iconFontName, iconName);
    });
    // An empty glyph is kept too, so an unknown name is not looked up again. The reference
    // outlives later insertions, as the map's elements do not move.
    return m_glyphs.emplace(iconName, std::move(glyph)).first->second;
}
