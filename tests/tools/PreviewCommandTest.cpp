/*
 * Tests the preview command, which draws an element into a PNG file. The expected picture is not
 * stored: ExpectedPng draws a default element with the same drawing classes and size, and the two
 * files are compared byte for byte. The other tests check that wrong arguments end with status 2
 * and failures with status 1, each with one line of error text and no picture left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/TesselExtension.h"
#include "platform/CairoDC.h"
#include "platform/FileSystem.h"
#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"

namespace {

using support::FileExists;
using support::ReadFile;
using support::RunCli;

// The PNG of the default element drawn here, as the command should write it.
std::string ExpectedPng(const support::TempFolder& folder, int width, int height, int dpi) {
    // Has to come before Draw, which needs this font for the glyphs of the default icons.
    platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf"));
    CTesselExtension element;
    const auto dc = CCairoDC::Create(width, height, dpi);
    // The comparison covers the background too, so the canvas must be as white as the one the
    // command starts with.
    dc->Clear(RGB(255, 255, 255));
    const RECT box{0, 0, width, height};
    element.Draw(dc.get(), &box);
    const std::string path = folder / "expected.png";
    EXPECT_TRUE(dc->WritePng(platform::FromUtf8(path)));
    // Read at once, because the next call with the same folder writes to the same path.
    return ReadFile(path);
}

// Width and height from the PNG header.
std::pair<int, int> PngSize(const std::string& png) {
    // Reads four bytes, highest first: 00 00 01 f4 gives 1 << 8 | 244 = 500. Without the uint8_t
    // cast a signed char f4 would become -12 and spoil the upper bits. at() throws if the file is
    // too short.
    const auto word = [&](size_t at) {
        return int(uint8_t(png.at(at))) << 24 | int(uint8_t(png.at(at + 1))) << 16 | int(uint8_t(png.at(at + 2))) << 8 |
               int(uint8_t(png.at(at + 3)));
    };
    // A PNG starts with an 8-byte signature, then the length and type of the first chunk with 4
    // bytes each, so the width is at 16 and the height at 20.
    return {word(16), word(20)};
}

TEST(PreviewCommand, WritesTheElementAsDrawn) {
    const support::TempFolder folder;
    ASSERT_EQ(RunCli({"new", folder / "x.glb"}).status, 0);
    const auto result = RunCli({"preview", folder / "x.glb", "--out", folder / "x.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string png = ReadFile(folder / "x.png");
    // 500 x 80 at 96 dpi is used when no size or dpi is given. Checking the size first gives a
    // readable message before the comparison of raw bytes.
    EXPECT_EQ(PngSize(png), std::make_pair(500, 80));
    EXPECT_EQ(png, ExpectedPng(folder, 500, 80, 96));

    const auto sized = RunCli({"preview", folder / "x.glb", "--dpi", "144", "--size", "300x40", "--out", folder / "y.png"});
    ASSERT_EQ(sized.status, 0) << sized.err;
    EXPECT_EQ(ReadFile(folder / "y.png"), ExpectedPng(folder, 300, 40, 144));
}

TEST(PreviewCommand, UsageErrorsWriteNothing) {
    const support::TempFolder folder;
    ASSERT_EQ(RunCli({"new", folder / "x.glb"}).status, 0);
    const std::string out = folder / "x.png";
    // The size cases cover a zero side, a single number, trailing text, a side above the limit and
    // a negative one.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"x.glb"},
        {"x.glb", "--out"},
        {"--out", out},
        {"x.glb", "y.glb", "--out", out},
        {"x.glb", "--out", out, "--size", "0x10"},
        {"x.glb", "--out", out, "--size", "10"},
        {"x.glb", "--out", out, "--size", "10x10x"},
        {"x.glb", "--out", out, "--size", "9000x10"},
        {"x.glb", "--out", out, "--size", "-5x10"},
        {"x.glb", "--out", out, "--dpi", "0"},
        {"x.glb", "--out", out, "--dpi", "96dpi"},
        {"x.glb", "--out", out, "--colour", "red"},
    };
    // Each list is copied, because x.glb is replaced by the path of a real element. That way the
    // arguments are at fault and not a missing file.
    for (std::vector<std::string> args : cases) {
        std::replace(args.begin(), args.end(), std::string("x.glb"), folder / "x.glb");
        args.insert(args.begin(), "preview");
        const auto result = RunCli(args);
        EXPECT_EQ(result.status, 2) << args.size();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(FileExists(out)) << args.size();
    }
}

TEST(PreviewCommand, FailuresAreOneLineAndLeaveNothingBehind) {
    const support::TempFolder folder;
    ASSERT_EQ(RunCli({"new", folder / "x.glb"}).status, 0);
    // One case fails on reading the element, the other on writing into a folder that does not
    // exist.
    const struct {
        std::string file, out;
    } cases[] = {
        {folder / "missing.glb", folder / "x.png"},
        {folder / "x.glb", folder / "no-folder/x.png"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli({"preview", c.file, "--out", c.out});
        EXPECT_EQ(result.status, 1) << c.file << " " << c.out;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find("glidebar preview: "), std::string::npos) << result.err;
    }
    // Checked after both failures, so a partly written picture left in the folder would raise the
    // count.
    EXPECT_EQ(platform::FindFiles(platform::FromUtf8(folder.path()), u"").size(), 1u);  // x.glb alone
}

}  // namespace
