// The JSON form that `glidebar import` reads, from arbitrary text: it is
// laid over a new element or refused with a usage error, and an element it
// makes stores a stream whose element exports the same JSON form again
// (loading merges the stream's breakpoint map into the new element's, so
// the new element's entries are expected beside the imported ones).
#include <memory>
#include <string>

#include "core/TesselExtension.h"
#include "fuzz/FuzzInput.h"
#include "platform/Archive.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/ElementJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The new element that `glidebar import` lays the form over.
    const auto element = std::make_unique<CTesselExtension>();
    try {
        cli::ImportJson(*element, fuzz::Bytes(data, size), "input");
    } catch (const cli::UsageError&) {
        return 0;
    }
    CArchive stored;
    element->Serialize(stored);
    const auto loaded = std::make_unique<CTesselExtension>();
    element->breakpointData.merge(CMapStringToString(loaded->breakpointData));
    const std::string exported = cli::ToJson(*element);
    CArchive ar(stored.Bytes());
    loaded->Serialize(ar);
    fuzz::Check(ar.Remaining() == 0 && cli::ToJson(*loaded) == exported);
    // The exported form imports as it was.
    const auto again = std::make_unique<CTesselExtension>();
    cli::ImportJson(*again, exported, "exported");
    fuzz::Check(cli::ToJson(*again) == exported);
    return 0;
}
