// The raster surface: fills, font matching, text metrics and alignment, and
// PNG output, checked pixel by pixel.
#include "platform/CairoDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/RecordingDC.h"
#include "platform/testing/CairoContext.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr unsigned kLine = DT_LEFT | DT_TOP | DT_SINGLELINE;

// The result of Create is used unchecked, so the sides must lie within the bounds it accepts.
// Several tests loop to 200 and 120 or count 200 * 120 pixels by hand, so these defaults cannot
// change alone.
std::unique_ptr<CCairoDC> WhiteSurface(int width = 200, int height = 120) {
    auto dc = CCairoDC::Create(width, height, 96);
    dc->Clear(kWhite);
    return dc;
}

// Pixels come row by row from the top left, so two equal vectors mean equal pictures only when
// both surfaces have the same width. The tests compare surfaces of one size.
std::vector<COLORREF> Pixels(const CCairoDC& dc) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x) pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

// Sees only what differs from white: it needs a surface cleared to white and something drawn in
// another colour.
bool Blank(const CCairoDC& dc) {
    for (const COLORREF pixel : Pixels(dc))
        if (pixel != kWhite) return false;
    return true;
}

// The smallest rectangle that holds everything but white.
RECT InkBox(const CCairoDC& dc) {
    // The box starts inside out, so the first inked pixel sets all four sides: ink at (3, 4) alone
    // gives {3, 4, 4, 5}. A blank surface leaves left above right and top above bottom, which
    // callers can test for.
    RECT box{dc.Width(), dc.Height(), 0, 0};
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            if (dc.GetPixel(x, y) != kWhite) {
                // Right and bottom are exclusive, hence the + 1.
                box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
    return box;
}

// The rows that hold anything but white, as [first, last]; {-1, -1} if none.
std::pair<int, int> InkRows(const CCairoDC& dc) {
    const RECT box = InkBox(dc);
    return box.top < box.bottom ? std::pair{int(box.top), int(box.bottom) - 1} : std::pair{-1, -1};
}

// A font made and selected for the lifetime of the object.
class Selected {
public:
    // The earlier font is not selected back at the end, so text is measured and drawn only while
    // this object lives. Declare it after its surface, so that the font goes first. A negative
    // height is that of the em, a positive one that of the whole cell.
    Selected(CDC& dc, CStringView face, int height, uint8_t underline = 0) {
        LOGFONT description;
        description.SetFaceName(face);
        description.lfHeight = height;
        description.lfWeight = FW_NORMAL;
        description.lfUnderline = underline;
        font = dc.CreateFontIndirect(description);
        dc.SelectObject(font.get());
    }

private:
    std::unique_ptr<CFont> font;
};

TEST(CairoDC, MakesSurfacesOfBoundedSizeOnly) {
    // Both ends of the range count as valid: a side may be 1 or kMaxSide, and one step beyond
    // either is refused with null. The long surface is one pixel high, which keeps it small in
    // memory.
    EXPECT_NE(CCairoDC::Create(1, 1, 96), nullptr);
    EXPECT_NE(CCairoDC::Create(CCairoDC::kMaxSide, 1, 96), nullptr);
    EXPECT_EQ(CCairoDC::Create(0, 10, 96), nullptr);
    EXPECT_EQ(CCairoDC::Create(10, -1, 96), nullptr);
    EXPECT_EQ(CCairoDC::Create(CCairoDC::kMaxSide + 1, 10, 96), nullptr);
    EXPECT_EQ(CCairoDC::Create(10, 10, 0), nullptr);
    EXPECT_EQ(CCairoDC::Create(10, 10, 120)->GetDeviceCaps(LOGPIXELSY), 120);
}

TEST(CairoDC, FillsExactlyTheRectangle) {
    const auto dc = WhiteSurface(10, 10);
    // Right and bottom are exclusive: columns 2 to 4 and rows 3 to 6 are filled, 12 pixels. The
    // three bytes of the colour differ, so swapped red and blue channels would be noticed.
    dc->FillSolidRect(RECT{2, 3, 5, 7}, 0x123456);
    // If the corners were put in order first, this would blacken columns and rows 6 and 7, which
    // the loop below expects to be white.
    dc->FillSolidRect(RECT{8, 8, 6, 6}, 0x000000);  // inverted: nothing
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dc->GetPixel(x, y), x >= 2 && x < 5 && y >= 3 && y < 7 ? 0x123456u : kWhite) << x << "," << y;
    // One column past the right edge reads as 0, the same value as black, so a reader of pixels
    // has to keep to the surface itself.
    EXPECT_EQ(dc->GetPixel(10, 0), 0u);
}

