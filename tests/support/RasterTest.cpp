#include "tests/support/Raster.h"

#include <gtest/gtest.h>

namespace {

using platform::GrayImage;
using support::FillSvgPath;

TEST(Raster, FillsPathDataWithTheNonzeroRule) {
    // Two overlapping squares drawn the same way round: the overlap is filled.
    const GrayImage image = FillSvgPath("M2 2 L12 2 L12 12 L2 12Z  M8 8 L18 8 L18 18 L8 18Z ", 20, 20);
    ASSERT_EQ(image.coverage.size(), 400u);
    const auto at = [&image](int x, int y) { return image.coverage[size_t(y) * 20 + size_t(x)]; };
    EXPECT_EQ(at(5, 5), 255);
    EXPECT_EQ(at(10, 10), 255);
    EXPECT_EQ(at(15, 15), 255);
    EXPECT_EQ(at(15, 5), 0);
    EXPECT_EQ(at(0, 0), 0);
    // A curve, and drawing that stops at text it cannot read.
    const GrayImage curve = FillSvgPath("M0 0 C20 0, 20 20, 0 20 Z", 20, 20);
    EXPECT_EQ(curve.coverage[10 * 20 + 5], 255);
    EXPECT_EQ(curve.coverage[10 * 20 + 19], 0);
    const GrayImage cut = FillSvgPath("M0 0 L20 0 L20 20 Q1 1", 20, 20);
    EXPECT_EQ(cut.coverage[2 * 20 + 18], 255);
    EXPECT_EQ(cut.coverage[18 * 20 + 2], 0);
}

}  // namespace
