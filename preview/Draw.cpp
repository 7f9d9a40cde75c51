// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
void CTesselExtension::Draw(CDC*, const RECT*) {}
