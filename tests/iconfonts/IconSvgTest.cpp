#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "core/TesselExtension.h"
#include "iconfonts/IconSvg.h"
#include "platform/FontFile.h"
#include "platform/testing/Raster.h"
#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"
#include "tests/support/Raster.h"

namespace {

using namespace icon_testing;
using platform::kOutlineBezier;
using platform::kOutlineClose;
using platform::kOutlineLine;
using platform::kOutlineStart;

CString EmptySvg(CStringView cssClass, int em) {
    const CString e = platform::ToString(em);
    return u"<svg class=\"" + CString(cssClass) + u"\" viewBox=\"0 0 " + e + u" " + e +
           u"\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
           u"   <g transform=\"scale(1)\">\r\n"
           u"   <path d=\"\"/>\r\n"
           u"   </g>\r\n"
           u"</svg>\r\n";
}

// The d attribute of an element made by GetIconSVG.
std::string PathData(const CString& svg) {
    const std::string text = platform::ToUtf8(svg);
    const size_t start = text.find(" d=\"") + 4;
    return text.substr(start, text.find('"', start) - start);
}

struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

// The box around every number pair of the path data.
Box PathBox(const std::string& data) {
    static const std::regex number("-?[0-9]+");
    Box box;
    bool isX = true;
    for (std::sregex_iterator n(data.begin(), data.end(), number), end; n != end; ++n, isX = !isX) {
        const int v = std::stoi(n->str());
        (isX ? box.left : box.top) = std::min(isX ? box.left : box.top, v);
        (isX ? box.right : box.bottom) = std::max(isX ? box.right : box.bottom, v);
    }
    return box;
}

// Draws the element's path and compares it, pixel by pixel, with the font
// engine's own rendering of the glyph at the same size and offset. Returns
// the path's box.
Box ExpectDrawsGlyph(const CString& svg, const std::string& fontFile, char32_t code, int em) {
    const std::string data = PathData(svg);
    const Box box = PathBox(data);
    const auto outline = platform::GlyphOutline(Text(fontFile), code, em);
    EXPECT_FALSE(outline.empty());
    double left = 1e9, top = 1e9;
    for (const auto& p : outline) {
        left = std::min(left, std::round(p.x));
        top = std::min(top, std::round(p.y));
    }
    const platform::GrayImage drawn = support::FillSvgPath(data, em, em);
    const platform::GrayImage font =
        platform::RenderGlyph(Text(fontFile), code, em, box.left - left, box.top - top, em, em);
    long ink = 0, drawnInk = 0, far = 0;
    for (size_t i = 0; i < drawn.coverage.size(); ++i) {
        ink += font.coverage[i];
        drawnInk += drawn.coverage[i];
        if (std::abs(drawn.coverage[i] - font.coverage[i]) > 128) ++far;
    }
    const long pixels = long(em) * em;
    EXPECT_GT(ink, pixels * 255 / 20) << "the glyph covers at least 5% of the box";
    EXPECT_LT(std::abs(drawnInk - ink), ink / 20) << "covered area within 5%";
    EXPECT_LE(far, pixels / 500) << "pixels that differ by more than half";
    return box;
}

TEST(IconSvgPathData, CloseFlagsAndSpacing) {
    const std::vector<SvgPoint> squares = {
        {0, 0, kOutlineStart}, {10, 0, kOutlineLine}, {10, 10, kOutlineLine}, {0, 10, kOutlineLine | kOutlineClose},
        {20, 20, kOutlineStart}, {30, 20, kOutlineLine}, {25, -3, kOutlineLine | kOutlineClose},
    };
    EXPECT_EQ(WritePathData(squares), u"M0 0 L10 0 L10 10 L0 10Z  M20 20 L30 20 L25 -3Z ");

    // A closing Bezier writes no "Z": the next start closes the figure, and
    // the last figure stays open. The marker bits 0x10 and 0x20 are ignored.
    const std::vector<SvgPoint> curves = {
        {0, 0, kOutlineStart},           {1, 2, kOutlineBezier},
        {3, 4, kOutlineBezier},          {5, 6, kOutlineBezier | kOutlineClose},
        {7, 8, kOutlineStart | 0x20},    {9, 9, kOutlineLine | 0x10},
        {1, 1, kOutlineBezier | 0x30},   {2, 2, kOutlineBezier},
        {3, 3, kOutlineBezier | kOutlineClose},
    };
    EXPECT_EQ(WritePathData(curves), u"M0 0 C1 2, 3 4, 5 6 Z M7 8 L9 9 C1 1, 2 2, 3 3");

    // An open figure before a start; unknown types and a Bezier cut short by
    // the end of the list write only the separating space.
    const std::vector<SvgPoint> odd = {
        {0, 0, kOutlineStart}, {1, 1, kOutlineLine}, {4, 4, 0x02}, {2, 2, kOutlineStart},
        {5, 5, kOutlineBezier}, {6, 6, kOutlineBezier},
    };
    EXPECT_EQ(WritePathData(odd), u"M0 0 L1 1  Z M2 2  ");
    EXPECT_EQ(WritePathData({}), u"");
}

TEST(IconSvgPlacement, RoundsMovesToOriginAndCentresNarrowGlyphs) {
    const std::vector<platform::OutlinePoint> outline = {
        {10.4, -50.6, kOutlineStart}, {30.5, -50.6, kOutlineLine}, {30.5, -20.2, kOutlineLine | kOutlineClose}};
    // 21 x 31 after rounding, in a box of 100: moved by 39.5, 34.5.
    const auto narrow = PlaceOutline(outline, 100);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(WritePathData(narrow), u"M40 35 L61 35 L61 66Z ");
    // At least as wide as the box: the corner stays at the origin, also
    // vertically, though the glyph is less tall than the box.
    EXPECT_EQ(WritePathData(PlaceOutline(outline, 21)), u"M0 0 L21 0 L21 31Z ");
    EXPECT_EQ(WritePathData(PlaceOutline(outline, 22)), u"M1 -5 L22 -5 L22 27Z ");
    EXPECT_TRUE(PlaceOutline({}, 160).empty());

    // The corner moves by at most the layout box's 1000 pixels; the centring
    // then shifts by half the spare room wherever the outline lies.
    const std::vector<platform::OutlinePoint> far = {
        {1200.2, 1100, kOutlineStart}, {1210, 1100, kOutlineLine}, {1210, 1130, kOutlineLine | kOutlineClose}};
    EXPECT_EQ(WritePathData(PlaceOutline(far, 100)), u"M245 135 L255 135 L255 165Z ");
    EXPECT_EQ(WritePathData(PlaceOutline(far, 10)), u"M200 100 L210 100 L210 130Z ");
}

TEST(IconSvgElement, FiveLinesWithTheBoxAndTheClassAsGiven) {
    EXPECT_EQ(SvgElement(u"$ID$-icon", 160, u""), EmptySvg(u"$ID$-icon", 160));
    EXPECT_EQ(SvgElement(u"a\"<b>", 90, u"M0 0Z "),
              u"<svg class=\"a\"<b>\" viewBox=\"0 0 90 90\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
              u"   <g transform=\"scale(1)\">\r\n   <path d=\"M0 0Z \"/>\r\n   </g>\r\n</svg>\r\n");
}

class IconSvg : public ::testing::Test {
protected:
    void SetUp() override { UseFolders(element, kLibrary, kFontAwesome); }
    CTesselExtension element;
};

TEST_F(IconSvg, FontAwesomeEnvelopeDrawsTheGlyph) {
    const CString svg = element.GetIconSVG(u"envelope", u"$ID$-icon");
    ASSERT_TRUE(svg.starts_with(u"<svg class=\"$ID$-icon\" viewBox=\"0 0 160 160\" version=\"1.1\""));
    const std::string data = PathData(svg);
    ASSERT_FALSE(data.empty());
    EXPECT_TRUE(std::regex_match(data, std::regex("M[-0-9 MLCZ,]*"))) << data;
    EXPECT_EQ(svg, SvgElement(u"$ID$-icon", 160, Text(data)));
    const Box box = ExpectDrawsGlyph(svg, kAwesomeTtf, 0xF0E0, 160);
    // As wide as the box: the corner stays at the origin.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 160);
    // The name without a space takes the same table and file.
    element.iconFontName = u"FontAwesome";
    EXPECT_EQ(element.GetIconSVG(u"envelope", u"$ID$-icon"), svg);
}

TEST_F(IconSvg, NarrowGlyphsAreCentred) {
    element.iconFontName = u"Material Icons";
    const CString home = element.GetIconSVG(u"home", u"c");
    const Box box = ExpectDrawsGlyph(home, kMaterialTtf, 0xE88A, 160);
    ASSERT_LT(box.right - box.left, 160);
    EXPECT_LE(std::abs(box.left - (160 - box.right)), 1);
    EXPECT_LE(std::abs(box.top - (160 - box.bottom)), 1);
    // A name that is not in the table draws the "home" glyph.
    EXPECT_EQ(element.GetIconSVG(u"no such icon", u"c"), home);

    element.iconFontName = u"Iconic";
    ExpectDrawsGlyph(element.GetIconSVG(u"account-login", u"c"), kIconicTtf, 0xE000, 160);
}

TEST_F(IconSvg, EmSizeFollowsTheFontSize) {
    element.fontSize = 7;  // 9.3 pixels: E = 90
    const CString svg = element.GetIconSVG(u"twitter", u"c");
    EXPECT_TRUE(svg.starts_with(u"<svg class=\"c\" viewBox=\"0 0 90 90\"")) << platform::ToUtf8(svg);
    ExpectDrawsGlyph(svg, kAwesomeTtf, 0xF099, 90);
}

TEST_F(IconSvg, NoGlyphGivesAnEmptyPath) {
    // Font Awesome names are matched case-sensitively; library names exactly
    // (the Iconic font has no U+F100 to fall back on).
    EXPECT_EQ(element.GetIconSVG(u"Envelope", u"$ID$-icon"), EmptySvg(u"$ID$-icon", 160));
    element.iconFontName = u"Iconic";
    EXPECT_EQ(element.GetIconSVG(u"Account-Login", u"x"), EmptySvg(u"x", 160));
    element.iconFontName = u"No Such Font";
    EXPECT_EQ(element.GetIconSVG(u"a", u"x"), EmptySvg(u"x", 160));
    element.iconFontName = u"../Iconic";
    EXPECT_EQ(element.GetIconSVG(u"account-login", u"x"), EmptySvg(u"x", 160));
    element.iconFontName = u"Font Awesome";
    UseFolders(element, kLibrary, "/nonexistent/");
    EXPECT_EQ(element.GetIconSVG(u"envelope", u"x"), EmptySvg(u"x", 160));
}

TEST(IconSvgLibrary, FallbackMapAndDamagedFonts) {
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const FixtureLibrary library;
    library.Put("Letters", "letters.ttf", support::ReadFile(dejaVu));
    const std::string awesome = support::ReadFile(kAwesomeTtf);
    const std::vector<size_t> sizes = {0, 12, 2000, awesome.size() / 2, awesome.size() - 100};
    for (const size_t size : sizes) library.Put("Cut" + std::to_string(size), "cut.ttf", awesome.substr(0, size));
    library.Put("Cut2000", "m.json", R"({"icons":{"f0e0":{"name":"envelope"}}})");
    library.Put("Whole", "whole.ttf", awesome);

    CTesselExtension element;
    UseFolders(element, library.folder(), kFontAwesome);
    element.iconFontName = u"Letters";
    // Without a map file the fallback entries name the characters themselves.
    ExpectDrawsGlyph(element.GetIconSVG(u"b", u"c"), library.folder() + "Letters/letters.ttf", U'b', 160);
    // A name the map lacks draws U+F100; truncated font files draw that
    // glyph whole or nothing, never a crash.
    element.iconFontName = u"Whole";
    const CString whole = element.GetIconSVG(u"envelope", u"c");
    ExpectDrawsGlyph(whole, kAwesomeTtf, 0xF100, 160);
    for (const size_t size : sizes) {
        element.iconFontName = Text("Cut" + std::to_string(size));
        const CString svg = element.GetIconSVG(u"envelope", u"c");
        if (size < 4096) {
            EXPECT_EQ(svg, EmptySvg(u"c", 160)) << size;
        } else {
            EXPECT_TRUE(svg == whole || svg == EmptySvg(u"c", 160)) << size;
        }
    }
}

}  // namespace
