// The built-in icon tables and their direct lookups.
#pragma once

#include <span>

#include "platform/String.h"

// The glyph (one character) of the first Font Awesome row named exactly
// `name`; empty when there is none.
CString FontAwesomeGlyph(CStringView name);
// The glyph of the Material Icons row named exactly `name`; the "home" glyph
// U+E88A when there is none.
CString MaterialIconGlyph(CStringView name);

struct IconTableRow {
    CStringView name;
    char16_t code;
};

// Generated from the fonts' npm packages (tools/gen_icon_tables.py), sorted
// by name in code-unit order.
std::span<const IconTableRow> FontAwesomeTable();
std::span<const IconTableRow> MaterialIconsTable();

// The first row named exactly `name` of a table sorted by name in code-unit
// order, as the built-in ones are; null when there is none.
const IconTableRow* FindIconRow(std::span<const IconTableRow> table, CStringView name);

// The Glyphicons Halflings code points, each used as both name and code.
std::span<const char16_t> GlyphiconsHalflingsCodes();

// The map of a font for which no other map can be found.
extern const CStringView FallbackIconCharacters;

struct IconFontFamily {
    CStringView displayName;
    CStringView familyName;
};

// The icon fonts the element knows by display name, with the family name
// under which each is known to the platform.
std::span<const IconFontFamily> IconFontFamilyTable();
