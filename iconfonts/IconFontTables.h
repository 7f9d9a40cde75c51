// The built-in icon tables and their direct lookups.
#pragma once

#include "platform/String.h"

// The glyph (one character) of the first Font Awesome row named exactly
// `name`; empty when there is none.
CString FontAwesomeGlyph(CStringView name);
// The glyph of the Material Icons row named exactly `name`; the "home" glyph
// U+E88A when there is none.
CString MaterialIconGlyph(CStringView name);
