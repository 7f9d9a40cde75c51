/*
 * Pins down the starting state of a default-constructed CTesselExtension and the answers its
 * simple methods give, so a changed default shows up as a failing test. Each test builds its own
 * object and reads the public fields directly, so no state passes between tests. The later tests
 * call setters first and then check which fields moved, which getters stay empty, and how parsed
 * site XML replaces what was there.
 */
#include <gtest/gtest.h>

#include "core/TesselExtension.h"

namespace {

TEST(TesselExtension, NewElementHasTheDefaultSettings) {
    const CTesselExtension e;
    EXPECT_EQ(e.elementId, 0);
    EXPECT_EQ(e.fontName, u"Arial");
    EXPECT_EQ(e.fontSize, 12);
    EXPECT_EQ(e.fontStyle, 0);
    EXPECT_EQ(e.textColor, 0xFFFFFFu);
    EXPECT_EQ(e.textHoverColor, 0xDEDEDEu);
    EXPECT_EQ(e.borderColor, 0x212121u);
    EXPECT_EQ(e.borderWidth, 1);
    EXPECT_EQ(e.backgroundColor, 0xC0C0C0u);
    EXPECT_EQ(e.duration, 200);
    EXPECT_EQ(e.easing, 3);
    EXPECT_EQ(e.iconSize, 32);
    EXPECT_EQ(e.spacing, 4);
    EXPECT_EQ(e.shadowColor, 0u);
    EXPECT_EQ(e.shadowHoverColor, 0u);
    EXPECT_EQ(e.shadowOffsetX, 1);
    EXPECT_EQ(e.shadowOffsetY, 1);
    EXPECT_EQ(e.shadowBlur, 4);
    EXPECT_EQ(e.shadowAlpha, 255);
    EXPECT_EQ(e.iconFontName, u"Font Awesome");
    EXPECT_EQ(e.inlineSvg, 0);
    EXPECT_EQ(e.currentBreakpoint, -1);
    // The single key is the text form of the default currentBreakpoint, -1, and its two numbers
    // equal the default fontSize 12 and iconSize 32. A change to one of these defaults should be
    // checked against the others.
    EXPECT_EQ(e.breakpointData, (CMapStringToString{{u"-1", u"12|32"}}));
    EXPECT_EQ(e.bounds, RECT{});
    EXPECT_TRUE(e.publishFolders.empty() && e.iconFontLibraryFolder.empty() &&
                e.fontAwesomeFolder.empty() && e.glyphCache.empty());
}

TEST(TesselExtension, NewElementHasTheFiveDefaultItems) {
    const CTesselExtension e;
    const struct {
        const char16_t* text;
        const char16_t* icon;
        COLORREF color;
    } expected[] = {
        {u"Email", u"envelope", 0xC0C0C0},     {u"Facebook", u"facebook", 0x949494},
        {u"Instagram", u"instagram", 0x808080}, {u"Twitter", u"twitter", 0x606060},
        {u"YouTube", u"youtube", 0x383838},
    };
    // Asserted rather than expected, because the loop below indexes expected by the item count and
    // would read past its end if there were more than five items.
    ASSERT_EQ(e.items.size(), std::size(expected));
    for (size_t i = 0; i < e.items.size(); ++i) {
        const CMenuItem& item = e.items[i];
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_EQ(item.icon, expected[i].icon);
        EXPECT_EQ(item.color, expected[i].color);
        EXPECT_TRUE(item.url.empty() && item.target.empty() && item.textCopy.empty() &&
                    item.children.empty());
    }
}

TEST(TesselExtension, SimpleOperationsAnswerAsTheHostExpects) {
    CTesselExtension e;
    EXPECT_EQ(e.GetVersion(), 11);
    EXPECT_EQ(e.UseDIV(), 1);
    EXPECT_EQ(e.GetDisplayMode(), 3);
    int w = 0, h = 0;
    // Both sizes come back through reference parameters. Starting them at 0 proves that the call
    // wrote them.
    e.GetMinimumSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    for (const CString& text :
         {e.GetBeginOfBodyHTML(), e.GetBkColor(), e.GetBkImage(), e.GetDocumentReadyScript(),
          e.GetEndOfBodyHTML(), e.GetHeaderHtml(), e.GetStartofPageHTML(), e.GetUniqueName(),
          e.GetAssetFileName(3), e.GetTheme()})
        EXPECT_TRUE(text.empty());
    EXPECT_EQ(e.GetAssetCount(), 0);
    EXPECT_EQ(e.IncludePngFix(), 0);

    // Four different values, so that swapped or mixed-up sides would fail the comparison.
    const RECT box{10, 20, 110, 60};
    e.Move(&box);
    EXPECT_EQ(e.bounds, box);
    e.SetID(42);
    EXPECT_EQ(e.elementId, 42);

    // The no-op group changes nothing a host could observe.
    e.SetAssetFileName(1, u"x");
    e.SetRootFolder(u"/r");
    e.SetSharedFolder(u"/s");
    e.SetStyleSheet(u"css");
    e.SetUniqueName(u"n");
    // The name set just above is not kept.
    EXPECT_EQ(e.GetUniqueName(), u"");
}

TEST(TesselExtension, SiteStructureIsParsedIntoTheDocument) {
    CTesselExtension e;
    e.SetSiteStructure(u"<site><page name=\"Home\" url=\"index.html\"/></site>");
    EXPECT_EQ(e.siteStructure.m_Root.m_strName, u"site");
    CXmlElement* page = e.siteStructure.GetFirstChild(&e.siteStructure.m_Root);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetAttribute(u"url"), u"index.html");

    // A second call replaces the earlier document: the root is renamed and Home is gone. The page
    // pointer from the first parse must not be used after this.
    e.SetSiteStructure(u"<other/>");
    EXPECT_EQ(e.siteStructure.m_Root.m_strName, u"other");
    EXPECT_TRUE(e.siteStructure.m_Root.m_Children.empty());
}

}  // namespace
