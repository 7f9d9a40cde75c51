#include <algorithm>
#include <functional>

#include "core/TesselExtension.h"
#include "iconfonts/IconFontCatalog.h"
#include "iconfonts/IconFontTables.h"
#include "platform/FileSystem.h"

namespace {

CXmlElement* FirstChildNamed(CXmlElement& parent, CStringView name) {
    for (const auto& child : parent.m_Children)
        if (child->m_strName == name) return child.get();
    return nullptr;
}

// The d attribute of the first glyph of the SVG font file that `matches`,
// with the font's units per em and default advance width as far as the walk
// reaches them; empty when the file, its font or the glyph is missing.
CString FindGlyphPath(const CString& file, int& unitsPerEm, int& horizAdvX,
                      const std::function<bool(const CXmlElement&)>& matches) {
    CXmlDocument svg;
    svg.Load(file, platform::kMaxSvgFontBytes);
    CXmlElement* defs = FirstChildNamed(svg.m_Root, u"defs");
    CXmlElement* font = defs != nullptr ? FirstChildNamed(*defs, u"font") : nullptr;
    if (font == nullptr) return {};
    horizAdvX = platform::ParseLeadingInt(font->GetAttribute(u"horiz-adv-x"));
    for (const auto& child : font->m_Children) {
        if (child->m_strName == u"font-face")
            unitsPerEm = platform::ParseLeadingInt(child->GetAttribute(u"units-per-em"));
        else if (child->m_strName == u"glyph" && matches(*child))
            return child->GetAttribute(u"d");
    }
    return {};
}

}  // namespace

CString CTesselExtension::GetFontAwesomeSVG(CStringView iconName, int& unitsPerEm, int& horizAdvX) {
    const CString glyph = FontAwesomeGlyph(iconName);
    if (glyph.empty()) return {};
    // The reference exactly as the font file writes it, undecoded.
    const CString reference = u"&#x" + HexCode(glyph[0]) + u";";
    return FindGlyphPath(fontAwesomeFolder + u"fontawesome-webfont.svg", unitsPerEm, horizAdvX,
                         [&reference](const CXmlElement& g) { return g.GetAttribute(u"unicode") == reference; });
}

CString CTesselExtension::GetMaterialIconSVG(CStringView iconName, int& unitsPerEm, int& horizAdvX) {
    if (FindIconRow(MaterialIconsTable(), iconName) == nullptr) return {};
    return FindGlyphPath(iconFontLibraryFolder + u"Material Icons/MaterialIcons-Regular.svg", unitsPerEm, horizAdvX,
                         [iconName](const CXmlElement& g) {
                             CString name = g.GetAttribute(u"glyph-name");
                             std::replace(name.begin(), name.end(), u'_', u' ');
                             return platform::EqualsNoCase(name, iconName);
                         });
}
