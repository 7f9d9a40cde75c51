// The label-font list of the Style page: the names of the installed
// TrueType fonts, filled when a window is attached.
//
// Which fonts are listed: faces whose file format is exactly TrueType (an
// OpenType file with TrueType outlines counts; bitmap fonts such as PCF or
// BDF, Type 1 fonts and OpenType fonts with CFF outlines do not) and that
// are not symbol fonts. A symbol font is one whose character map is the
// symbol encoding: a Microsoft symbol map (platform 3, encoding 0) and no
// Unicode map, as dingbat fonts have; these are the fonts the platform's
// enumeration puts in the symbol character set. An icon font that maps its
// glyphs in Unicode's private use area is not a symbol font.
//
// One entry per face name (a family's first name, case aside). Each entry's
// item data is a LOGFONT of its own, from the family's most regular face
// (upright, the weight nearest to normal); the list frees them when its
// window is destroyed or the object dies, whichever comes first.
//
// In an owner-drawn box every name is drawn in its own face at 9 points on
// entries 14 pixels high; the Style page's box is not owner-drawn, so there
// the names show in the dialog's font.
#pragma once

#include "platform/FontList.h"
#include "platform/ui/Controls.h"

// Whether the face is one the list shows (see above).
bool IsListedFontFace(const platform::FontFace& face);

class CFontCombobox : public CComboBox {
public:
    CFontCombobox() = default;
    ~CFontCombobox() override;

protected:
    // Fills the list, then attaches as every combo box does.
    void PreSubclassWindow() override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    void OnDestroy() override;

private:
    void FreeItemData();
};
