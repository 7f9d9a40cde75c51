// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
CString CTesselExtension::GetIconCSS(CStringArray&, int, int) { return {}; }
CString CTesselExtension::GetBreakPointCSS(int, int, int, int) { return {}; }
