/*
 * Renders one icon glyph twice, the second time ten pixels further right and down, and compares
 * the coverage pixel by pixel.
 */
#include "platform/testing/Raster.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/iconfonts/IconFontTesting.h"

namespace {

using namespace icon_testing;
using platform::GrayImage;
using platform::RenderGlyph;

TEST(Raster, RendersTheGlyphWhereItIsMoved) {
    const GrayImage glyph = RenderGlyph(Text(kAwesomeTtf), 0xF0E0, 160, 0, 130, 160, 160);
    const GrayImage moved = RenderGlyph(Text(kAwesomeTtf), 0xF0E0, 160, 10, 140, 160, 160);
    ASSERT_EQ(glyph.coverage.size(), 160u * 160u);
    long ink = 0;
    // Only the 150 × 150 overlap is compared, which keeps both indices inside their images.
    for (int y = 0; y + 10 < 160; ++y)
        for (int x = 0; x + 10 < 160; ++x) {
            ink += glyph.coverage[size_t(y) * 160 + size_t(x)];
            EXPECT_EQ(glyph.coverage[size_t(y) * 160 + size_t(x)], moved.coverage[size_t(y + 10) * 160 + size_t(x + 10)]);
        }
    // Two blank images would also match, so a quarter of full coverage is required.
    EXPECT_GT(ink, 160L * 160 * 255 / 4);
    // A font that cannot be opened still yields a zeroed image of the requested size.
    const GrayImage none = RenderGlyph(u"/nonexistent.ttf", 0xF0E0, 160, 0, 0, 8, 8);
    EXPECT_EQ(none.coverage, std::vector<uint8_t>(64, 0));
}

}  // namespace
