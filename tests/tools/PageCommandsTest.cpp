/*
 * Tests the commands that turn an element file into page text (html, css, breakpoint-css) and the
 * publish command, which writes a whole page with its fonts and linked files. A test first makes
 * an element file, either with the new command or from JSON through import, then runs the command
 * on it in a temporary folder. The publish tests compare the printed list of files with what was
 * written and search index.html for the pieces that must or must not be there. Expected text has
 * CRLF line ends in pages but plain line feeds in the printed lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/TesselExtension.h"
#include "tests/iconfonts/IconFontTesting.h"
#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"

namespace {

using support::FileExists;
using support::ReadFile;
using support::RunCli;
using support::TempFolder;
using support::WriteFile;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An element file made from JSON members, the rest defaults.
std::string ElementFile(const TempFolder& folder, const std::string& name, const std::string& json) {
    // Both name.json and name.glb stay in the folder, so a test that makes two elements in it
    // needs two names.
    WriteFile(folder / (name + ".json"), json);
    const std::string file = folder / (name + ".glb");
    const auto made = RunCli({"import", folder / (name + ".json"), file});
    // ASSERT macros return without a value and so do not compile in a function that returns a
    // string. A failed import is recorded here and the caller goes on with the path.
    EXPECT_EQ(made.status, 0) << made.err;
    return file;
}

TEST(PageCommands, PrintTheOperationsTextExactly) {
    const TempFolder folder;
    const std::string file = folder / "new.glb";
    ASSERT_EQ(RunCli({"new", file}).status, 0);
    // A default element built here gives the expected text, since the new command writes an
    // element with the defaults. The expectations so follow the class when its defaults change.
    CTesselExtension element;

    auto result = RunCli({"html", file});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, platform::ToUtf8(element.GetHtml(nullptr)));
    result = RunCli({"css", file});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, platform::ToUtf8(element.GetCSS()));
    // The key -1 gives the base sizes, as plain rules without a media query. The default element
    // has nothing for 768, so that call prints nothing.
    result = RunCli({"breakpoint-css", file, "-1"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "#$ID$ li a\r\n{\r\n   font-size: 32px;\r\n}\r\n#$ID$ li div\r\n{\r\n   font-size: 16px;\r\n}\r\n"
              "#$ID$ li i\r\n{\r\n   font-size: 32px;\r\n   width: 32px;\r\n}\r\n");
    EXPECT_EQ(RunCli({"breakpoint-css", file, "768"}).out, "");

    const std::string cafe = ElementFile(folder, "cafe", R"({"items":[{"text":"Caf\u00e9 \u2713","icon":"","children":[]}]})");
    EXPECT_EQ(RunCli({"html", cafe}).out,
              "<ul id=\"$ID$\">\r\n<li><a class=\"icon icon1\" href=\"\" title=\"Caf\xc3\xa9 \xe2\x9c\x93\"><span>"
              "<div class=\"label\">Caf\xc3\xa9 \xe2\x9c\x93</div></span></a></li>\r\n</ul>\r\n");
}

TEST(PageCommands, ErrorsAreOneLine) {
    const TempFolder folder;
    const std::string file = folder / "new.glb";
    ASSERT_EQ(RunCli({"new", file}).status, 0);
    // A regular file in the place of a folder, so that plain/out below cannot be created.
    WriteFile(folder / "plain", "x");
    const struct {
        // Status 2 is for arguments that are wrong in themselves, such as a number that does not
        // fit (99999999999), an id with a space or a leading digit, or a size without two positive
        // numbers. Status 1 is for well-formed arguments whose files or folders cannot be used.
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"html", folder / "missing.glb"}, 1},
        {{"css"}, 2},
        {{"breakpoint-css", file, "12px"}, 2},
        {{"breakpoint-css", file, "99999999999"}, 2},
        {{"publish", folder / "missing.glb", "--out", folder / "out"}, 1},
        {{"publish", file, "--out", folder / "plain/out"}, 1},
        {{"publish", file}, 2},
        {{"publish", file, "--out", folder / "out", "--id", "a b"}, 2},
        {{"publish", file, "--out", folder / "out", "--id", "1st"}, 2},
        {{"publish", file, "--out", folder / "out", "--size", "800"}, 2},
        {{"publish", file, "--out", folder / "out", "--size", "0x80"}, 2},
        {{"publish", file, "--out", folder / "out", "--site", folder / "missing.xml"}, 1},
        {{"publish", file, "--out", folder / "out", "--colour", "red"}, 2},
        {{"publish", file, "--out", folder / "out", "--fontawesome", folder.path()}, 1},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_EQ(result.out, "") << c.args.back();
        // Must come before the next check, where size() - 1 would wrap around on an empty string.
        ASSERT_FALSE(result.err.empty()) << c.args.back();
        // The first line feed is also the last character, so there is exactly one line and it is
        // complete.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    // Several cases share this output folder, and a failed publish must not leave a page in it.
    EXPECT_FALSE(FileExists(folder / "out/index.html"));
}

TEST(PageCommands, PublishesTheDefaultElementWithFontAwesome) {
    const TempFolder folder;
    const std::string file = folder / "new.glb";
    ASSERT_EQ(RunCli({"new", file}).status, 0);
    // Neither site nor page exists yet, so publish has to create both levels.
    const std::string out = folder / "site/page";
    const auto result = RunCli({"publish", file, "--out", out, "--id", "Nav_2", "--size", "640x50"});
    ASSERT_EQ(result.status, 0) << result.err;
    // One path per line for each file written, the font before the page.
    EXPECT_EQ(result.out, out + "/fonts/fontawesome-webfont.ttf\n" + out + "/index.html\n");
    EXPECT_EQ(ReadFile(out + "/fonts/fontawesome-webfont.ttf"),
              ReadFile(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf"));

    const std::string page = ReadFile(out + "/index.html");
    // rfind with start position 0 can match only at the beginning, so this is a prefix test that
    // does not search the rest of the page.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n", 0), 0u);
    EXPECT_TRUE(Contains(page, "#Nav_2_box\r\n{\r\n   position: absolute;\r\n   left: 0px;\r\n   top: 0px;\r\n"
                               "   width: 640px; height: 50px;\r\n}\r\n"));
    EXPECT_TRUE(Contains(page, "<div id=\"Nav_2_box\">\r\n<ul id=\"Nav_2\">\r\n<li><a class=\"icon icon1\""));
    EXPECT_TRUE(Contains(page, "#Nav_2 li:nth-child(5) a:focus\r\n"));
    // The html command prints the placeholder, but in a published page the id must have replaced
    // it everywhere, in the markup and in the style rules.
    EXPECT_FALSE(Contains(page, "$ID$"));
    // The package's font rule, pointed at the copy, and only the classes used.
    EXPECT_TRUE(Contains(page, "@font-face {\r\n  font-family: 'FontAwesome';\r\n  font-weight: normal;\r\n"
                               "  font-style: normal;\r\n  src: url('fonts/fontawesome-webfont.ttf') format('truetype');\r\n}\r\n"));
    EXPECT_TRUE(Contains(page, ".fa {\r\n  display: inline-block;\r\n"));
    EXPECT_TRUE(Contains(page, ".fa-envelope:before {\r\n  content: \"\\f0e0\";\r\n}\r\n"));
    // A rule with two selectors is copied whole, with both names.
    EXPECT_TRUE(Contains(page, ".fa-facebook-f:before,\r\n.fa-facebook:before {\r\n  content: \"\\f09a\";\r\n}\r\n"));
    // The element does not use the glass icon, so its rule is left out. Without breakpoints there
    // is no media query, and the font rule names only the .ttf that was copied, so no other font
    // format may be mentioned.
    EXPECT_FALSE(Contains(page, ".fa-glass:before"));
    EXPECT_FALSE(Contains(page, "@media"));
    EXPECT_FALSE(Contains(page, ".woff"));
}

// Every used icon of the element's table gets its glyph, also one that the
// package's style sheet knows by another name only. A rule that lists two
// used names is copied once; a name neither knows gets no rule.
TEST(PageCommands, PublishesEveryFontAwesomeIconOfTheTable) {
    const TempFolder folder;
    const std::string file = ElementFile(folder, "fa", R"({"items":[{"text":"A","icon":"pied-piper-square"},
        {"text":"B","icon":"facebook"},{"text":"C","icon":"facebook-f"},{"text":"D","icon":"no-such-icon"}]})");
    const std::string out = folder / "out";
    const auto result = RunCli({"publish", file, "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string page = ReadFile(out + "/index.html");
    // The markup keeps the name given in the element; only the lookup of the glyph goes by the
    // other name.
    EXPECT_TRUE(Contains(page, "<i class=\"fa fa-pied-piper-square\">"));
    EXPECT_TRUE(Contains(page, ".fa-pied-piper-square:before {\r\n  content: \"\\f1a7\";\r\n}\r\n"));
    // The colon in the search text keeps it from matching the facebook-f selector. Items B and C
    // use both names of one rule, so a second match after the first would mean the rule was copied
    // once per name.
    const size_t facebook = page.find(".fa-facebook:before");
    ASSERT_NE(facebook, std::string::npos);
    EXPECT_EQ(page.find(".fa-facebook:before", facebook + 1), std::string::npos);
    EXPECT_FALSE(Contains(page, ".fa-no-such-icon:before"));
}

TEST(PageCommands, PublishesBreakpointsLibraryFontsAndLinkedFiles) {
    const TempFolder folder;
    WriteFile(folder / "report.pdf", "%PDF");
    // The raw string is closed and reopened around folder.path() to build a file link to
    // report.pdf. A breakpoint value is the label size, a bar and the icon size: "10|20" under 480
    // comes out below as a 13px label and a 20px icon.
    const std::string file = ElementFile(folder, "material", R"({
        "items":[{"text":"A","icon":"home","url":"file://)" + folder.path() + R"(/report.pdf","children":[]},
                 {"text":"B","icon":"menu","children":[]}],
        "iconFontName":"Material Icons", "inlineSvg":0,
        "breakpointData":{"-1":"12|32","480":"10|20","1024":"14|40","768":"|8","x":"9|9"}})");
    const std::string out = folder / "out";
    // The rule sends files with an extension to a subfolder. It is written in capitals here and
    // must still match report.pdf.
    const auto result = RunCli({"publish", file, "--out", out, "--publish-folder", "PDF|docs"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Linked files are listed first, then fonts, then the page.
    EXPECT_EQ(result.out, out + "/docs/report.pdf\n" + out + "/fonts/MaterialIcons-Regular.ttf\n" + out + "/index.html\n");
    EXPECT_EQ(ReadFile(out + "/docs/report.pdf"), "%PDF");
    EXPECT_EQ(ReadFile(out + "/fonts/MaterialIcons-Regular.ttf"),
              ReadFile(GLIDEBAR_FONT_LIBRARY_DIR "Material Icons/MaterialIcons-Regular.ttf"));

    const std::string page = ReadFile(out + "/index.html");
    // The absolute file link is rewritten to the place of the copy, relative to the page.
    EXPECT_TRUE(Contains(page, "href=\"./docs/report.pdf\""));
    EXPECT_TRUE(Contains(page, "@font-face\r\n{\r\n   font-family: \"Material Icons\";\r\n"
                               "   src: url(\"fonts/MaterialIcons-Regular.ttf\") format(\"truetype\");\r\n}\r\n"));
    // Without --id the element gets the id Glidebar1.
    EXPECT_TRUE(Contains(page, "#Glidebar1 .home:before\r\n{\r\n   content: \"\\e88a\";\r\n}\r\n"));
    // An element that uses another icon font must not bring in the default one.
    EXPECT_FALSE(Contains(page, "FontAwesome"));
    // Widest first; a key without a label size or that is no number gives
    // no query.
    const size_t wide = page.find("@media only screen and (max-width: 1024px)\r\n{\r\n#Glidebar1 li a\r\n");
    // The text runs on to the closing style tag, which also proves that no further query follows
    // the narrowest one.
    const size_t narrow = page.find(
        "@media only screen and (max-width: 480px)\r\n{\r\n"
        "#Glidebar1 li a\r\n{\r\n   font-size: 20px;\r\n}\r\n#Glidebar1 li div\r\n{\r\n   font-size: 13px;\r\n}\r\n"
        "#Glidebar1 li i\r\n{\r\n   font-size: 20px;\r\n   width: 20px;\r\n}\r\n}\r\n</style>\r\n");
    ASSERT_NE(wide, std::string::npos);
    ASSERT_NE(narrow, std::string::npos);
    EXPECT_LT(wide, narrow);
    EXPECT_FALSE(Contains(page, "max-width: 768px"));
    // The -1 sizes are the base rules and must not turn into a query.
    EXPECT_FALSE(Contains(page, "max-width: -1px"));
}

// What publish prints are the copies it made: a subfolder written with a
// backslash is a folder path here, and a link whose name climbs out of the
// folder is neither copied nor listed, even where a file of that name exists.
TEST(PageCommands, PublishListsTheLinkedFilesItCopied) {
    const TempFolder folder;
    WriteFile(folder / "a.pdf", "a");
    WriteFile(folder / "secret.pdf", "secret");
    // In the raw string the doubled backslashes are JSON escapes for single ones. What follows the
    // last backslash of B and C is a name that starts with "../". From out0/docs the name
    // ../../secret.pdf would lead back to the secret.pdf written above, so the source of an
    // unwanted copy does exist.
    const std::string file = ElementFile(folder, "links", R"({"inlineSvg": 1, "items": [
        {"text": "A", "url": "file://)" + folder.path() + R"(/a.pdf"},
        {"text": "B", "url": "file://C:\\d\\../../../secret.pdf"},
        {"text": "C", "url": "file://C:\\d\\../../secret.pdf"}]})");
    const struct {
        const char* rule;
        const char* copy;
    } cases[] = {{"pdf|docs", "docs/a.pdf"}, {"pdf|docs\\pdf", "docs/pdf/a.pdf"}};
    // c must be a reference: the subtraction below takes its address to get the index, 0 or 1,
    // which gives each case an output folder of its own.
    for (const auto& c : cases) {
        const std::string out = folder / ("out" + std::to_string(&c - cases));
        const auto result = RunCli({"publish", file, "--out", out, "--publish-folder", c.rule});
        ASSERT_EQ(result.status, 0) << result.err;
        // The whole output is compared, so a line for B or C would fail the test.
        EXPECT_EQ(result.out, out + "/" + c.copy + "\n" + out + "/index.html\n");
        EXPECT_EQ(ReadFile(out + "/" + c.copy), "a");
    }
}

// The page is made all the same, but each linked file that was not copied
// and an icon font without a font file get one warning line each; a copy
// left by an earlier run is not taken for one made now.
TEST(PageCommands, PublishWarnsOfWhatThePageLacks) {
    const TempFolder folder;
    const icon_testing::FixtureLibrary library;
    // The library has a map for the font but no .ttf, which causes the font warning.
    library.Put("Mine", "m.json", R"({"icons":{"e900":{"name":"home"}}})");
    WriteFile(folder / "a.pdf", "a");
    // The \n in the raw string is a JSON escape, so the linked name holds a real line feed. The
    // same missing file is linked from item B and from its child B1, yet only one warning is
    // expected for it.
    const std::string file = ElementFile(folder, "lacks", R"({"iconFontName": "Mine", "inlineSvg": 0, "items": [
        {"text": "A", "url": "file://)" + folder.path() + R"(/a.pdf"},
        {"text": "B", "url": "file://)" + folder.path() + R"(/gone\nnow.pdf",
         "children": [{"text": "B1", "url": "file://)" + folder.path() + R"(/gone\nnow.pdf"}]}]})");
    const std::string out = folder / "out";
    const std::vector<std::string> args{"publish", file, "--out", out, "--font-library", library.folder()};
    const std::string fontWarning =
        "glidebar publish: warning: no .ttf for the icon font \"Mine\" in " + library.folder() + "\n";
    auto result = RunCli(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, out + "/a.pdf\n" + out + "/index.html\n");
    EXPECT_EQ(result.err, "glidebar publish: warning: " + folder.path() +
                              "/gone\\u000anow.pdf: the linked file was not copied\n" + fontWarning);

    // The second run writes to the same folder, where a.pdf from the first run still lies. Its
    // source is now gone, so the file must be warned about and not listed.
    std::filesystem::remove(folder / "a.pdf");
    result = RunCli(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, out + "/index.html\n");
    EXPECT_TRUE(Contains(result.err, "warning: " + folder.path() + "/a.pdf: the linked file was not copied\n"));
    // One line each for a.pdf, the missing file and the font.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 3) << result.err;
    // The page keeps its link although this run copied nothing for it.
    EXPECT_TRUE(Contains(ReadFile(out + "/index.html"), "href=\"./a.pdf\""));
}

// The copy of a linked file whose name is as long as the folder allows.
TEST(PageCommands, PublishCopiesLinkedFilesWithTheLongestNames) {
    const TempFolder folder;
    // 251 + 4 = 255 bytes, the usual limit for one file name on Linux. A copy that first went to a
    // temporary name made by adding to this one would fail.
    const std::string name = std::string(251, 'n') + ".pdf";
    WriteFile(folder / name, "long");
    const std::string file = ElementFile(folder, "long", R"({"inlineSvg": 1, "items": [
        {"text": "A", "url": "file://)" + folder / name + R"("}]})");
    const std::string out = folder / "out";
    const auto result = RunCli({"publish", file, "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, out + "/" + name + "\n" + out + "/index.html\n");
    EXPECT_EQ(ReadFile(out + "/" + name), "long");
}

TEST(PageCommands, PublishesInlineSvgWithoutFonts) {
    const TempFolder folder;
    // The same icon font as in the library test above, but with inlineSvg at 1: the icons are
    // drawn in the markup, so the page needs neither a font file nor a font rule.
    const std::string file =
        ElementFile(folder, "svg", R"({"items":[{"text":"A","icon":"home","children":[]}],"iconFontName":"Material Icons","inlineSvg":1})");
    const std::string out = folder / "out";
    const auto result = RunCli({"publish", file, "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, out + "/index.html\n");
    // Not even an empty fonts folder may be created.
    EXPECT_FALSE(std::filesystem::exists(out + "/fonts"));
    const std::string page = ReadFile(out + "/index.html");
    EXPECT_TRUE(Contains(page, "<span><svg"));
    // The placeholder in the class name of the svg is replaced by the default id as well.
    EXPECT_TRUE(Contains(page, "class=\"Glidebar1-icon\""));
    EXPECT_FALSE(Contains(page, "@font-face"));
}

}  // namespace
