/*
 * Checks the tree icons as data and as a picture. The tests that call LoadTreeIcon look into the
 * returned pixels, whose top byte is the alpha, and two of them also hand the result to a
 * CImageList to see whether the list takes it. The last test paints and judges in one pass: the
 * loop that draws a pixel also decides whether it is outline and measures its contrast.
 */
#include "resources/TreeIcons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/CairoDC.h"
#include "platform/ui/Backend.h"

namespace {

constexpr int kResources[] = {kRootIconResource, kPageIconResource, kFolderIconResource};

// Points outside the image count as clear, so callers may ask for neighbours at x - 1 or y + 1
// without a bounds check. The range test must come first, since it keeps the index valid.
bool IsClear(const IconImage& icon, int x, int y) {
    return x < 0 || y < 0 || x >= icon.width || y >= icon.height ||
           (icon.pixels[size_t(y) * size_t(icon.width) + size_t(x)] >> 24) == 0;
}

TEST(TreeIcons, EveryIconComesInEachSizeWithAMaskAndFitsItsImageList) {
    for (int size : kTreeIconSizes) {
        CImageList list;
        ASSERT_TRUE(list.Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1));
        for (int resource : kResources) {
            const IconImage icon = LoadTreeIcon(resource, size);
            EXPECT_EQ(icon.width, size) << resource;
            EXPECT_EQ(icon.height, size) << resource;
            int clear = 0;
            int opaque = 0;
            for (uint32_t pixel : icon.pixels) {
                clear += (pixel >> 24) == 0;
                opaque += (pixel >> 24) == 0xFF;
            }
            // A mask with both sides, and nothing in between.
            EXPECT_GT(clear, 0) << resource << " at " << size;
            // At size 16 this asks for more than 128 opaque pixels of 256.
            EXPECT_GT(opaque, size * size / 2) << resource << " at " << size;
            EXPECT_EQ(clear + opaque, size * size) << resource << " at " << size;
            // Read before Add, because the count so far is the index the new image must get: 0, 1,
            // then 2.
            const int expected = list.GetImageCount();
            EXPECT_EQ(list.Add(icon), expected) << resource << " at " << size;
        }
        EXPECT_EQ(list.GetImageCount(), 3);
        EXPECT_NE(list.GetImage(0)->pixels, list.GetImage(1)->pixels) << size;
        EXPECT_NE(list.GetImage(1)->pixels, list.GetImage(2)->pixels) << size;
    }
}

TEST(TreeIcons, AnUnknownResourceOrSizeGivesAnImageTheListRefuses) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1));
    // An unknown resource at a size used elsewhere, then known resources at the sizes 20 and 0.
    for (const auto& [resource, size] : {std::pair{31399, 16}, {kPageIconResource, 20}, {kFolderIconResource, 0}}) {
        const IconImage icon = LoadTreeIcon(resource, size);
        EXPECT_EQ(icon.width, 0) << resource << " at " << size;
        EXPECT_TRUE(icon.pixels.empty()) << resource << " at " << size;
        EXPECT_EQ(list.Add(icon), -1) << resource << " at " << size;
    }
}

TEST(TreeIcons, SizeFollowsTheScreenResolution) {
    // Only exactly 96 gives 16: both 72 and 97 give 24. The next step lies between 191 and 192.
    const struct {
        int dpi;
        int size;
    } cases[] = {{96, 16}, {72, 24}, {97, 24}, {120, 24}, {144, 24}, {191, 24}, {192, 32}, {288, 32}};
    for (const auto& c : cases) EXPECT_EQ(TreeIconSize(c.dpi), c.size) << c.dpi;
}

// Draws every icon over the window colour, at its size and eight times as
// large, into renderings/tree-icons.png; each icon's outline (the opaque
// pixels beside the clear ones or the edge) stands out from the window.
TEST(TreeIcons, OutlinesStandOutFromTheWindow) {
    constexpr int kZoom = 8;
    constexpr int kGap = 8;
    // 32 * 8 + 8 = 264, room for the largest icon enlarged plus a gap, so the canvas is 800 by
    // 920.
    constexpr int kCell = 32 * kZoom + kGap;
    const std::unique_ptr<CCairoDC> dc = CCairoDC::Create(3 * kCell + kGap, 3 * (kCell + 32 + kGap) + kGap, 96);
    ASSERT_TRUE(dc);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    dc->Clear(window);
    const auto luminance = [](COLORREF c) {
        return 0.2126 * GetRValue(c) + 0.7152 * GetGValue(c) + 0.0722 * GetBValue(c);
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int size = kTreeIconSizes[column];
            const IconImage icon = LoadTreeIcon(kResources[row], size);
            // Stops here on a wrong width, because the loops below index the pixels by size.
            ASSERT_EQ(icon.width, size);
            const int left = kGap + column * kCell;
            const int top = kGap + row * (kCell + 32 + kGap);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    if (IsClear(icon, x, y)) continue;
                    const uint32_t argb = icon.pixels[size_t(y) * size_t(size) + size_t(x)];
                    // The pixel holds red above green above blue, while a COLORREF keeps red in
                    // its lowest byte, so the channels are repacked.
                    const COLORREF colour = RGB(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
                    dc->FillSolidRect(
                        RECT{left + x * kZoom, top + y * kZoom, left + (x + 1) * kZoom, top + (y + 1) * kZoom}, colour);
                    dc->FillSolidRect(RECT{left + x, top + kCell + y, left + x + 1, top + kCell + y + 1}, colour);
                    // Only the four direct neighbours count; a clear pixel that touches diagonally
                    // makes no outline.
                    const bool outline = IsClear(icon, x - 1, y) || IsClear(icon, x + 1, y) ||
                                         IsClear(icon, x, y - 1) || IsClear(icon, x, y + 1);
                    if (outline) {
                        // The difference is signed, so the outline must be darker than the window.
                        // On a white window (255) grey 170 passes with 85 and grey 180 fails with
                        // 75.
                        EXPECT_GT(luminance(window) - luminance(colour), 80)
                            << kResources[row] << " at " << size << ": " << x << "," << y;
                    }
                }
        }
    std::filesystem::create_directories(GLIDEBAR_RENDERINGS_DIR);
    EXPECT_TRUE(dc->WritePng(platform::FromUtf8(GLIDEBAR_RENDERINGS_DIR "/tree-icons.png")));
}

}  // namespace