TEST(CairoDC, HeightsFollowTheFontsCellMetrics) {
    // Liberation Sans: 2048 units per em, Windows ascent 1854, descent 434.
    const auto dc = WhiteSurface();
    // At -16 the ascent 1854 * 16 / 2048 = 14.48 rounds to 14 and the descent 3.39 to 3; at -100
    // they are 90.53 and 21.19, so 91 and 21. Each is rounded by itself before they are added.
    // Positive heights are the cell already and come back unchanged.
    const struct {
        int height, cell;
    } cases[] = {{-16, 14 + 3}, {-100, 91 + 21}, {32, 32}, {17, 17}};
    for (const auto& c : cases) {
        Selected font(*dc, u"Liberation Sans", c.height);
        EXPECT_EQ(dc->GetTextExtent(u"Hg").cy, c.cell) << c.height;
        // An empty string still has the height of a line, though it has no width to speak of.
        EXPECT_EQ(dc->GetTextExtent(u"").cy, c.cell) << c.height;
    }
    // Whole-pixel advances without kerning: a string is as wide as its parts.
    Selected font(*dc, u"Liberation Sans", -16);
    // "AV" is a pair that kerning usually draws together, so its width would fall short of the sum
    // if kerning were applied.
    EXPECT_EQ(dc->GetTextExtent(u"AV").cx, dc->GetTextExtent(u"A").cx + dc->GetTextExtent(u"V").cx);
    EXPECT_GT(dc->GetTextExtent(u"A").cx, 0);
}

// Contexts share what a font description makes: what tells two descriptions
// apart on a surface (the resolution behind the default height, the
// antialiasing) must keep them apart, and a font must keep working after
// many others have taken its place among those kept.
TEST(CairoDC, FontsKeepTheirOwnMeasuresWhileShared) {
    const auto at96 = WhiteSurface(100, 40);
    const auto at192 = CCairoDC::Create(100, 40, 192);
    at192->Clear(kWhite);
    LOGFONT description;
    description.SetFaceName(u"Liberation Sans");  // the default height
    // Both fonts come from the very same description. Only the resolution of the context differs,
    // so sharing by description alone would give one of them the wrong size.
    const auto small = at96->CreateFontIndirect(description);
    const auto large = at192->CreateFontIndirect(description);
    at96->SelectObject(small.get());
    at192->SelectObject(large.get());
    // Kept for the comparison after the many other fonts have been made.
    const SIZE smallExtent = at96->GetTextExtent(u"Hg");
    EXPECT_EQ(smallExtent.cy, 10 + 2);  // 11 pixels: round(1854 * 11 / 2048) + round(434 * 11 / 2048)
    // The ascent is 1854 * 21 / 2048 = 19.01 and the descent 4.45, so the cell is 23, not twice
    // the 12 of the smaller font.
    EXPECT_EQ(at192->GetTextExtent(u"Hg").cy, 19 + 4);  // 21 pixels

    // Pixels of text without antialiasing are either colour, never between.
    const auto tones = [](CCairoDC& dc, uint8_t quality) {
        // Counts the distinct colours on the surface after drawing the word. The white ground is
        // one of them, so black text with hard edges gives exactly 2.
        LOGFONT sharp;
        sharp.SetFaceName(u"Liberation Sans");
        sharp.lfHeight = -30;
        sharp.lfQuality = quality;
        const auto font = dc.CreateFontIndirect(sharp);
        dc.Clear(kWhite);
        dc.SelectObject(font.get());
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(u"Sharp", RECT{0, 0, 100, 40}, kLine);
        std::vector<COLORREF> seen = Pixels(dc);
        // std::unique drops only equal neighbours, so the pixels have to be sorted before its
        // result is a count of distinct colours.
        std::sort(seen.begin(), seen.end());
        return std::unique(seen.begin(), seen.end()) - seen.begin();
    };
    const auto scratch = WhiteSurface(100, 40);
    // Smoothed edges add greys to black and white. This call comes first on purpose of the next:
    // both descriptions differ in quality alone, so a smoothed font reused for the second would
    // give more than 2.
    EXPECT_GT(tones(*scratch, DEFAULT_QUALITY), 2);
    EXPECT_EQ(tones(*scratch, NONANTIALIASED_QUALITY), 2);

    // Two hundred other sizes push the first out of those kept.
    for (int height = 1; height <= 200; ++height) {
        LOGFONT other = description;
        other.lfHeight = -height;
        // The font is discarded at once; making it is enough to use up a place. The one in "small"
        // stays selected on the surface throughout.
        at96->CreateFontIndirect(other);
    }
    EXPECT_EQ(at96->GetTextExtent(u"Hg"), smallExtent);
    // Measuring might work from numbers kept aside, so the font must also still draw.
    at96->DrawText(u"Hg", RECT{0, 0, 100, 40}, kLine);
    EXPECT_FALSE(Blank(*at96));
}

TEST(CairoDC, UnknownFacesFallBackToSansSerif) {
    const auto dc = WhiteSurface();
    // Gives the whole extent, height included, so two faces count as equal only if both measures
    // agree. The large size keeps different faces from rounding to the same width.
    const auto width = [&](CStringView face) {
        Selected font(*dc, face, -40);
        return dc->GetTextExtent(u"Fallback face");
    };
    EXPECT_EQ(width(u"No Such Face"), width(u"sans-serif"));
    // Without this, a surface that used one face for every name would pass the check above.
    EXPECT_NE(width(u"Liberation Serif"), width(u"sans-serif"));
}

