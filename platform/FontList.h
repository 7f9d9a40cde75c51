// The font faces the font matcher knows: the system's installed fonts and
// those the program registered (RegisterFontFile), as fontconfig lists them.
#pragma once

#include <vector>

#include "platform/String.h"

namespace platform {

struct FontFace {
    // The face's first family name, the name a font is asked for by.
    CString family;
    // The file format as the font engine names it: "TrueType" (also an
    // OpenType file with TrueType outlines), "CFF", "Type 1", "PCF",
    // "BDF", ...
    CString format;
    // The face's character map is the symbol encoding: a Microsoft symbol
    // map (platform 3, encoding 0) and no Unicode map, which is what makes
    // the platform's font enumeration report the symbol character set.
    bool symbol = false;
    int weight = 400;  // 100..1000, as LOGFONT::lfWeight counts
    bool italic = false;
};

// Every face, in fontconfig's order; empty when fontconfig cannot list.
std::vector<FontFace> InstalledFontFaces();

// The family the font matcher draws a face name with: the name itself when
// it is installed, else its substitute (on Debian "Liberation Sans" for
// "Arial"); empty when nothing matches.
CString MatchedFontFamily(CStringView faceName);

}  // namespace platform
