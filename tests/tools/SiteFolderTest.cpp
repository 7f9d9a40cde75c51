/*
 * Tests the function that walks a folder of HTML pages and returns its structure as XML, with
 * nested folder elements and a page element for each page found. Every test builds a small tree in
 * a temporary folder and compares the XML, or counts its tags where the tree is large. Together
 * they fix the order, the naming of pages, what is skipped and the limits on file size and page
 * count.
 */
#include "tools/glidebar/SiteFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

using support::TempFolder;
using support::WriteFile;

TEST(SiteFolder, PagesAreNamedByTitleOrFileAndFoldersNestInNameOrder) {
    const TempFolder site;
    std::filesystem::create_directories(site / "blog/2026");
    std::filesystem::create_directories(site / "empty/deeper");
    std::filesystem::create_directories(site / ".git");
    // The title tag is found in capitals too, and the page is named Home.
    WriteFile(site / "index.html", "<html><head><TITLE>Home</TITLE></head></html>");
    WriteFile(site / "about.htm", "<p>no title here</p>");
    WriteFile(site / "notes.txt", "<title>not a page</title>");
    WriteFile(site / ".draft.html", "<title>hidden</title>");
    WriteFile(site / ".git/config.html", "<title>hidden too</title>");
    // White space in a title is trimmed and runs of it become one space. Entities are not decoded,
    // so the ampersand of the entity is escaped once more in the XML and comes out doubled.
    WriteFile(site / "blog/post.html", "<title>\n  Fish &amp; \"Chips\"\t<b> </title>");
    WriteFile(site / "blog/2026/new.html", "<title lang=\"en\">New</title>");
    WriteFile(site / "empty/deeper/readme.md", "nothing to link");
    // Files and folders are sorted together by name: about.htm, blog, index.html. Names with a
    // leading dot are skipped, and so is the folder named empty, because there is no page at any
    // depth below it.
    EXPECT_EQ(cli::SiteStructureFromFolder(site.path()),
              "<site><page name=\"about.htm\" url=\"./about.htm\"/>"
              "<folder name=\"blog\"><folder name=\"2026\"><page name=\"New\" url=\"./blog/2026/new.html\"/></folder>"
              "<page name=\"Fish &amp;amp; &quot;Chips&quot; &lt;b&gt;\" url=\"./blog/post.html\"/></folder>"
              "<page name=\"Home\" url=\"./index.html\"/></site>");
    // The same with the folder given with its final slash.
    EXPECT_EQ(cli::SiteStructureFromFolder(site.path() + "/"), cli::SiteStructureFromFolder(site.path()));
}

TEST(SiteFolder, AnEmptyOrMissingFolderGivesAnEmptySite) {
    const TempFolder site;
    EXPECT_EQ(cli::SiteStructureFromFolder(site.path()), "<site></site>");
    EXPECT_EQ(cli::SiteStructureFromFolder(site / "missing"), "<site></site>");
}

TEST(SiteFolder, APageTooLargeToReadIsNamedByItsFileName) {
    const TempFolder site;
    // 5 << 20 is 5242880 spaces. The title stands at the very start, yet the size of the whole
    // file decides, and the file name is used instead.
    WriteFile(site / "huge.html", "<title>Huge</title>" + std::string(size_t(5) << 20, ' '));
    EXPECT_EQ(cli::SiteStructureFromFolder(site.path()), "<site><page name=\"huge.html\" url=\"./huge.html\"/></site>");
}

TEST(SiteFolder, ADeepChainOfFoldersIsWalkedWithoutRecursion) {
    const TempFolder site;
    std::string path = site.path();
    constexpr int kDepth = 200;
    for (int i = 0; i < kDepth; ++i) path += "/d";
    std::filesystem::create_directories(path);
    WriteFile(path + "/leaf.html", "<title>Leaf</title>");
    const std::string xml = cli::SiteStructureFromFolder(site.path());
    size_t folders = 0;
    // A closing tag has a slash after the bracket and does not match, so each folder counts once.
    for (size_t at = xml.find("<folder"); at != std::string::npos; at = xml.find("<folder", at + 1)) ++folders;
    EXPECT_EQ(folders, size_t(kDepth));
    EXPECT_NE(xml.find("<page name=\"Leaf\""), std::string::npos);
}

TEST(SiteFolder, PagesBeyondTheCapAreLeftOut) {
    const TempFolder site;
    // Three pages more than the cap. The files are empty, as only their number matters here.
    for (size_t i = 0; i < cli::kMaxSitePages + 3; ++i) WriteFile(site / ("p" + std::to_string(i) + ".html"), "");
    const std::string xml = cli::SiteStructureFromFolder(site.path());
    size_t pages = 0;
    for (size_t at = xml.find("<page"); at != std::string::npos; at = xml.find("<page", at + 1)) ++pages;
    // Exactly the cap: the surplus is dropped without giving up the pages already found.
    EXPECT_EQ(pages, cli::kMaxSitePages);
}

}  // namespace