TEST(CairoDC, RegisteredFontsAreFoundByTheirFamily) {
    // Registration has to report failure both for a file that exists but holds no font and for a
    // path that leads nowhere.
    EXPECT_FALSE(platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_SOURCE_DIR "/CMakeLists.txt")));
    EXPECT_FALSE(platform::RegisterFontFile(u"/no/such/font.ttf"));
    // The macro for the font folder ends in its own slash, so the file name is joined on directly.
    // The test stops here on failure, since the measures below would be those of some other face.
    ASSERT_TRUE(platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf")));
    const auto dc = WhiteSurface();
    // The envelope is one em wide; the em is the whole cell of this font.
    Selected font(*dc, u"FontAwesome", 32);
    // With a positive height of 32 the cell is 32, and as the cell equals the em here, an advance
    // of one em is 32 as well.
    EXPECT_EQ(dc->GetTextExtent(u"\uF0E0"), (SIZE{32, 32}));
    dc->SetTextColor(0x000000);
    dc->DrawText(u"\uF0E0", RECT{0, 0, 32, 32}, kLine);
    int ink = 0;
    // Only fully black pixels count, not the greys at the edges. The threshold of 200 out of 32 *
    // 32 = 1024 asks for a solid shape rather than stray marks.
    for (const COLORREF pixel : Pixels(*dc)) ink += pixel == 0x000000;
    EXPECT_GT(ink, 200);
}

TEST(CairoDC, TheBaselineLiesAtTheAscent) {
    const auto dc = WhiteSurface();
    Selected font(*dc, u"Liberation Sans", -100);
    // The rectangle is 120 high and the cell 112, so the letter is not cut at the bottom.
    dc->DrawText(u"H", RECT{0, 0, 200, 120}, kLine);
    // A capital H stands on the baseline: 91 pixels below the top.
    EXPECT_EQ(InkRows(*dc).second, 90);
}

TEST(CairoDC, AlignmentUsesTheMeasuredExtent) {
    const RECT box{10, 10, 190, 110};
    const unsigned formats[] = {DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE};
    for (const unsigned format : formats) {
        // The same text is drawn twice: once aligned by DrawText, once at the top left of a
        // rectangle worked out here from the measured extent. Equal pixels show that measuring and
        // drawing agree.
        const auto aligned = WhiteSurface();
        const auto placed = WhiteSurface();
        Selected a(*aligned, u"Liberation Sans", -30);
        Selected b(*placed, u"Liberation Sans", -30);
        const SIZE extent = aligned->GetTextExtent(u"Hgy");
        aligned->DrawText(u"Hgy", box, format);
        // The division drops the half pixel: an extent 51 wide starts at (200 - 51) / 2 = 74.
        // DrawText has to round the same way, or the two pictures are one column apart.
        const int left = (format & DT_CENTER) != 0 ? (box.left + box.right - extent.cx) / 2 : box.right - extent.cx;
        const int top = (format & DT_VCENTER) != 0 ? (box.top + box.bottom - extent.cy) / 2 : box.bottom - extent.cy;
        // This rectangle is exactly as large as the extent and clips to it, so the pictures are
        // equal only if no ink of the text reaches beyond its measured size.
        placed->DrawText(u"Hgy", RECT{left, top, left + extent.cx, top + extent.cy}, kLine);
        EXPECT_FALSE(Blank(*aligned));
        EXPECT_EQ(Pixels(*aligned), Pixels(*placed)) << std::hex << format;
    }
}

TEST(CairoDC, AmpersandsArePrefixesUnlessToldOtherwise) {
    // The surface outlives the font selected on it, so callers may read its pixels but not draw
    // more text.
    const auto draw = [](CStringView text, unsigned format) {
        auto dc = WhiteSurface();
        Selected font(*dc, u"Liberation Sans", -40);
        dc->DrawText(text, RECT{0, 0, 200, 120}, format | kLine);
        return dc;
    };
    EXPECT_EQ(Pixels(*draw(u"A&&B", 0)), Pixels(*draw(u"A&B", DT_NOPREFIX)));
    // Shows that the ampersand is really drawn with DT_NOPREFIX; if it were dropped on both sides,
    // the line above would still hold.
    EXPECT_NE(Pixels(*draw(u"A&B", DT_NOPREFIX)), Pixels(*draw(u"AB", DT_NOPREFIX)));
    // "&A" shows "A" underlined: the two differ only below the baseline.
    const auto marked = draw(u"&AB", 0);
    const auto plain = draw(u"AB", DT_NOPREFIX);
    // 1854 * 40 / 2048 = 36.21, so row 36 is the first one below the baseline.
    const int baseline = 36;  // round(1854 * 40 / 2048)
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            if (marked->GetPixel(x, y) != plain->GetPixel(x, y)) {
                ++differing;
                // This also shows that the prefix takes up no width: letters moved to the right by
                // it would differ above the baseline too.
                EXPECT_GE(y, baseline) << x << "," << y;
            }
    // Guards against an underline that is missing altogether, which would leave nothing for the
    // loop to object to.
    EXPECT_GT(differing, 0);
}

TEST(CairoDC, TextIsClippedToItsRectangle) {
    const auto dc = WhiteSurface();
    Selected font(*dc, u"Liberation Sans", -100);
    // The letters are about 100 pixels high in a 30 by 30 rectangle, so ink runs over its right
    // and bottom edges and has to be cut there.
    dc->DrawText(u"WWWW", RECT{10, 10, 40, 40}, kLine);
    for (int y = 0; y < dc->Height(); ++y)
        for (int x = 0; x < dc->Width(); ++x)
            if (x < 10 || x >= 40 || y < 10 || y >= 40) {
                ASSERT_EQ(dc->GetPixel(x, y), kWhite) << x << "," << y;
            }
    // An empty surface would satisfy the loop above, so some ink must remain inside.
    EXPECT_FALSE(Blank(*dc));
}

