// The bytes that Copy and Paste of menu items put on the clipboard under the
// format "TSL_MENU_DATA": a count, then that many CMenuBarItem records, with
// no version and no header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MenuItem.h"

std::string StoreClipboardPayload(const std::vector<CMenuBarItem>& records);
// The records of a payload; CArchiveException(endOfFile) when the bytes end
// before the records they announce.
std::vector<CMenuBarItem> LoadClipboardPayload(std::string_view bytes);
