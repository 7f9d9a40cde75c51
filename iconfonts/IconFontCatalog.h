// What the icon-font files share beyond the host interface: code texts, the
// glyph a code text stands for, the library folder of a font, and the glyph
// that drawings of an icon show.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Collections.h"
#include "platform/String.h"

class CTesselExtension;

// The code point in lower-case hexadecimal with at least four digits.
CString HexCode(uint32_t code);

// The glyph that a map entry's code text stands for: the text itself when it
// is one character, otherwise the character whose code its leading
// hexadecimal digits give. A code above U+FFFF becomes its surrogate pair;
// one beyond U+10FFFF names no character and gives an empty string.
CString GlyphFromCode(CStringView codeText);

// The code point of a glyph string's first character (a surrogate pair
// taken whole); 0 for an empty string.
char32_t GlyphCodePoint(CStringView glyph);

// library + fontName + "/", the font's subfolder; empty when the library is
// not set or the name is no plain folder name (empty, ".", "..", or holding a
// path separator or a zero character), so a name taken from a project file
// never reaches outside the library nor takes the library itself for a font.
CString FontFolder(CStringView library, CStringView fontName);

// How the code texts of a font's map entries are written.
enum class IconCodeForm {
    Hexadecimal,  // the built-in tables, the Glyphicons list, map files
    Character,    // the fallback entries: the glyph itself
};

// The map of CTesselExtension::GetIconFontMap for the library folder given,
// appended to `entries`, and the form of its code texts.
IconCodeForm AppendIconFontMap(CStringView library, CStringView fontName, CStringArray& entries);

// The catalog's answers for the library folder given, so that code without an
// element (the icon list) asks the same questions: GetIconFontGlyph without
// the element's cache, GetFamilyName and GetIconFontFileName.
CString LibraryIconGlyph(CStringView library, CStringView fontName, CStringView iconName);
CString IconFontFamilyName(CStringView library, CStringView fontName);
CString IconFontFileName(CStringView library, CStringView fontName);

// The glyph that the preview and the icon list draw for an icon of the font:
// Font Awesome's and Material Icons' come straight from the built-in tables
// (an unknown name gives no glyph and the "home" glyph respectively), every
// other font's from `libraryGlyph`, the catalog's lookup of the name.
CString DrawnIconGlyph(CStringView fontName, CStringView iconName, const std::function<CString()>& libraryGlyph);
// The same with the element's catalog, cached there.
CString DrawnIconGlyph(CTesselExtension& element, CStringView fontName, CStringView iconName);
