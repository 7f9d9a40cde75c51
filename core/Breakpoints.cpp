/*
 * Keeps a font size and an icon size for each breakpoint as text, so that switching back restores
 * them.
 */
#include "core/TesselExtension.h"
#include "output/Format.h"

void CTesselExtension::StoreBreakpointData() {
    breakpointData[FormatInt(currentBreakpoint)] = FormatInt(fontSize) + u"|" + FormatInt(iconSize);
}

void CTesselExtension::LoadBreakpointData(int breakpoint, int) {
    // Set even when nothing is stored, so the next StoreBreakpointData writes to this breakpoint.
    currentBreakpoint = breakpoint;
    const auto entry = breakpointData.find(FormatInt(breakpoint));
    if (entry == breakpointData.end() || entry->second.empty()) return;
    const auto [font, icon] = SplitBreakpointEntry(entry->second);
    // An empty half leaves its size unchanged; "14|20" sets 14 and 20.
    if (!font.empty()) fontSize = platform::ParseLeadingInt(font);
    if (!icon.empty()) iconSize = platform::ParseLeadingInt(icon);
}
