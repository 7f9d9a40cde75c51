// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
CString CTesselExtension::GetFontAwesomeSVG(CStringView, int&, int&) { return {}; }
CString CTesselExtension::GetMaterialIconSVG(CStringView, int&, int&) { return {}; }
