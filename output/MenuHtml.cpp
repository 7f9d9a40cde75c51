// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
CString CTesselExtension::GetHtml(const char16_t*) { return {}; }
