// The icon list of the menu item editor: an owner-drawn list of icon names,
// each drawn after its glyph in the icon font itself. Entry 0 is the
// placeholder ("(none)") and shows no glyph.
//
// The owner attaches it to an owner-drawn drop-down list with strings and
// variable item height, sets iconFontName and iconFontLibraryFolder, then
// adds the placeholder and the names. The glyphs are the ones the preview
// draws (DrawnIconGlyph): Font Awesome's and Material Icons' from the
// built-in tables, where an unknown Font Awesome name shows nothing and an
// unknown Material Icons name the "home" glyph; every other font's from its
// map in the library folder.
//
// Layout lengths are given for 96 dpi and scaled to the screen's (see
// ScaledForDpi): entries 24 high, the glyph in a box 18 wide that starts
// 2 in from the entry's left edge, the name 24 in.
//
// The family name and each name's glyph are looked up once and kept while
// iconFontName and iconFontLibraryFolder stay the same, so scrolling through
// long lists does not ask the catalog (or read a map file) again. The
// entries carry no item data of the list's.
#pragma once

#include <unordered_map>

#include "platform/ui/Controls.h"

class CIconComboBox : public CComboBox {
public:
    // Reads the screen's resolution.
    CIconComboBox();

    int screenDpi;
    CString iconFontName;
    CString iconFontLibraryFolder;

protected:
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;

private:
    // The lookups, kept for the font and folder they were made for.
    const CString& FamilyName();
    const CString& Glyph(const CString& iconName);
    void ForgetOtherFont();

    CString m_cachedFont;
    CString m_cachedLibrary;
    CString m_familyName;
    bool m_haveFamilyName = false;
    std::unordered_map<CString, CString> m_glyphs;
};
