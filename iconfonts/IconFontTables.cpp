// PLACEHOLDER: replaced by the real implementation in this file.
#include "iconfonts/IconFontTables.h"
CString FontAwesomeGlyph(CStringView) { return {}; }
CString MaterialIconGlyph(CStringView) { return u"\xE88A"; }
