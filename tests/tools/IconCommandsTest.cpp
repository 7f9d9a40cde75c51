/*
 * Runs the icons and svg commands through the command line and checks exit status, standard output
 * and standard error. The icons tests cut the output into lines and look at the count and both
 * ends of the map, or compare the whole text when a small library made by the test keeps it short.
 * The svg test first makes an element file with the new command, then asks for one icon of it.
 * Throughout, status 2 stands for a wrong command line and 1 for a file that cannot be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"

namespace {

using support::RunCli;

// getline drops the line feed but keeps a carriage return, so text with CRLF gives lines that
// still end in \r. A final line feed adds no empty line: "a\r\nb\n" gives "a\r" and "b", so size()
// is the number of printed entries.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(IconsCommand, PrintsTheMapOfAFont) {
    struct Case {
        const char* font;
        size_t count;
        const char* first;
        const char* last;
    };
    // An entry is the name, a bar and the code in hex. The last case names a font that does not
    // exist: it is no error but gives a fallback map of 94 entries.
    for (const Case& c : {Case{"Font Awesome", 636, "500px|f26e", "youtube-square|f166"},
                          Case{"Material Icons", 932, "3d rotation|e84d", "zoom out map|e56b"},
                          Case{"GLYPHICONS HALFLINGS", 260, "002a|002a", "e260|e260"},
                          Case{"Iconic", 223, "account-login|e000", "zoom-out|e0de"},
                          Case{"No Such Font", 94, "a|a", "?|?"}}) {
        const auto result = RunCli({"icons", c.font});
        ASSERT_EQ(result.status, 0) << result.err;
        const auto lines = Lines(result.out);
        // ASSERT, not EXPECT: front() and back() below are undefined on an empty vector.
        ASSERT_EQ(lines.size(), c.count) << c.font;
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST(IconsCommand, FoldersFromOptions) {
    const icon_testing::FixtureLibrary library;
    // The printed name comes from the entry and the code from its key, hence Home|e900.
    library.Put("Mine", "m.json", R"({"icons":{"e900":{"name":"Home"}}})");
    auto result = RunCli({"icons", "Mine", "--font-library", library.folder()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Home|e900\n");
    // The folder without its final separator works the same.
    result = RunCli({"icons", "--font-library", library.folder().substr(0, library.folder().size() - 1), "Mine"});
    EXPECT_EQ(result.out, "Home|e900\n");

    // No font, two fonts, an option without its value and an unknown option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"icons"}, {"icons", "a", "b"}, {"icons", "a", "--font-library"}, {"icons", "a", "--colour", "x"}}) {
        result = RunCli(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// A map or font path that is no regular file counts as missing, at once:
// a FIFO is not waited on, /dev/zero not read without end.
TEST(IconsCommand, FilesThatAreNoRegularFilesAreNoMap) {
    const icon_testing::FixtureLibrary library;
    library.MakeFolder("Fifo");
    support::MakeFifo(library.folder() + "Fifo/m.json");
    support::MakeFifo(library.folder() + "Fifo/f.ttf");
    library.MakeFolder("Zero");
    std::filesystem::create_symlink("/dev/zero", library.folder() + "Zero/m.json");
    std::filesystem::create_symlink("/dev/zero", library.folder() + "Zero/f.ttf");
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a command
    // that opened one would hang this test instead of failing an expectation.
    for (const char* font : {"Fifo", "Zero"}) {
        const auto result = RunCli({"icons", font, "--font-library", library.folder()});
        ASSERT_EQ(result.status, 0) << result.err;
        const auto lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 94u) << font;  // the fallback entries
        EXPECT_EQ(lines.front(), "a|a");
    }
}

TEST(SvgCommand, PrintsTheInlineSvgOfAnIcon) {
    const support::TempFolder temp;
    const std::string file = temp / "x.glb";
    ASSERT_EQ(RunCli({"new", file}).status, 0);
    const auto result = RunCli({"svg", file, "envelope"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The markup has CRLF line ends, so each expected line below keeps its \r.
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "<svg class=\"$ID$-icon\" viewBox=\"0 0 160 160\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r");
    EXPECT_EQ(lines[1], "   <g transform=\"scale(1)\">\r");
    EXPECT_TRUE(lines[2].starts_with("   <path d=\"M")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("\"/>\r"));
    EXPECT_EQ(lines[3] + lines[4], "   </g>\r</svg>\r");

    // This folder holds the element file but no font package. The svg is still printed with status
    // 0, only its path data is empty.
    const auto other = RunCli({"svg", file, "envelope", "--fontawesome", temp.path()});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_TRUE(other.out.find("   <path d=\"\"/>\r\n") != std::string::npos) << other.out;

    const auto missing = RunCli({"svg", temp / "missing.glb", "envelope"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing.glb"), std::string::npos);
}

}  // namespace
