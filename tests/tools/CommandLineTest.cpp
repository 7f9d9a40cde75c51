/*
 * Runs the command-line host as a separate process and checks its exit status and the exact text
 * on both streams. Two tests are driven by tables, one of wrong argument lists and one of each
 * command's usage; the third builds small elements with `import` and feeds them to the commands
 * that render them. Status 2 marks a mistake in the arguments, and status 1 a failure while doing
 * the work.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"

namespace {

using support::RunCli;
using support::TempFolder;
using support::WriteFile;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every mistake is found before a file is touched, so none of these needs
// the element file to exist.
TEST(CommandLine, MistakesGetOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "glidebar: expects a command (see glidebar --help)"},
        {{"nope"}, "glidebar: unknown command 'nope' (see glidebar --help)"},
        {{"about", "x"}, "glidebar about: takes no arguments, not 1"},
        {{"new"}, "glidebar new: takes 1 argument (FILE), not 0"},
        {{"import", "x.json"}, "glidebar import: takes 2 arguments (JSON FILE), not 1"},
        {{"svg", "f", "envelope", "more"}, "glidebar svg: takes 2 arguments (FILE ICON), not 3"},
        {{"html", "f", "--colour", "red"}, "glidebar html: unknown option '--colour'"},
        {{"links", "f", "--font-library", "lib"}, "glidebar links: unknown option '--font-library'"},
        {{"icons", "Iconic", "--font-library"}, "glidebar icons: --font-library needs DIR"},
        {{"css", "f", "--fontawesome", ""}, "glidebar css: --fontawesome needs DIR"},
        {{"breakpoint-css", "f", "12px"},
         "glidebar breakpoint-css: KEY must be a whole number from -2147483648 to 2147483647, not '12px'"},
        {{"breakpoint-css", "f", "2147483648"},
         "glidebar breakpoint-css: KEY must be a whole number from -2147483648 to 2147483647, not '2147483648'"},
        {{"preview", "f"}, "glidebar preview: expects --out PNG"},
        {{"publish", "f"}, "glidebar publish: expects --out DIR"},
        {{"publish", "f", "--out", "a", "--out", "b"}, "glidebar publish: --out is given more than once"},
        {{"publish", "f", "--out", "o", "--id", "1st"},
         "glidebar publish: --id must be a letter followed by letters, digits, '-' or '_', not '1st'"},
        {{"preview", "f", "--out", "o.png", "--dpi", "96dpi"},
         "glidebar preview: --dpi must be a whole number from 1 to 10000, not '96dpi'"},
        // One set of limits for both commands that take a size.
        {{"preview", "f", "--out", "o.png", "--size", "8193x10"},
         "glidebar preview: --size must be WIDTHxHEIGHT, each 1 to 8192, not '8193x10'"},
        {{"publish", "f", "--out", "o", "--size", "8193x10"},
         "glidebar publish: --size must be WIDTHxHEIGHT, each 1 to 8192, not '8193x10'"},
        {{"publish", "f", "--out", "o", "--size", "800"},
         "glidebar publish: --size must be WIDTHxHEIGHT, each 1 to 8192, not '800'"},
        {{"publish", "f", "--out", "o", "--size", "10x0"},
         "glidebar publish: --size must be WIDTHxHEIGHT, each 1 to 8192, not '10x0'"},
        // A value the user typed cannot break the line.
        {{"preview", "f", "--out", "o.png", "--size", "1\n2"},
         "glidebar preview: --size must be WIDTHxHEIGHT, each 1 to 8192, not '1\\u000a2'"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        // The message is streamed to tell which row failed.
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        // The whole stream is compared, so a second line or a missing final newline fails as well.
        EXPECT_EQ(result.err, std::string(c.message) + "\n");
    }
}

TEST(CommandLine, HelpOfEachCommand) {
    // `usage` is the text after the program's name, and `fontFolders` says whether the command
    // takes both font folder options. A new command needs a row here: the thirteen rows and three
    // fixed lines must add up to the sixteen newlines of the list.
    const struct {
        const char* name;
        const char* usage;
        bool fontFolders;
    } commands[] = {
        {"about", "about", false},
        {"breakpoint-css", "breakpoint-css FILE KEY", false},
        {"css", "css FILE [OPTIONS]", true},
        {"edit", "edit FILE [OPTIONS]", true},
        {"export", "export FILE", false},
        {"html", "html FILE [OPTIONS]", true},
        {"icons", "icons FONT [OPTIONS]", true},
        {"import", "import JSON FILE", false},
        {"links", "links FILE", false},
        {"new", "new FILE", false},
        {"preview", "preview FILE --out PNG [OPTIONS]", true},
        {"publish", "publish FILE --out DIR [OPTIONS]", true},
        {"svg", "svg FILE ICON [OPTIONS]", true},
    };
    const auto list = RunCli({"--help"});
    // The loop reads this output for each row, so there is no point in going on without it.
    ASSERT_EQ(list.status, 0);
    for (const auto& c : commands) {
        // The newline and two spaces tie the match to the start of a row, and the two spaces after
        // it to the end of the usage column. `css FILE` alone would therefore not pass for `css
        // FILE [OPTIONS]`.
        EXPECT_TRUE(Contains(list.out, std::string("\n  ") + c.usage + "  ")) << c.usage << "\n" << list.out;
        const auto help = RunCli({c.name, "--help"});
        EXPECT_EQ(help.status, 0) << c.name;
        EXPECT_EQ(help.err, "") << c.name;
        // Searching backwards from position 0 can match only there, so this tests how the text
        // begins. The newline makes sure that nothing follows the usage on its line.
        EXPECT_EQ(help.out.rfind(std::string("usage: glidebar ") + c.usage + "\n", 0), 0u) << help.out;
        EXPECT_TRUE(Contains(help.out, "\n  --help ")) << help.out;
        // Compared with the flag instead of just expected, so a command that does not take the
        // font folders must not list them either.
        EXPECT_EQ(Contains(help.out, "\n  --font-library DIR "), c.fontFolders) << help.out;
        EXPECT_EQ(Contains(help.out, "\n  --fontawesome DIR "), c.fontFolders) << help.out;
    }
    // Every listed command is in the table above: the title, a row each, the
    // closing hint and where the guide is.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), long(std::size(commands)) + 3) << list.out;

    // Help wins over mistakes beside it, and shows what is taken when an
    // option is left out.
    const auto publish = RunCli({"publish", "--colour", "--help", "a", "b"});
    // `--help` stands between an unknown option and one operand too many, and the required `--out`
    // is absent, yet the run succeeds.
    EXPECT_EQ(publish.status, 0);
    EXPECT_TRUE(Contains(publish.out, "(default 800x80)")) << publish.out;
    EXPECT_TRUE(Contains(publish.out, "\n  --publish-folder EXT|SUB ")) << publish.out;
}

// Commands that write or draw the element use the folders the options name,
// not only the ones the build laid out.
TEST(CommandLine, FontFoldersReachEveryCommandThatWritesOrDrawsTheElement) {
    const TempFolder folder;
    const icon_testing::FixtureLibrary library;
    // The library gives the code e900 the name `home`, which is the icon the element below asks
    // for. Seeing e900 in the output therefore shows that this library was read.
    library.Put("Mine", "m.json", R"({"icons":{"e900":{"name":"home"}}})");
    WriteFile(folder / "mine.json", R"({"iconFontName":"Mine","inlineSvg":0,
        "items":[{"text":"A","icon":"home"}]})");
    const std::string mine = folder / "mine.glb";
    // The later runs all read the imported file, so a failed import ends the test here.
    ASSERT_EQ(RunCli({"import", folder / "mine.json", mine}).status, 0);

    // The two runs differ only in `--font-library`, so the option alone accounts for e900 being in
    // one output and not in the other.
    const auto byDefault = RunCli({"css", mine});
    const auto fromLibrary = RunCli({"css", mine, "--font-library", library.folder()});
    ASSERT_EQ(fromLibrary.status, 0) << fromLibrary.err;
    // The match covers the exact bytes, with `$ID$` still unreplaced and CRLF at the ends of
    // lines.
    EXPECT_TRUE(Contains(fromLibrary.out, "#$ID$ .home:before\r\n{\r\n   content: \"\\e900\";\r\n}\r\n"))
        << fromLibrary.out;
    EXPECT_FALSE(Contains(byDefault.out, "e900")) << byDefault.out;

    // The default element's inline SVG takes its outline from Font Awesome.
    WriteFile(folder / "svg.json", R"({"inlineSvg":1})");
    const std::string svg = folder / "svg.glb";
    ASSERT_EQ(RunCli({"import", folder / "svg.json", svg}).status, 0);
    // Without the option the outline is found, so the empty path expected next can only come from
    // the folder named there.
    EXPECT_FALSE(Contains(RunCli({"html", svg}).out, "<path d=\"\"/>"));
    // The temporary folder holds just the JSON and element files of this test, no font. `html`
    // still succeeds then and writes a path without an outline.
    const auto html = RunCli({"html", svg, "--fontawesome", folder.path()});
    ASSERT_EQ(html.status, 0) << html.err;
    EXPECT_TRUE(Contains(html.out, "<path d=\"\"/>")) << html.out;

    // Drawing, unlike `html`, fails when the font cannot be loaded. The message names the file
    // inside the folder that was given, which shows that the option reached this command too.
    const auto preview = RunCli({"preview", svg, "--out", folder / "x.png", "--fontawesome", folder.path()});
    EXPECT_EQ(preview.status, 1);
    EXPECT_EQ(preview.err, "glidebar preview: " + folder.path() + "/fontawesome-webfont.ttf: cannot load the font\n");
    // The failed run must not leave a picture behind.
    EXPECT_FALSE(support::FileExists(folder / "x.png"));
}

}  // namespace