// Text whose ink fits its rectangle is drawn without a clip: what shows must
// be the drawing on a larger rectangle cut at the edges, whether the edge
// leaves a pixel to spare or cuts the ink, synthesised styles included.
TEST(CairoDC, TextIsCutExactlyAtEachEdgeOfItsRectangle) {
    // An earlier test may have registered this file in the same process, so registering it again
    // has to succeed as well.
    ASSERT_TRUE(platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf")));
    const struct {
        const char16_t* face;
        int32_t weight;
        bool italic;
        const char16_t* text;
    } cases[] = {
        {u"Liberation Sans", FW_NORMAL, false, u"Wgj"},
        {u"Liberation Sans", FW_BOLD, true, u"fjW"},
        {u"FontAwesome", FW_BOLD, false, u"\uF0E0"},   // no bold face: emboldened
        {u"FontAwesome", FW_NORMAL, true, u"\uF0E0"},  // no italic face: slanted
    };
    // Text placed by the edges the cut leaves alone: the right and bottom
    // edges are cut from text at the top left, the left and top ones from
    // text at the bottom right.
    const struct {
        unsigned format;
        // Each page leaves 40 columns and 20 rows of the surface free beyond its anchored edges,
        // so ink that wrongly passes those edges shows up instead of falling off the surface.
        RECT page;
    } anchors[] = {{DT_LEFT | DT_TOP | DT_SINGLELINE, {40, 20, 200, 120}},
                   {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {0, 0, 160, 100}}};
    for (const auto& c : cases) {
        LOGFONT description;
        description.SetFaceName(c.face);
        description.lfHeight = -50;
        description.lfWeight = c.weight;
        description.lfItalic = c.italic;
        for (const auto& anchor : anchors) {
            // Every drawing gets a new surface and a new font, so no clip or other state carries
            // over from one cut to the next.
            const auto draw = [&](const RECT& box) {
                auto dc = WhiteSurface();
                const auto font = dc->CreateFontIndirect(description);
                dc->SelectObject(font.get());
                dc->DrawText(c.text, box, anchor.format);
                return dc;
            };
            const auto whole = draw(anchor.page);
            // The cuts are placed by where the ink really ends, not by the measured extent, since
            // slanted or emboldened glyphs may differ from it.
            const RECT ink = InkBox(*whole);
            const bool topLeft = (anchor.format & DT_RIGHT) == 0;
            // Ink that touched the border of the surface might go on beyond it, and then its true
            // edge, from which the cuts are counted, would be unknown.
            ASSERT_TRUE(ink.left < ink.right && ink.left > 0 && ink.top > 0 && ink.right < 200 && ink.bottom < 120)
                << platform::ToUtf8(c.text) << " " << c.italic;
            // Negative cuts leave room, zero puts the edge right at the ink, positive ones remove
            // ink. With ink.right at 150, a cut of -2 sets the edge to 152, and a cut of 2 sets it
            // to 148, which loses columns 148 and 149.
            for (int cut = -2; cut <= 2; ++cut) {
                for (const bool across : {true, false}) {
                    // Starting from the page, a single edge is moved, and never one that the text
                    // is aligned to. The text therefore stays where it was and can be compared
                    // pixel by pixel with the whole drawing.
                    RECT box = anchor.page;
                    if (topLeft) {
                        (across ? box.right : box.bottom) = (across ? ink.right : ink.bottom) - cut;
                    } else {
                        (across ? box.left : box.top) = (across ? ink.left : ink.top) + cut;
                    }
                    const auto drawn = draw(box);
                    for (int y = 0; y < 120; ++y)
                        for (int x = 0; x < 200; ++x) {
                            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                            ASSERT_EQ(drawn->GetPixel(x, y), inside ? whole->GetPixel(x, y) : kWhite)
                                << platform::ToUtf8(c.face) << " " << c.weight << (c.italic ? " italic" : "")
                                << (topLeft ? " top left" : " bottom right") << " cut " << cut << " at " << x << ","
                                << y;
                        }
                }
            }
        }
    }
}

TEST(CairoDC, FarOffShapesStayOffAndHugeOnesCoverTheSurface) {
    // Fixed-point numbers of 32 bits with 8 for the fraction wrap at 2^24, and 2^26 is a multiple
    // of that. Unguarded, kFar + 10 would come out as 10, in the middle of the surface, which the
    // cases below would notice.
    constexpr int kFar = 1 << 26;  // beyond the range of Cairo's fixed-point coordinates
    const struct {
        RECT rect;
        bool covers;
    } fills[] = {
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true},
        {{-kFar, -kFar, kFar, kFar}, true},
        {{kFar + 10, 10, kFar + 30, 30}, false},
        {{10, -kFar - 30, 30, -kFar - 10}, false},
    };
    for (const auto& c : fills) {
        const auto dc = WhiteSurface();
        // From INT_MIN to INT_MAX the width is 2^32 - 1, which does not fit an int, so the
        // rectangle cannot be turned into a position and an int size.
        dc->FillSolidRect(c.rect, 0x0000FF);
        const std::vector<COLORREF> pixels = Pixels(*dc);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x0000FFu), c.covers ? 200 * 120 : 0) << c.rect.left;
    }

    const struct {
        RECT rect;
        unsigned format;
        // False where the text starts far outside the surface, even if its rectangle spans the
        // surface, as with a left edge at INT_MIN.
        bool drawn;
    } texts[] = {
        // Centred in the whole coordinate range, the text lands on the origin.
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, true},
        {{INT_MIN, 0, INT_MAX, 120}, kLine, false},
        {{kFar + 10, 10, kFar + 190, 110}, kLine, false},
        {{0, kFar, 200, kFar + 120}, kLine, false},
    };
    for (const auto& c : texts) {
        const auto dc = WhiteSurface();
        Selected font(*dc, u"Liberation Sans", -100);
        dc->SetTextColor(0x000000);
        dc->DrawText(u"W", c.rect, c.format);
        const auto [first, last] = InkRows(*dc);
        if (c.drawn) {
            // The cell is 112 high, so centring puts its top at (-1 - 112) / 2 = -56 and the
            // baseline at -56 + 91 = 35. The top of the letter lies above the surface, so ink
            // begins in row 0 and ends near row 34.
            EXPECT_EQ(first, 0);
            EXPECT_GT(last, 20);
            EXPECT_LT(last, 40);  // the baseline: 91 below a line top 56 above the origin
        } else {
            EXPECT_TRUE(Blank(*dc)) << c.rect.left << "," << c.rect.top;
        }
    }
}

