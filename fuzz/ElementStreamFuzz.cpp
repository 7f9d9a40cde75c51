// An element loaded from an arbitrary project stream, then asked for what a
// host asks of a loaded element: its drawing on the canvas, its page output
// and its links. A stream that loads is stored, and that stream loads back
// to the same bytes, into a new element and over the element's own tree.
#include <string>

#include "core/TesselExtension.h"
#include "fuzz/FuzzInput.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"

namespace {

std::string Stored(CTesselExtension& element) {
    CArchive ar;
    element.Serialize(ar);
    return ar.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTesselExtension element;
    bool loaded = true;
    try {
        CArchive ar(fuzz::Bytes(data, size));
        element.Serialize(ar);
    } catch (const CArchiveException&) {
        loaded = false;  // what was read so far stays, and is used below
    }
    element.LoadBreakpointData(element.currentBreakpoint, 0);
    CRecordingDC dc;
    const RECT box{0, 0, 500, 80};
    element.Move(&box);
    element.Draw(&dc, &box);
    int width = 0, height = 0;
    element.GetMinimumSize(width, height);
    element.GetHtml(nullptr);
    element.GetCSS();
    element.GetBreakPointCSS(0, 0, element.currentBreakpoint, 0);
    CStringArray names;
    element.IncludeFonts(names);
    element.IncludeResource(names);
    const int links = element.GetURLCount();
    for (int i = 0; i < links && i < 64; ++i) element.SetURL(i, element.GetURL(i).c_str());

    if (loaded) {
        // Loaded into a new element, then again over the tree it holds.
        const std::string stored = Stored(element);
        CTesselExtension again;
        for (int pass = 0; pass < 2; ++pass) {
            CArchive ar(stored);
            again.Serialize(ar);
            fuzz::Check(ar.Remaining() == 0 && Stored(again) == stored);
        }
    }
    return 0;
}
