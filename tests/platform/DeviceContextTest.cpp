// The device context's shared rules: MulDiv, font descriptions, the state
// a context keeps and the recording back-end's measuring rule.
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/RecordingDC.h"

namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    const struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {12, 96, 72, 16},   {10, 120, 72, 17},        {-17, 96, 120, -14},   {-20, 96, 120, -16},
        {1, 1, 2, 1},       {-1, 1, 2, -1},           {1, -1, 2, -1},        {3, 1, -2, -2},
        {5, 7, 0, -1},      {INT_MAX, 2, 1, -1},      {INT_MIN, 1, 1, -1},   {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(LOGFONT, FaceNamesAreCutToTheRecordsSize) {
    LOGFONT font;
    EXPECT_EQ(font.FaceName(), u"");
    font.SetFaceName(u"Arial");
    EXPECT_EQ(font.FaceName(), u"Arial");
    const CString longName(40, u'x');
    font.SetFaceName(longName);
    EXPECT_EQ(font.FaceName(), longName.substr(0, 31));
    font.SetFaceName(u"A");
    EXPECT_EQ(font.FaceName(), u"A");
    EXPECT_EQ(font, [] {
        LOGFONT other;
        other.SetFaceName(u"A");
        return other;
    }());
}

TEST(DeviceContext, KeepsAndReturnsItsState) {
    CRecordingDC dc;
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(7), 0);  // refused
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.SetTextColor(0x112233), 0x000000u);
    EXPECT_EQ(dc.SetTextColor(0x445566), 0x112233u);
    EXPECT_EQ(dc.SetBkColor(0x010203), 0xFFFFFFu);
    EXPECT_EQ(dc.GetBkColor(), 0x010203u);
}

TEST(DeviceContext, SelectsOnlyItsOwnLiveFonts) {
    CRecordingDC dc;
    CRecordingDC other;
    CFont* const stock = dc.GetCurrentFont();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetLogFont(), dc.GetDefaultGuiFont());

    auto foreign = other.CreateFontIndirect(LOGFONT{});
    EXPECT_EQ(dc.SelectObject(foreign.get()), nullptr);
    EXPECT_EQ(dc.SelectObject(nullptr), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), stock);

    auto font = dc.CreateFontIndirect(LOGFONT{});
    EXPECT_EQ(dc.SelectObject(font.get()), stock);
    font.reset();  // released while selected: the default font comes back
    EXPECT_EQ(dc.GetCurrentFont(), stock);
    EXPECT_EQ(dc.GetTextExtent(u"ab").cy, 11);

    // A font that outlives its context is inert.
    auto survivor = std::make_unique<CRecordingDC>();
    auto orphan = survivor->CreateFontIndirect(LOGFONT{});
    survivor.reset();
    orphan.reset();
}

TEST(DeviceContext, DefaultGuiFontIsEightPointsAtTheResolution) {
    const struct {
        int dpi, height;
    } cases[] = {{96, -11}, {120, -13}, {144, -16}};
    for (const auto& c : cases) {
        const LOGFONT font = CRecordingDC(c.dpi, c.dpi).GetDefaultGuiFont();
        EXPECT_EQ(font.lfHeight, c.height) << c.dpi;
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_EQ(font.FaceName(), u"sans-serif");
    }
}

TEST(RecordingDC, MeasuresHalfTheHeightPerCodeUnit) {
    CRecordingDC dc(96, 120);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 120);
    EXPECT_EQ(dc.GetDeviceCaps(12), 0);
    const struct {
        int height;
        SIZE extent;
    } cases[] = {{-16, {40, 16}}, {17, {40, 17}}, {0, {30, 13}}};
    for (const auto& c : cases) {
        LOGFONT description;
        description.lfHeight = c.height;
        const auto font = dc.CreateFontIndirect(description);
        dc.SelectObject(font.get());
        EXPECT_EQ(dc.GetTextExtent(u"Email"), c.extent) << c.height;
        EXPECT_EQ(dc.DrawText(u"Email", RECT{}, 0), c.extent.cy) << c.height;
    }
    const std::vector<DrawCall>& calls = dc.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(ToString(calls[calls.size() - 2]), "DrawText #3 0x00000000 \"Email\" (0,0)-(0,0) 0x000");
    EXPECT_EQ(ToString(calls.back()), "DeleteFont #3");
}

}  // namespace