TEST(CairoDC, OpaqueTextFillsItsBoxWithTheBackgroundColour) {
    const auto dc = WhiteSurface();
    Selected font(*dc, u"Liberation Sans", -16);
    // Spaces have no ink, so whatever shows is the background box alone.
    const SIZE extent = dc->GetTextExtent(u"  ");
    ASSERT_GT(extent.cx, 0);
    ASSERT_EQ(dc->GetBkMode(), OPAQUE);  // the platform's initial mode
    dc->SetBkColor(0x0000FF);
    dc->DrawText(u"  ", RECT{5, 5, 200, 120}, kLine);
    for (int y = 0; y < dc->Height(); ++y)
        for (int x = 0; x < dc->Width(); ++x) {
            // The box has the size of the text, not of the rectangle, which goes on to the edges
            // of the surface.
            const bool inside = x >= 5 && x < 5 + extent.cx && y >= 5 && y < 5 + extent.cy;
            ASSERT_EQ(dc->GetPixel(x, y), inside ? 0x0000FFu : kWhite) << x << "," << y;
        }
    dc->Clear(kWhite);
    // The same call in the other mode leaves no trace, so the fill above came from the mode and
    // not from the text.
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(u"  ", RECT{5, 5, 200, 120}, kLine);
    EXPECT_TRUE(Blank(*dc));
}

TEST(CairoDC, LinesBreakUnlessSingleLine) {
    const auto broken = WhiteSurface();
    const auto stacked = WhiteSurface();
    Selected a(*broken, u"Liberation Sans", -30);
    Selected b(*stacked, u"Liberation Sans", -30);
    const int line = broken->GetTextExtent(u"A").cy;
    // "\r\n" counts as one break and neither character is drawn. At this size a line is 27 + 6 =
    // 33 pixels, so the returned height is 66.
    EXPECT_EQ(broken->DrawText(u"A\r\nB", RECT{0, 0, 200, 120}, DT_LEFT), 2 * line);
    stacked->DrawText(u"A", RECT{0, 0, 200, 120}, kLine);
    stacked->DrawText(u"B", RECT{0, line, 200, 120}, kLine);
    EXPECT_EQ(Pixels(*broken), Pixels(*stacked));
    // With DT_SINGLELINE the break starts no new line and the height is that of one. This draws
    // over the surface, so it has to follow the comparison of the pixels.
    EXPECT_EQ(stacked->DrawText(u"A\nB", RECT{0, 0, 200, 120}, kLine), line);
}

TEST(CairoDC, HugeFontsAreKeptWithinBounds) {
    const auto dc = WhiteSurface(50, 50);
    Selected font(*dc, u"Liberation Sans", -2000000000);
    const SIZE extent = dc->GetTextExtent(u"W");
    // The requested size is cut down to one whose cell lies between these limits; an em of 4096,
    // for instance, gives 3708 + 868 = 4576.
    EXPECT_GT(extent.cy, 4096);
    EXPECT_LT(extent.cy, 2 * 4096);
    // Nothing is checked about the picture: the call only has to come back without failing.
    dc->DrawText(u"W", RECT{0, 0, 50, 50}, kLine);
}

