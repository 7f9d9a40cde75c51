// The small text and colour functions that the markup, the style sheet, the
// inline SVG, the preview and the publishing code share, so that one colour,
// number or font name always comes out as the same text.
#pragma once

#include "platform/Collections.h"
#include "platform/Geometry.h"
#include "platform/String.h"

// "#RRGGBB" in upper-case hexadecimal (red is the COLORREF's low byte).
CString FormatColor(COLORREF colour);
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

// The index-th field (0-based) of `text` split at `separator`; empty when
// there are fewer fields.
CString ExtractField(CStringView text, int index, char16_t separator);
// Appends `text` unless an equal string (case-sensitive) is already there.
void AddUnique(CStringArray& list, CStringView text);
