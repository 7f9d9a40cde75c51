// The small text and colour functions that the markup, the style sheet, the
// inline SVG, the preview and the publishing code share, so that one colour,
// number or font name always comes out as the same text. The inline ones
// serve the command-line host too, which links no more than the module
// exports.
#pragma once

#include <initializer_list>

#include "platform/Collections.h"
#include "platform/Geometry.h"
#include "platform/String.h"

// "#RRGGBB" in upper-case hexadecimal (red is the COLORREF's low byte).
inline CString FormatColor(COLORREF colour) {
    CString text = u"#";
    for (const unsigned channel : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
        text += platform::HexDigit(channel >> 4, true);
        text += platform::HexDigit(channel, true);
    }
    return text;
}
// "rgba(r,g,b,a)" with a = opacity / 255 in single precision, two decimals.
CString FormatRgba(COLORREF colour, int opacity);
// "%d".
CString FormatInt(int value);
// The value with `decimals` decimals, trailing zeros and point trimmed.
CString FormatPercent(float value, int decimals);
// The CSS pixel size text for a font size in points.
CString PointsToPixels(int points);
// Per channel floor(b * (255 - weight) / 255) + floor(a * weight / 255).
COLORREF BlendColor(COLORREF a, COLORREF b, int weight);

// "Font Awesome" or "FontAwesome", case-sensitive.
bool IsFontAwesome(CStringView fontName);
// "Material Icons", case-sensitive.
bool IsMaterialIcons(CStringView fontName);
// The icon name with every space and full stop replaced by a hyphen.
CString IconClassName(CStringView iconName);

// The index-th field (0-based) of `text` split at `separator`, as a view
// into it; empty when there are fewer fields. ExtractField copies it.
inline CStringView FieldView(CStringView text, int index, char16_t separator) {
    if (index < 0) return {};
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t next = text.find(separator, start);
        if (next == CStringView::npos) return {};
        start = next + 1;
    }
    const size_t end = text.find(separator, start);
    return text.substr(start, end == CStringView::npos ? CStringView::npos : end - start);
}
CString ExtractField(CStringView text, int index, char16_t separator);

// The first two fields of a "name|code" entry of an icon-font map and of a
// "font|icon" entry of the breakpoint map (the font and icon sizes), as
// views into the entry.
struct IconMapEntry {
    CStringView name;
    CStringView code;
};
inline IconMapEntry SplitIconMapEntry(CStringView entry) {
    return {FieldView(entry, 0, u'|'), FieldView(entry, 1, u'|')};
}
struct BreakpointEntry {
    CStringView font;
    CStringView icon;
};
inline BreakpointEntry SplitBreakpointEntry(CStringView entry) {
    return {FieldView(entry, 0, u'|'), FieldView(entry, 1, u'|')};
}

// Appends `text` unless an equal string (case-sensitive) is already there.
void AddUnique(CStringArray& list, CStringView text);
