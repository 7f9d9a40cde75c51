/*
 * Reads real icon fonts by path and checks two queries on them: the family name stored in the
 * file, and a character's outline scaled to an em size. Both answer a file they cannot use with an
 * empty result, so callers test for emptiness and handle no error. An outline is a flat list of
 * typed points, in which a flag on the last point closes a figure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/FontFile.h"
#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace icon_testing;
using namespace platform;

TEST(FontFile, FamilyNameRecordedInTheFile) {
    EXPECT_EQ(FontFamilyName(Text(kAwesomeTtf)), u"FontAwesome");
    EXPECT_EQ(FontFamilyName(Text(kMaterialTtf)), u"Material Icons");
    EXPECT_EQ(FontFamilyName(Text(kIconicTtf)), u"Icons");
    const support::TempFolder temp;
    support::WriteFile(temp / "text.ttf", "not a font");
    // The first 64 bytes of a real font: it begins like one but breaks off.
    support::WriteFile(temp / "cut.ttf", Head(kAwesomeTtf, 64));
    // Neither waits for a writer nor reads without end.
    support::MakeFifo(temp / "fifo.ttf");
    std::filesystem::create_symlink("/dev/zero", temp / "zero.ttf");
    for (const std::string& path : std::vector<std::string>{temp / "text.ttf", temp / "cut.ttf", temp / "missing.ttf",
                                                            temp.path(), temp / "fifo.ttf", temp / "zero.ttf"}) {
        EXPECT_EQ(FontFamilyName(Text(path)), u"") << path;
        EXPECT_TRUE(GlyphOutline(Text(path), 'a', 16).empty()) << path;
    }
}

TEST(FontFile, GlyphOutlineInPixelsWithClosedFigures) {
    const auto outline = GlyphOutline(Text(kAwesomeTtf), 0xF0E0, 160);
    ASSERT_GT(outline.size(), 10u);
    EXPECT_EQ(outline[0].type, kOutlineStart);
    // The bounds start inside out, so the first point sets all four.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    int figures = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const OutlinePoint& p = outline[i];
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        // The close flag is a bit beside the kind, so it is masked off before kinds are compared.
        const uint8_t kind = p.type & ~kOutlineClose;
        ASSERT_TRUE(kind == kOutlineStart || kind == kOutlineLine || kind == kOutlineBezier) << i;
        if (kind == kOutlineStart) {
            ++figures;
            if (i > 0) {
                EXPECT_TRUE(outline[i - 1].type & kOutlineClose) << "figure before " << i << " is closed";
            }
            EXPECT_FALSE(p.type & kOutlineClose);
        } else if (kind == kOutlineBezier) {
            // Three points per segment; only the end point may close.
            ASSERT_LT(i + 2, outline.size());
            EXPECT_EQ(outline[i + 1].type, kOutlineBezier);
            EXPECT_EQ(outline[i + 2].type & ~kOutlineClose, kOutlineBezier);
            EXPECT_FALSE(p.type & kOutlineClose);
            // Skips the segment's other two points; the loop's own increment then reaches the next
            // segment or figure. The bounds therefore see only the first point of each triple.
            i += 2;
        }
    }
    // No start point follows the last figure, so its closing is checked here.
    EXPECT_TRUE(outline.back().type & kOutlineClose);
    EXPECT_GE(figures, 2);  // the envelope's body and its flap
    // The glyph fills the em's width and stands above the baseline (y downwards).
    EXPECT_NEAR(left, 0, 1);
    EXPECT_NEAR(right, 160, 1);
    EXPECT_LT(top, -100);
    EXPECT_LT(bottom, 20);

    // Twice the em size, twice the outline.
    const auto twice = GlyphOutline(Text(kAwesomeTtf), 0xF0E0, 320);
    // Equal sizes let the loop below compare point by point; the tolerance leaves room for
    // rounding.
    ASSERT_EQ(twice.size(), outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        EXPECT_NEAR(twice[i].x, 2 * outline[i].x, 0.05);
        EXPECT_NEAR(twice[i].y, 2 * outline[i].y, 0.05);
    }
}

TEST(FontFile, NoOutlineWithoutAGlyph) {
    // A character with nothing to draw, an em size of 0 and a missing file all give the same empty
    // outline.
    EXPECT_TRUE(GlyphOutline(Text(kAwesomeTtf), U'b', 160).empty());
    EXPECT_TRUE(GlyphOutline(Text(kAwesomeTtf), 0xF0E0, 0).empty());
    EXPECT_TRUE(GlyphOutline(Text(kAwesomeTtf), U' ', 160).empty());
    EXPECT_TRUE(GlyphOutline(u"/nonexistent.ttf", 0xF0E0, 160).empty());
}

}  // namespace
