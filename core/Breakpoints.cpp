#include "core/TesselExtension.h"
#include "output/Format.h"

void CTesselExtension::StoreBreakpointData() {
    breakpointData[FormatInt(currentBreakpoint)] = FormatInt(fontSize) + u"|" + FormatInt(iconSize);
}

void CTesselExtension::LoadBreakpointData(int breakpoint, int) {
    currentBreakpoint = breakpoint;
    const auto entry = breakpointData.find(FormatInt(breakpoint));
    if (entry == breakpointData.end() || entry->second.empty()) return;
    const CString font = ExtractField(entry->second, 0, u'|');
    const CString icon = ExtractField(entry->second, 1, u'|');
    if (!font.empty()) fontSize = platform::ParseLeadingInt(font);
    if (!icon.empty()) iconSize = platform::ParseLeadingInt(icon);
}
