/*
 * Hands out numbers from one process-wide table under a lock.
 */
#include "platform/Clipboard.h"

#include <map>
#include <mutex>

namespace platform {

uint16_t RegisterClipboardFormat(CStringView name) {
    if (name.empty()) return 0;
    static std::mutex lock;
    static std::map<CString, uint16_t, std::less<>> formats;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = formats.find(name);
    if (found != formats.end()) return found->second;
    // Entries are never erased, so the size grows by one per new name: the third gets 0xC002.
    const auto number = uint16_t(0xC000 + formats.size());
    formats.emplace(CString(name), number);
    return number;
}

}  // namespace platform
