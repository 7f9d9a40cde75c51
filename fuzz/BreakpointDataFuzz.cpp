// LoadBreakpointData on arbitrary map values: the first part of the input
// is the breakpoint selected, then keys and values alternate. The sizes it
// takes go into the page output, and the entry filed back for the
// breakpoint reads as the sizes it holds.
#include <string_view>
#include <vector>

#include "core/TesselExtension.h"
#include "fuzz/FuzzInput.h"
#include "output/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 17);
    CTesselExtension element;
    for (size_t i = 1; i + 1 < parts.size(); i += 2)
        element.breakpointData[platform::From8Bit(parts[i])] = platform::From8Bit(parts[i + 1]);
    const int breakpoint = platform::ParseLeadingInt(platform::From8Bit(parts[0]));
    element.inlineSvg = !parts[0].empty() && parts[0].back() == '+';
    element.LoadBreakpointData(breakpoint, 0);
    element.GetHtml(nullptr);
    element.GetCSS();
    for (const auto& [key, value] : CMapStringToString(element.breakpointData))
        element.GetBreakPointCSS(0, 0, platform::ParseLeadingInt(key), 0);

    const int fontSize = element.fontSize, iconSize = element.iconSize;
    element.StoreBreakpointData();
    element.fontSize = element.iconSize = 0;
    element.LoadBreakpointData(breakpoint, 0);
    fuzz::Check(element.fontSize == fontSize && element.iconSize == iconSize);
    return 0;
}
