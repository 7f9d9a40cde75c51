// glidebar icons / svg: the icon-font catalog and the inline SVG of an icon,
// on the font folders the build laid out unless others are named.
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

int RunIcons(const Parsed& parsed) {
    const Element element = NewElement();
    UseFontFolders(*element, parsed);
    CStringArray entries;
    element->GetIconFontMap(ToText(parsed[0].text), entries);
    CString text;
    for (const CString& entry : entries) text += entry + u"\n";
    PrintText(text);
    return 0;
}

int RunSvg(const Parsed& parsed) {
    const Element element = LoadElement(parsed[0].text);
    UseFontFolders(*element, parsed);
    PrintText(element->GetIconSVG(ToText(parsed[1].text), u"$ID$-icon"));
    return 0;
}

const Command icons("icons", "the icon names and codes of an icon font",
                    {{"FONT", "the icon font's family name, as the element names it"}},
                    {FontLibraryOption(), FontAwesomeOption()}, RunIcons);
const Command svg("svg", "an icon as the inline SVG the page would get",
                  {kElementFile, {"ICON", "the icon's name in the element's icon font"}},
                  {FontLibraryOption(), FontAwesomeOption()}, RunSvg);

}  // namespace
}  // namespace cli
