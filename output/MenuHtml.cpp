// The element's markup: one list, one anchor per top-level item holding the
// item's icon and its label. Texts go in exactly as stored (the user may
// type markup into them); "$ID$" stays for the host to replace.
#include "core/TesselExtension.h"
#include "output/Format.h"

CString CTesselExtension::GetHtml(const char16_t*) {
    CString html = u"<ul id=\"$ID$\">\r\n";
    int position = 0;
    for (const CMenuItem& item : items) {
        html += u"<li><a class=\"icon icon" + FormatInt(++position) + u"\" href=\"" +
                GetRealURL(item.url) + u"\"";
        if (!item.target.empty()) html += u" target=\"" + item.target + u"\"";
        if (!item.text.empty()) html += u" title=\"" + item.text + u"\"";
        html += u"><span>";
        if (!item.icon.empty()) {
            if (inlineSvg != 0)
                html += GetIconSVG(item.icon, u"$ID$-icon");
            else if (IsFontAwesome(iconFontName))
                html += u"<i class=\"fa fa-" + item.icon + u"\">&nbsp;</i>";
            else
                html += u"<i class=\"" + IconClassName(item.icon) + u"\">&nbsp;</i>";
        }
        html += u"<div class=\"label\">" + item.text + u"</div></span></a></li>\r\n";
    }
    html += u"</ul>\r\n";
    return html;
}
