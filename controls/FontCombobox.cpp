/*
 * Fills an owner-drawn combo box with one entry per installed font family and draws each name in
 * its own face. PreSubclassWindow picks a face for each family and hangs a heap copy of its
 * LOGFONT on the item as item data, which DrawItem reads back. The control owns these copies, and
 * FreeItemData deletes them from OnDestroy and again from the destructor.
 */
#include "controls/FontCombobox.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "platform/ui/Backend.h"

namespace {

constexpr UINT kItemHeight = 14;
constexpr int kPointTenths = 90;  // the 9 points every name is drawn at

// Smaller is more regular: upright before slanted, then the weight nearest
// to normal.
std::pair<bool, int> Irregularity(const LOGFONT& face) {
    // Pairs compare from the left, so slant outweighs weight: upright bold at 700 gives (false,
    // 300) and still beats italic at 400 with (true, 0).
    return {face.lfItalic != 0, std::abs(face.lfWeight - FW_NORMAL)};
}

const LOGFONT* EntryFont(const CComboBox& box, int index) {
    return static_cast<const LOGFONT*>(box.GetItemDataPtr(index));
}

}  // namespace

bool IsListedFontFace(const platform::FontFace& face) { return face.format == u"TrueType" && !face.symbol; }

CFontCombobox::~CFontCombobox() { FreeItemData(); }

void CFontCombobox::PreSubclassWindow() {
    // Collected first, so that each face name keeps its most regular face
    // whatever order fontconfig lists the faces in.
    std::map<CString, LOGFONT> families;
    for (const platform::FontFace& face : platform::InstalledFontFaces()) {
        if (!IsListedFontFace(face)) continue;
        LOGFONT description;
        description.SetFaceName(face.family);
        description.lfWeight = face.weight;
        description.lfItalic = face.italic;
        // The lower-case key merges names that differ only in case and makes the map hand the
        // families out in alphabetical order.
        const auto [place, added] = families.try_emplace(platform::ToLower(description.FaceName()), description);
        if (!added && Irregularity(description) < Irregularity(place->second)) place->second = description;
    }
    for (const auto& [key, description] : families) {
        auto copy = std::make_unique<LOGFONT>(description);
        const int index = AddString(description.FaceName());
        // Ownership passes to the item only once the pointer is stored; if either call fails, the
        // unique_ptr frees the copy.
        if (index >= 0 && SetItemDataPtr(index, copy.get()) != CB_ERR) copy.release();
    }
    CComboBox::PreSubclassWindow();
}

void CFontCombobox::DrawItem(DRAWITEMSTRUCT* item) {
    CDC& dc = *item->pDC;
    // No item to draw, so there is neither text nor item data to read.
    if (item->itemID == UINT(-1)) {
        dc.DrawFocusRect(item->rcItem);
        return;
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(item->rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);

    const auto* entry = reinterpret_cast<const LOGFONT*>(item->itemData);
    std::unique_ptr<CFont> font;
    CFont* previous = nullptr;
    if (entry != nullptr) {
        LOGFONT description = *entry;
        // 720 is 72 points to the inch in tenths: at 96 dpi the height is 90 * 96 / 720 = 12
        // pixels. The minus sign asks for character height rather than cell height.
        description.lfHeight = -MulDiv(kPointTenths, dc.GetDeviceCaps(LOGPIXELSY), 720);
        font = dc.CreateFontIndirect(description);
        previous = dc.SelectObject(font.get());
    }
    dc.DrawText(GetLBText(int(item->itemID)), item->rcItem, DT_SINGLELINE | DT_VCENTER);
    // The font must leave the device context before the unique_ptr destroys it at the end of the
    // function.
    if (font) dc.SelectObject(previous);
}

void CFontCombobox::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = kItemHeight; }

void CFontCombobox::OnDestroy() {
    // Runs before the base class handler, while the items can still be asked for their data.
    FreeItemData();
    CComboBox::OnDestroy();
}

void CFontCombobox::FreeItemData() {
    for (int i = 0; i < GetCount(); ++i) {
        const LOGFONT* entry = EntryFont(*this, i);
        if (entry == nullptr) continue;
        delete entry;
        // Clearing the pointer lets a second pass skip the entry instead of deleting it twice.
        SetItemData(i, 0);
    }
}