TEST(CairoDC, WritesPngWholeOrNotAtAll) {
    support::TempFolder folder;
    const auto dc = WhiteSurface(3, 2);
    const CString path = platform::FromUtf8(folder / "image.png");
    ASSERT_TRUE(dc->WritePng(path));
    const auto bytes = platform::ReadFileBytes(path, 1 << 20);
    ASSERT_TRUE(bytes);
    // The eight bytes with which any PNG file begins.
    EXPECT_EQ(bytes->substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(dc->WritePng(platform::FromUtf8(folder / "missing/image.png")));
    // A failed write must not create the missing folder on its way.
    EXPECT_FALSE(support::FileExists(folder / "missing"));
}

// The pixels of a surface as rows of characters: '.' for white, '#' for the
// colour given, '?' for any other.
std::vector<std::string> Picture(const CCairoDC& dc, COLORREF ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < dc.Height(); ++y) {
        std::string row;
        for (int x = 0; x < dc.Width(); ++x) {
            const COLORREF pixel = dc.GetPixel(x, y);
            // White is tested first, so ink that is itself white would show as '.'.
            row += pixel == kWhite ? '.' : pixel == ink ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// All three bytes differ, so a swap of channels turns '#' into '?' in a Picture.
constexpr COLORREF kInk = 0x3695F2;

TEST(CairoDC, LinesLeaveOutTheirEndPoint) {
    const struct {
        // The longer axis advances pixel by pixel and the other is rounded. From (0, 0) to (4, 2),
        // y is 0.5 at x = 1 and goes to 1, is 1 at x = 2, and is 1.5 at x = 3 and goes to 2; x = 4
        // is the end point and stays white.
        POINT from, to;
        std::vector<std::string> picture;
    } cases[] = {
        {{1, 1}, {6, 1}, {"........", ".#####..", "........", "........", "........"}},
        {{6, 3}, {1, 3}, {"........", "........", "........", "..#####.", "........"}},
        {{7, 4}, {7, 0}, {"........", ".......#", ".......#", ".......#", ".......#"}},
        {{0, 0}, {4, 4}, {"#.......", ".#......", "..#.....", "...#....", "........"}},
        // Halves round away from the start.
        {{0, 0}, {4, 2}, {"#.......", ".##.....", "...#....", "........", "........"}},
        {{3, 3}, {3, 3}, {"........", "........", "........", "........", "........"}},
    };
    for (const auto& c : cases) {
        const auto dc = WhiteSurface(8, 5);
        CPen pen(PS_SOLID, 1, kInk);
        dc->SelectObject(&pen);
        dc->MoveTo(c.from.x, c.from.y);
        EXPECT_TRUE(dc->LineTo(c.to.x, c.to.y));
        EXPECT_EQ(Picture(*dc, kInk), c.picture) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        // The position moves to the end point even though that pixel is not drawn, and also when
        // the line has no length.
        EXPECT_EQ(dc->GetCurrentPosition(), c.to);
    }
}

TEST(CairoDC, FarOffLinesDrawOnlyWhatTheSurfaceShows) {
    const auto dc = WhiteSurface(8, 5);
    CPen pen(PS_SOLID, 1, kInk);
    dc->SelectObject(&pen);
    // The length of this line, 2^32 - 1, does not fit an int. Neither end is near the surface, yet
    // all 8 columns of the row have to be filled.
    dc->MoveTo(INT_MIN, 2);
    dc->LineTo(INT_MAX, 2);
    dc->MoveTo(5, INT_MAX);
    dc->LineTo(5, INT_MIN);
    // Steep and far: x moves by one over the whole range of y, passing
    // x = 1/2 half a pixel above the surface.
    dc->MoveTo(0, INT_MIN);
    // In row -1 x is just under 1/2 and rounds to 0; in row 0 it is just over and rounds to 1.
    // Column 1 is thus inked from the first visible row down.
    dc->LineTo(1, INT_MAX);
    EXPECT_EQ(Picture(*dc, kInk),
              (std::vector<std::string>{".#...#..", ".#...#..", "########", ".#...#..", ".#...#.."}));
}

TEST(CairoDC, FramesAndRectanglesKeepToTheirOutermostPixels) {
    const auto dc = WhiteSurface(8, 6);
    dc->FrameRect(RECT{1, 1, 5, 5}, CBrush(kInk));
    // Left equals right, so there is no outline. The black brush would show as '?' if any side
    // were drawn.
    dc->FrameRect(RECT{6, 1, 6, 5}, CBrush(0x000000));  // empty: nothing
    EXPECT_EQ(Picture(*dc, kInk),
              (std::vector<std::string>{"........", ".####...", ".#..#...", ".#..#...", ".####...", "........"}));

    dc->Clear(kWhite);
    CPen pen(PS_SOLID, 1, kInk);
    CBrush brush(PALETTERGB(0x70, 0x80, 0x90));  // drawn as its RGB value
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    // The pen takes columns 2 and 6 and rows 1 and 4; the brush fills what lies between, columns 3
    // to 5 of rows 2 and 3.
    dc->Rectangle(RECT{2, 1, 7, 5});
    EXPECT_EQ(Picture(*dc, kInk),
              (std::vector<std::string>{"........", "..#####.", "..#???#.", "..#???#.", "..#####.", "........"}));
    // The picture shows the inside only as '?'. PALETTERGB sets a flag in the top byte of the
    // value, and that must not reach the pixel.
    EXPECT_EQ(dc->GetPixel(4, 2), RGB(0x70, 0x80, 0x90));
}

TEST(CairoDC, FocusRectanglesInvertEveryOtherPixelOfTheOutline) {
    const auto dc = WhiteSurface(9, 6);
    dc->FillSolidRect(RECT{0, 0, 9, 1}, 0x123456);
    dc->DrawFocusRect(RECT{0, 0, 9, 6});
    // On white the inverted pixels are black; the coloured top row turns
    // into the inverse colour where x + y is even.
    EXPECT_EQ(Picture(*dc, 0x000000),
              (std::vector<std::string>{"?????????", ".........", "#.......#", ".........", "#.......#",
                                        ".#.#.#.#."}));
    // Inversion takes each channel from 255: 0xFFFFFF - 0x123456 = 0xEDCBA9.
    EXPECT_EQ(dc->GetPixel(0, 0), 0xEDCBA9u);
    EXPECT_EQ(dc->GetPixel(1, 0), 0x123456u);
    // A second call takes it away.
    dc->DrawFocusRect(RECT{0, 0, 9, 6});
    // Inverting twice restores any colour, provided both calls pick the same pixels, which holds
    // for the same rectangle.
    EXPECT_EQ(dc->GetPixel(0, 0), 0x123456u);
    // One pixel high, the top and bottom sides are the same pixels, dotted
    // once.
    dc->DrawFocusRect(RECT{2, 3, 7, 4});
    // In row 3 the sum x + y is even at columns 3 and 5. Drawing the top and the bottom side one
    // after the other would invert these twice and leave the row white.
    EXPECT_EQ(Picture(*dc, 0x000000)[3], "...#.#...");
    dc->DrawFocusRect(RECT{2, 3, 7, 4});
    // Only the coloured top row was not drawn by DrawFocusRect; once it is white, anything left
    // over comes from an outline not fully taken away.
    dc->FillSolidRect(RECT{0, 0, 9, 1}, kWhite);
    EXPECT_TRUE(Blank(*dc));
}

TEST(CairoDC, ClassicScrollArrowsArePushedAndGreyed) {
    // The six colours differ from one another, so the colour of a pixel tells which part of the
    // control drew it.
    constexpr FrameColors kColors{0xC0C0C0, 0xFFFFFF, 0xDFDFDF, 0x808080, 0x404040, 0x000000};
    const auto draw = [&](unsigned state) {
        auto dc = WhiteSurface(17, 17);
        EXPECT_TRUE(dc->DrawFrameControl(RECT{0, 0, 17, 17}, DFC_SCROLL, DFCS_SCROLLDOWN | state, kColors));
        return dc;
    };
    const auto normal = draw(0);
    // The frame is two rings around the face: light outside and highlight inside at the top left,
    // dark shadow outside and shadow inside at the bottom right. The top right corner belongs to
    // the dark side.
    EXPECT_EQ(normal->GetPixel(0, 0), kColors.light);
    EXPECT_EQ(normal->GetPixel(16, 0), kColors.darkShadow);
    EXPECT_EQ(normal->GetPixel(1, 1), kColors.highlight);
    EXPECT_EQ(normal->GetPixel(15, 15), kColors.shadow);
    EXPECT_EQ(normal->GetPixel(2, 2), kColors.face);
    // A 17-pixel button has a four-row arrow, 7 wide at the top, centred.
    const auto arrowRows = [](const CCairoDC& dc, COLORREF colour) {
        std::vector<std::string> rows;
        // The window is rows 5 to 11 and columns 3 to 13, centred on the middle pixel (8, 8). The
        // arrow's widest row, "..#######..", is therefore row 6, columns 5 to 11.
        for (int y = 5; y < 12; ++y) {
            std::string row;
            for (int x = 3; x < 14; ++x) row += dc.GetPixel(x, y) == colour ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    };
    EXPECT_EQ(arrowRows(*normal, kColors.text),
              (std::vector<std::string>{"...........", "..#######..", "...#####...", "....###....", ".....#.....",
                                        "...........", "..........."}));
    const auto pushed = draw(DFCS_PUSHED);
    // Pushed, a single ring in the shadow colour goes all the way round and the face begins at (1,
    // 1). The arrow below moves one pixel down and right with it.
    EXPECT_EQ(pushed->GetPixel(0, 0), kColors.shadow);
    EXPECT_EQ(pushed->GetPixel(16, 16), kColors.shadow);
    EXPECT_EQ(pushed->GetPixel(1, 1), kColors.face);
    EXPECT_EQ(arrowRows(*pushed, kColors.text),
              (std::vector<std::string>{"...........", "...........", "...#######.", "....#####..", ".....###...",
                                        "......#....", "..........."}));
    // Far beyond the surface, the arrow's middle covers all of it.
    const auto huge = WhiteSurface(20, 20);
    // The sides of this rectangle are 2^32 - 1 long, more than an int holds, so the size and place
    // of the arrow cannot be worked out in int.
    huge->DrawFrameControl(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, DFC_SCROLL, DFCS_SCROLLDOWN, kColors);
    const std::vector<COLORREF> pixels = Pixels(*huge);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kColors.text), 400);
    // Greyed: the arrow in the shadow colour over a lit copy one pixel down
    // and right.
    const auto inactive = draw(DFCS_INACTIVE);
    EXPECT_EQ(arrowRows(*inactive, kColors.shadow), arrowRows(*normal, kColors.text));
    // Only the part of the lit copy that the shadow arrow leaves uncovered shows, so the copy has
    // to be drawn first. In row 7 the copy spans columns 6 to 12 and the arrow covers 6 to 10,
    // which leaves 11 and 12.
    EXPECT_EQ(arrowRows(*inactive, kColors.highlight),
              (std::vector<std::string>{"...........", "...........", "........##.", ".......##..", "......##...",
                                        "......#....", "..........."}));
}

TEST(CairoDC, OffScreenBitmapsLandAtTheirOffset) {
    const auto dc = WhiteSurface(12, 10);
    const std::unique_ptr<CDC> memory = dc->CreateCompatibleDC();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc->CreateCompatibleBitmap(0, 1), nullptr);
    EXPECT_EQ(dc->CreateCompatibleBitmap(1, CDC::kMaxSide + 1), nullptr);
    std::unique_ptr<CBitmap> image = dc->CreateCompatibleBitmap(6, 4);
    ASSERT_NE(image, nullptr);
    // The context starts with a bitmap of its own selected, so the pointer returned here is not
    // null; it is needed again at the end.
    CBitmap* const old = memory->SelectObject(image.get());
    ASSERT_NE(old, nullptr);
    // The bitmap starts black; mark its pixel (1, 1) and (5, 3).
    memory->FillSolidRect(RECT{1, 1, 2, 2}, kInk);
    memory->FillSolidRect(RECT{5, 3, 6, 4}, kInk);

    // Source (1, 1), 8 × 8: only the 5 × 3 that the bitmap has are copied.
    EXPECT_TRUE(dc->BitBlt(4, 2, 8, 8, memory.get(), 1, 1, SRCCOPY));
    // Source (1, 1) lands on (4, 2), and source (5, 3) on (4 + 4, 2 + 2) = (8, 4). The '?' are the
    // black of the bitmap; the rest of the 8 by 8 target keeps its white.
    EXPECT_EQ(Picture(*dc, kInk), (std::vector<std::string>{
                                      "............",
                                      "............",
                                      "....#????...",
                                      "....?????...",
                                      "....????#...",
                                      "............",
                                      "............",
                                      "............",
                                      "............",
                                      "............",
                                  }));
    EXPECT_EQ(dc->GetPixel(5, 2), 0x000000u);
    // Three copies are refused: from a surface to itself, with an operation other than SRCCOPY,
    // and from a context of another kind.
    EXPECT_FALSE(dc->BitBlt(0, 0, 1, 1, dc.get(), 0, 0, SRCCOPY));
    EXPECT_FALSE(dc->BitBlt(0, 0, 1, 1, memory.get(), 0, 0, 0x00EE0086));
    CRecordingDC recording;
    EXPECT_FALSE(dc->BitBlt(0, 0, 1, 1, &recording, 0, 0, SRCCOPY));
    // Far-off copies change nothing.
    EXPECT_TRUE(dc->BitBlt(INT_MAX, 0, INT_MAX, 1, memory.get(), INT_MIN, 0, SRCCOPY));
    // Adding the width to the target's left edge would overflow an int. The call still reports
    // success, and the pixel nearest to the target is unchanged.
    EXPECT_EQ(dc->GetPixel(11, 0), kWhite);

    // Released while selected: the memory context draws on its own 1 × 1
    // bitmap again.
    memory->FillSolidRect(RECT{0, 0, 1, 1}, 0x0000FF);
    // Destroying the bitmap has to undo its selection, or the fill that follows would write to
    // freed memory.
    image.reset();
    memory->FillSolidRect(RECT{0, 0, 6, 4}, kInk);
    EXPECT_TRUE(dc->BitBlt(0, 8, 6, 2, memory.get(), 0, 0, SRCCOPY));
    // The fill of 6 by 4 reached only the single pixel of the context's own bitmap, and the copy
    // of 6 by 2 brought over just that one; its neighbours stay white.
    EXPECT_EQ(dc->GetPixel(0, 8), kInk);
    EXPECT_EQ(dc->GetPixel(1, 8), kWhite);
    EXPECT_EQ(dc->GetPixel(0, 9), kWhite);
    // Selecting returns what was selected before, so getting "old" back proves that it had already
    // taken the released bitmap's place.
    EXPECT_EQ(memory->SelectObject(old), old);
}

TEST(CairoDC, DrawsThroughABorrowedContextAndLeavesItAsItWas) {
    EXPECT_EQ(CCairoDC::Borrow(nullptr, 4, 4, 96), nullptr);
    CCairoContext context(6, 4);
    EXPECT_EQ(CCairoDC::Borrow(context.get(), 0, 4, 96), nullptr);
    context.Paint(kWhite);
    // Set only so that there is a known source to find again after the borrowed surface is gone.
    context.SetSource(RGB(0, 0, 255));
    context.Translate(2, 1);  // where a widget sits in its window
    {
        // The inner block ends the life of the borrowed surface, so the checks after it see the
        // context as it was handed back.
        const auto dc = CCairoDC::Borrow(context.get(), 4, 3, 120);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSY), 120);
        dc->FillSolidRect(RECT{0, 0, 1, 1}, kInk);
        dc->DrawFocusRect(RECT{1, 0, 4, 3});
        // Drawing follows the translation, but GetPixel reads the underlying surface: the fill at
        // (0, 0) is found at (2, 1).
        EXPECT_EQ(dc->GetPixel(2, 1), kInk);
        // The dots follow the context's coordinates: (2, 0) is inverted.
        EXPECT_EQ(dc->GetPixel(3, 1), kWhite);
        EXPECT_EQ(dc->GetPixel(4, 1), 0x000000u);
    }
    // The caller's source and transformation are back.
    EXPECT_EQ(context.Source(), RGB(0, 0, 255));
    double x = 0, y = 0;
    // Maps the origin, so the result is the translation itself, (2, 1) as set above.
    context.UserToDevice(x, y);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_TRUE(context.DrawsOver());
}

}  // namespace
