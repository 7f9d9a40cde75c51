// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
CString CTesselExtension::GetCSS() { return {}; }
CString CTesselExtension::GetEasing() { return {}; }
