// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
void CTesselExtension::Serialize(CArchive&) {}
void CMenuItem::Serialize(CArchive&) {}
void CMenuBarItem::Serialize(CArchive&) {}
