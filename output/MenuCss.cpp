// The element's style sheet: a bar of equal shares that widens the hovered
// item to twice its share, the item colours and the icon rules.
//
// The widths are computed in single precision on purpose: published pages
// carry exactly the digits that float arithmetic gives.
#include <array>
#include <unordered_set>

#include "core/TesselExtension.h"
#include "output/Format.h"
#include "output/Shadow.h"

namespace {

CString TextShadow(const CTesselExtension& element, COLORREF colour) {
    return u"   text-shadow: " + ShadowValue(element, colour) + u";\r\n";
}

// Either value leaves the item without a colour of its own, so its hover shade is derived from the
// bar's background instead.
bool IsSetColour(COLORREF colour) { return colour != AutomaticColor && colour != 0xFFFFFFFF; }

}  // namespace

// The stored number is a position in this table, so reordering or inserting entries changes the
// easing of existing elements. A number outside 0 to 14 gives an empty string; the transition then
// names only its duration, and browsers apply their default, ease.
CString CTesselExtension::GetEasing() {
    static constexpr std::array<const char16_t*, 15> kEasings = {
        u"linear",
        u"ease",
        u"ease-in",
        u"ease-out",
        u"ease-in-out",
        u"cubic-bezier(0.680, -0.550, 0.265, 1.550)",
        u"cubic-bezier(0.3, 1.4, 0.5, 0.9)",
        u"cubic-bezier(0, 0, 0.2, 1)",
        u"cubic-bezier(0.17, 0.67, 0.05, 1.29)",
        u"cubic-bezier(0.2, 1, 0.3, 1)",
        u"cubic-bezier(0.22, 0.61, 0.36, 1)",
        u"cubic-bezier(0.4, 0, 0.2, 1)",
        u"cubic-bezier(0.44, 0.05, 0.55, 0.95)",
        u"cubic-bezier(1, 0.01, 0, 1)",
        u"cubic-bezier(1, 0.68, 0.16, 0.9)",
    };
    if (easing < 0 || size_t(easing) >= kEasings.size()) return {};
    return kEasings[size_t(easing)];
}

// Rules are appended in cascade order: where two selectors weigh the same, the later one wins, so
// moving a block can change the result even though its text stays the same.
CString CTesselExtension::GetCSS() {
    const size_t count = items.size();
    const float n = float(count);
    const bool shadow = ShadowOn(*this);

    CString css = u"#$ID$\r\n{\r\n"
                  u"   box-sizing: border-box;\r\n"
                  u"   margin: 0 auto;\r\n"
                  u"   padding: 0;\r\n"
                  u"   height: 100%;\r\n";
    css += u"   background-color: " + FormatColor(backgroundColor) + u";\r\n";
    css += u"   font-family: " + fontName + u";\r\n";
    // Bold and italic are read from one number: 1 is italic, 2 bold, 3 both, and 0 neither.
    css += fontStyle >= 2 ? u"   font-weight: bold;\r\n" : u"   font-weight: normal;\r\n";
    css += fontStyle == 1 || fontStyle == 3 ? u"   font-style: italic;\r\n" : u"   font-style: normal;\r\n";
    // The line breaks GetHtml writes between the list items would show as gaps between inline
    // blocks and push the shares past 100%; at font size 0 they take no width. Anchors and labels
    // therefore set their own sizes below.
    css += u"   font-size: 0px;\r\n"
           u"   white-space: nowrap;\r\n"
           u"}\r\n";

    // While the bar is hovered, the other items share what the doubled one leaves: with 4 items,
    // (100 - 50) / 3, about 16.67% each beside 50%. With 2 items the other shrinks to 0. One item
    // would divide by zero, hence the fixed 100.
    css += u"#$ID$:hover li\r\n{\r\n   width: ";
    css += count <= 1 ? CString(u"100") : FormatPercent((100.0f - 200.0f / n) / (n - 1.0f), 5);
    css += u"%;\r\n}\r\n";

    css += u"#$ID$ li\r\n{\r\n"
           u"   display: inline-block;\r\n"
           u"   height: 100%;\r\n"
           u"   white-space: nowrap;\r\n"
           u"   width: ";
    css += count == 0 ? CString(u"100") : FormatPercent(100.0f / n, 5);
    css += u"%;\r\n";
    css += u"   transition: all " + FormatInt(duration) + u"ms " + GetEasing() + u";\r\n";
    css += u"   text-align: center;\r\n"
           u"   box-sizing: border-box;\r\n";
    if (shadow) css += TextShadow(*this, shadowColor);
    css += u"   border-right: " + FormatInt(borderWidth) + u"px solid " + FormatColor(borderColor) +
           u";\r\n}\r\n";

    css += u"#$ID$ li:last-child\r\n{\r\n   border-right: none;\r\n}\r\n";

    // This selector weighs the same as the bar's hover rule above, so it must come after it for
    // the hovered item to get its double share.
    css += u"#$ID$ li:hover\r\n{\r\n   background: #e6e6e6;\r\n   width: ";
    css += count == 0 ? CString(u"100") : FormatPercent(200.0f / n, 5);
    css += u"%;\r\n}\r\n";

    css += u"#$ID$ li a\r\n{\r\n"
           u"   display: inline-flex;\r\n"
           u"   align-items: center;\r\n"
           u"   justify-content: center;\r\n"
           u"   width: 100%;\r\n"
           u"   height: 100%;\r\n"
           u"   box-sizing: border-box;\r\n"
           u"   text-decoration: none;\r\n";
    css += u"   font-size: " + FormatInt(iconSize) + u"px;\r\n";
    css += u"   color: " + FormatColor(textColor) + u";\r\n}\r\n";

    css += u"#$ID$ li a:hover\r\n{\r\n   color: " + FormatColor(textHoverColor) + u";\r\n";
    if (shadow) css += TextShadow(*this, shadowHoverColor);
    css += u"}\r\n";

    css += u"#$ID$ li div\r\n{\r\n   margin-top: " + FormatInt(spacing) + u"px;\r\n   font-size: " +
           PointsToPixels(fontSize) + u"px;\r\n}\r\n";

    // Every distinct icon name once, first occurrence first; the set keeps
    // a bar of many items from a quadratic search of the list.
    CStringArray iconNames;
    // The views point into the strings of the items, not into iconNames, whose strings may move as
    // it grows.
    std::unordered_set<CStringView> seenIcons;
    int position = 0;
    for (const CMenuItem& item : items) {
        // Counts from 1 as nth-child does, and matches GetHtml, which writes one list item for
        // every menu item, in the same order.
        const CString child = u"#$ID$ li:nth-child(" + FormatInt(++position) + u")";
        const bool coloured = IsSetColour(item.color);
        // Equal in weight to the grey li:hover rule and later, so an item's own colour also holds
        // while it is hovered.
        if (coloured)
            css += child + u"\r\n{\r\n   background: " + FormatColor(item.color) + u";\r\n}\r\n";
        const COLORREF base = coloured ? item.color : backgroundColor;
        css += child + u" a:hover,\r\n" + child + u" a:active,\r\n" + child + u" a:focus\r\n{\r\n" +
               u"   background: " + FormatColor(BlendColor(base, 0x000000, 192)) + u";\r\n}\r\n";
        if (!item.icon.empty() && seenIcons.insert(item.icon).second) iconNames.push_back(item.icon);
    }
    css += GetIconCSS(iconNames, iconSize, 0);
    return css;
}
