/*
 * Checks the HTML list that GetHtml writes for a menu: an opening ul, one line for each item and a
 * closing ul, all ended by CR LF. An item's line is put together from its text, link, target and
 * icon, and the element's icon font, publish folders and SVG setting decide how those parts are
 * written. The tests compare the whole output, so an extra space or a changed attribute order
 * fails them too.
 */
#include <gtest/gtest.h>

#include "core/TesselExtension.h"
#include "tests/support/MenuBuilders.h"

namespace {

using support::Item;

TEST(MenuHtml, NewElementGivesSevenLines) {
    CTesselExtension element;
    // The numbers in icon1 to icon5 follow the items' positions, counted from 1. The $ID$ in the
    // list's id is the same text that the style sheet's selectors use.
    EXPECT_EQ(element.GetHtml(nullptr),
              u"<ul id=\"$ID$\">\r\n"
              u"<li><a class=\"icon icon1\" href=\"\" title=\"Email\"><span><i class=\"fa fa-envelope\">&nbsp;</i>"
              u"<div class=\"label\">Email</div></span></a></li>\r\n"
              u"<li><a class=\"icon icon2\" href=\"\" title=\"Facebook\"><span><i class=\"fa fa-facebook\">&nbsp;</i>"
              u"<div class=\"label\">Facebook</div></span></a></li>\r\n"
              u"<li><a class=\"icon icon3\" href=\"\" title=\"Instagram\"><span><i class=\"fa fa-instagram\">&nbsp;</i>"
              u"<div class=\"label\">Instagram</div></span></a></li>\r\n"
              u"<li><a class=\"icon icon4\" href=\"\" title=\"Twitter\"><span><i class=\"fa fa-twitter\">&nbsp;</i>"
              u"<div class=\"label\">Twitter</div></span></a></li>\r\n"
              u"<li><a class=\"icon icon5\" href=\"\" title=\"YouTube\"><span><i class=\"fa fa-youtube\">&nbsp;</i>"
              u"<div class=\"label\">YouTube</div></span></a></li>\r\n"
              u"</ul>\r\n");
}

TEST(MenuHtml, NoItemsGiveOnlyTheList) {
    CTesselExtension element;
    element.items.clear();
    // An empty menu still gives a complete, empty list.
    EXPECT_EQ(element.GetHtml(nullptr), u"<ul id=\"$ID$\">\r\n</ul>\r\n");
}

// One item in one icon font: its whole line.
TEST(MenuHtml, ItemLines) {
    // An item without text loses its title attribute but keeps an empty label div, and one without
    // an icon has no i element. The same icon name is written in two ways: Font Awesome keeps
    // "arrow up.alt" behind "fa fa-", while other fonts turn spaces and dots into hyphens. A file
    // link with a drive path is cut down to "./" and the file name, and one that names a server
    // stays whole.
    const struct {
        CMenuItem item;
        const char16_t* font;
        const char16_t* line;
    } cases[] = {
        {Item(u"").Icon(u"home"), u"Font Awesome",
         u"<li><a class=\"icon icon1\" href=\"\"><span><i class=\"fa fa-home\">&nbsp;</i>"
         u"<div class=\"label\"></div></span></a></li>\r\n"},
        {Item(u"Text"), u"Font Awesome",
         u"<li><a class=\"icon icon1\" href=\"\" title=\"Text\"><span><div class=\"label\">Text</div></span></a></li>\r\n"},
        {Item(u"A").Icon(u"arrow up.alt"), u"FontAwesome",
         u"<li><a class=\"icon icon1\" href=\"\" title=\"A\"><span><i class=\"fa fa-arrow up.alt\">&nbsp;</i>"
         u"<div class=\"label\">A</div></span></a></li>\r\n"},
        {Item(u"A").Icon(u"arrow up.alt"), u"font awesome",
         u"<li><a class=\"icon icon1\" href=\"\" title=\"A\"><span><i class=\"arrow-up-alt\">&nbsp;</i>"
         u"<div class=\"label\">A</div></span></a></li>\r\n"},
        {Item(u"R&D <b>", u"http://x.org/?a=1&b=\"2\"").Target(u"_blank"), u"Font Awesome",
         u"<li><a class=\"icon icon1\" href=\"http://x.org/?a=1&b=\"2\"\" target=\"_blank\" title=\"R&D <b>\">"
         u"<span><div class=\"label\">R&D <b></div></span></a></li>\r\n"},
        {Item(u"", u"file://C:\\a\\b\\c.pdf"), u"Font Awesome",
         u"<li><a class=\"icon icon1\" href=\"./c.pdf\"><span><div class=\"label\"></div></span></a></li>\r\n"},
        {Item(u"", u"file://server/x.pdf"), u"Font Awesome",
         u"<li><a class=\"icon icon1\" href=\"file://server/x.pdf\"><span><div class=\"label\"></div></span></a></li>\r\n"},
    };
    for (const auto& c : cases) {
        CTesselExtension element;
        element.items = {c.item};
        // The font names are matched by case, so "font awesome" in lower case is handled as any
        // other icon font.
        element.iconFontName = c.font;
        EXPECT_EQ(element.GetHtml(nullptr), u"<ul id=\"$ID$\">\r\n" + CString(c.line) + u"</ul>\r\n")
            << platform::ToUtf8(c.line);
    }
}

TEST(MenuHtml, NumbersItemsAndPublishesFilesIntoTheirSubfolder) {
    CTesselExtension element;
    element.items = {Item(u"a"), Item(u"b", u"file://C:\\docs\\a.pdf")};
    // An entry pairs a file extension with a subfolder. For "pdf|files" the link to C:\docs\a.pdf
    // becomes ./files/a.pdf, where without an entry it would be ./a.pdf.
    element.SetPublishFolders({u"pdf|files"});
    EXPECT_EQ(element.GetHtml(nullptr),
              u"<ul id=\"$ID$\">\r\n"
              u"<li><a class=\"icon icon1\" href=\"\" title=\"a\"><span><div class=\"label\">a</div></span></a></li>\r\n"
              u"<li><a class=\"icon icon2\" href=\"./files/a.pdf\" title=\"b\"><span><div class=\"label\">b</div>"
              u"</span></a></li>\r\n"
              u"</ul>\r\n");
}

TEST(MenuHtml, InlineSvgIconsComeFromTheGlyphOutline) {
    CTesselExtension element;
    // The u"" in front joins with the macro's literal and makes it a char16_t string, so both
    // macros have to expand to plain string literals.
    element.SetFontLibraryFolder(u"" GLIDEBAR_FONT_LIBRARY_DIR, u"" GLIDEBAR_FONTAWESOME_DIR);
    element.inlineSvg = 1;
    element.items = {Item(u"Mail").Icon(u"envelope"), Item(u"Plain")};
    const CString svg = element.GetIconSVG(u"envelope", u"$ID$-icon");
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // "starts with" check. It has to stop the test: the expected HTML below is built from this
    // text, and an empty one could let a menu without its icon pass.
    ASSERT_EQ(svg.rfind(u"<svg", 0), 0u) << platform::ToUtf8(svg);
    // The class is what ties the drawing to the style sheet, whose inline SVG rules select
    // .$ID$-icon.
    EXPECT_NE(svg.find(u"class=\"$ID$-icon\""), CString::npos);
    // The drawing takes the place of the i element, directly before the label, and an item without
    // an icon name gets none.
    EXPECT_EQ(element.GetHtml(nullptr),
              u"<ul id=\"$ID$\">\r\n"
              u"<li><a class=\"icon icon1\" href=\"\" title=\"Mail\"><span>" + svg +
                  u"<div class=\"label\">Mail</div></span></a></li>\r\n"
                  u"<li><a class=\"icon icon2\" href=\"\" title=\"Plain\"><span><div class=\"label\">Plain</div>"
                  u"</span></a></li>\r\n"
                  u"</ul>\r\n");
}

}  // namespace
