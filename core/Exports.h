// The module's entry points, as a host declares them.
#pragma once

#include "core/TesselExtension.h"
#include "platform/Bitmap.h"

extern "C" {
GLIDEBAR_API CTesselExtension* CreateExtensionObject();
GLIDEBAR_API void DeleteExtensionObject(CTesselExtension* object);
GLIDEBAR_API int GetDescription(char16_t* buffer, unsigned int length);
GLIDEBAR_API int GetToolbarText(char16_t* buffer, unsigned int length);
GLIDEBAR_API HBITMAP GetToolbarBitmap();
}
