// The default element drawn on the raster surface, checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/TesselExtension.h"
#include "platform/CairoDC.h"

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 80;
constexpr COLORREF kCellColours[] = {0xC0C0C0, 0x949494, 0x808080, 0x606060, 0x383838};
// The label font (Arial, found as Liberation Sans) is 17 pixels high: the
// block of 17 + 32 + 4 pixels starts 13 below the top.
constexpr int kIconTop = 13;
constexpr int kLabelTop = kIconTop + 32 + 4;

class PreviewRaster : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf")));
        dc = CCairoDC::Create(kWidth, kHeight, 96);
        dc->Clear(RGB(255, 255, 255));
        const RECT box{0, 0, kWidth, kHeight};
        element.Draw(dc.get(), &box);
    }

    // Which pixels of the area have the colour.
    std::vector<bool> Mask(int left, int top, int right, int bottom, COLORREF colour) const {
        std::vector<bool> mask;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) mask.push_back(dc->GetPixel(x, y) == colour);
        return mask;
    }
    // Which pixels of the area are clearly darker than the grey `fill`.
    std::vector<bool> Darker(int left, int top, int right, int bottom, COLORREF fill) const {
        std::vector<bool> mask;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) mask.push_back(GetGValue(dc->GetPixel(x, y)) + 32 < GetGValue(fill));
        return mask;
    }
    static int Count(const std::vector<bool>& mask) { return int(std::count(mask.begin(), mask.end(), true)); }

    CTesselExtension element;
    std::unique_ptr<CCairoDC> dc;
};

TEST_F(PreviewRaster, CellsAndBorderStrips) {
    for (int i = 0; i < 5; ++i) {
        const int left = 100 * i;
        // The corners and everything above the block show the cell's colour.
        EXPECT_EQ(Count(Mask(left, 0, left + 99, kIconTop, kCellColours[i])), 99 * kIconTop) << i;
        EXPECT_EQ(dc->GetPixel(left + 98, kHeight - 1), kCellColours[i]) << i;
        if (i < 4) {
            EXPECT_EQ(Count(Mask(left + 99, 0, left + 100, kHeight, 0x212121)), kHeight) << i;
        }
    }
    // The last cell ends one border width before the edge; nothing is drawn there.
    EXPECT_EQ(Count(Mask(499, 0, 500, kHeight, RGB(255, 255, 255))), kHeight);
}

TEST_F(PreviewRaster, GlyphsInTheIconSquaresAndLabelsBelow) {
    std::vector<std::vector<bool>> glyphs;
    for (int i = 0; i < 5; ++i) {
        const int left = 100 * i + 33;
        glyphs.push_back(Mask(left, kIconTop, left + 32, kIconTop + 32, element.textColor));
        EXPECT_GT(Count(glyphs.back()), 100) << i;
        // The hard black shadow one pixel to the lower right.
        EXPECT_GT(Count(Darker(left, kIconTop, left + 33, kIconTop + 33, kCellColours[i])), 20) << i;
        // Between the icon square and the label nothing is drawn.
        EXPECT_EQ(Count(Mask(100 * i, kIconTop + 33, 100 * i + 99, kLabelTop, kCellColours[i])), 99 * 3) << i;
        EXPECT_GT(Count(Mask(100 * i, kLabelTop, 100 * i + 99, kHeight, element.textColor)), 30) << i;
        EXPECT_GT(Count(Darker(100 * i, kLabelTop, 100 * i + 99, kHeight, kCellColours[i])), 20) << i;
    }
    // Five different glyphs: not one missing-glyph box drawn five times.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_NE(glyphs[i], glyphs[j]) << i << " and " << j;
}

}  // namespace
