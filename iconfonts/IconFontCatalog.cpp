// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
void CTesselExtension::GetIconFontMap(CStringView, CStringArray&) {}
CString CTesselExtension::GetIconFontGlyph(CStringView, CStringView) { return {}; }
CString CTesselExtension::GetFamilyName(CStringView fontName) { return CString(fontName); }
CString CTesselExtension::GetIconFontFileName(CStringView) { return {}; }
CString CTesselExtension::GetFontAwesomeFileName() { return {}; }
