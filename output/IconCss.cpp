// The icon rules of the style sheet, and the sizes of one breakpoint.
#include <unordered_map>

#include "core/TesselExtension.h"
#include "iconfonts/IconFontCatalog.h"
#include "output/Format.h"
#include "output/Shadow.h"

namespace {

CString DropShadow(const CTesselExtension& element, COLORREF colour) {
    return u"   filter: drop-shadow(" + ShadowValue(element, colour) + u");\r\n";
}

// What follows the backslash of a CSS escape for the character: its code in
// hexadecimal, ended by a space so that a hexadecimal digit after it is not
// read as part of the code.
CString EscapeCode(CStringView character) { return HexCode(GlyphCodePoint(character)) + u" "; }

// The code text for every icon name of the map: the codes of all entries of
// that name, in map order. Built once, so that many names against a large
// map stay linear. A fallback glyph, given as itself, would read as a
// hexadecimal code after the content's backslash ("b" as U+000B), so it
// goes in as the escape of its code.
std::unordered_map<CString, CString> CodesByName(const CStringArray& map, IconCodeForm form) {
    std::unordered_map<CString, CString> codes;
    for (const CString& entry : map) {
        const auto [name, code] = SplitIconMapEntry(entry);
        codes[CString(name)] += form == IconCodeForm::Character ? EscapeCode(code) : CString(code);
    }
    return codes;
}

// The class name as a selector: an identifier cannot start with a digit, and
// a browser drops the whole rule of such a selector, so the digit is escaped.
CString ClassSelector(const CString& className) {
    if (className.empty() || className[0] < u'0' || className[0] > u'9') return className;
    return u"\\" + EscapeCode(CStringView(className).substr(0, 1)) + className.substr(1);
}

}  // namespace

CString CTesselExtension::GetIconCSS(CStringArray& iconNames, int iconSize, int) {
    if (iconNames.empty()) return {};
    const bool shadow = ShadowOn(*this);
    const CString size = FormatInt(iconSize);

    if (inlineSvg != 0) {
        CString css = u".$ID$-icon\r\n{\r\n   fill: " + FormatColor(textColor) + u";\r\n" +
                      u"   font-size: 0;\r\n   overflow: visible;\r\n" + u"   width: " + size +
                      u"px;\r\n   height: " + size + u"px;\r\n   line-height: " + size + u"px;\r\n" +
                      u"   vertical-align: middle;\r\n";
        if (shadow) css += DropShadow(*this, shadowColor);
        css += u"}\r\n#$ID$ a:hover .$ID$-icon\r\n{\r\n   fill: " + FormatColor(textHoverColor) + u";\r\n";
        if (shadow) css += DropShadow(*this, shadowHoverColor);
        css += u"}\r\n";
        return css;
    }

    CString css = u"#$ID$ li i\r\n{\r\n   text-align: center;\r\n   vertical-align: middle;\r\n"
                  u"   font-size: " + size + u"px;\r\n   width: " + size + u"px;\r\n}\r\n";
    // Font Awesome icons take their glyphs from the fa classes of the
    // package's own style sheet.
    if (IsFontAwesome(iconFontName)) return css;

    css += u"#$ID$ i\r\n{\r\n"
           u"   position: relative;\r\n"
           u"   left: 0;\r\n"
           u"   top: 0;\r\n"
           u"   display: inline-block;\r\n"
           u"   font-family: \"" + iconFontName + u"\";\r\n" +
           u"   font-style: normal;\r\n"
           u"   font-weight: normal;\r\n"
           u"   line-height: 1;\r\n"
           u"}\r\n";
    CStringArray map;
    const IconCodeForm form = AppendIconFontMap(iconFontLibraryFolder, iconFontName, map);
    const auto codes = CodesByName(map, form);
    for (const CString& name : iconNames) {
        const auto found = codes.find(name);
        css += u"#$ID$ ." + ClassSelector(IconClassName(name)) + u":before\r\n{\r\n   content: \"\\" +
               (found != codes.end() ? found->second : CString()) + u"\";\r\n}\r\n";
    }
    return css;
}

CString CTesselExtension::GetBreakPointCSS(int, int, int breakpoint, int) {
    const auto found = breakpointData.find(FormatInt(breakpoint));
    if (found == breakpointData.end() || found->second.empty()) return {};
    const BreakpointEntry sizes = SplitBreakpointEntry(found->second);
    const int fontPoints = platform::ParseLeadingInt(sizes.font);
    const CString icon = FormatInt(platform::ParseLeadingInt(sizes.icon));
    // An icon size alone is no breakpoint of its own.
    if (fontPoints == 0) return {};

    CString css = u"#$ID$ li a\r\n{\r\n   font-size: " + icon + u"px;\r\n}\r\n" +
                  u"#$ID$ li div\r\n{\r\n   font-size: " + PointsToPixels(fontPoints) + u"px;\r\n}\r\n";
    if (inlineSvg != 0)
        css += u".$ID$-icon\r\n{\r\n   width: " + icon + u"px;\r\n   height: " + icon +
               u"px;\r\n   line-height: " + icon + u"px;\r\n}\r\n";
    else
        css += u"#$ID$ li i\r\n{\r\n   font-size: " + icon + u"px;\r\n   width: " + icon + u"px;\r\n}\r\n";
    return css;
}
