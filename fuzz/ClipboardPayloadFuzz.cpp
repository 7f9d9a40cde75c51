// The clipboard payload of menu records from arbitrary bytes: it loads or
// reports the end of the data, and records that load store back into a
// payload that loads to the same records.
#include <string>
#include <vector>

#include "core/ClipboardPayload.h"
#include "fuzz/FuzzInput.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CMenuBarItem> records;
    try {
        records = LoadClipboardPayload(fuzz::Bytes(data, size));
    } catch (const CArchiveException&) {
        return 0;
    }
    const std::string stored = StoreClipboardPayload(records);
    fuzz::Check(StoreClipboardPayload(LoadClipboardPayload(stored)) == stored);
    return 0;
}
