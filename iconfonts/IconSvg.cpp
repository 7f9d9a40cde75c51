// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
CString CTesselExtension::GetIconSVG(CStringView, CStringView) { return {}; }
