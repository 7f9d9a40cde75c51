// Clipboard formats registered by name, as the window system would number
// them: the same name always gets the same number within the process.
#pragma once

#include <cstdint>

#include "platform/String.h"

namespace platform {

// A number from 0xC000 up for the name; 0 for an empty name.
uint16_t RegisterClipboardFormat(CStringView name);

}  // namespace platform
