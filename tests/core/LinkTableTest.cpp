#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/TesselExtension.h"
#include "platform/Archive.h"
#include "tests/support/Files.h"
#include "tests/support/MenuBuilders.h"
#include "tests/support/TempFolder.h"

namespace {

using support::Item;

// A (A1 (A1a), A2), B
void UseExampleTree(CTesselExtension& e) {
    e.items.clear();
    e.items.push_back(Item(u"A", u"a", {Item(u"A1", u"a1", {Item(u"A1a", u"a1a")}), Item(u"A2", u"a2")}));
    e.items.push_back(Item(u"B", u"b"));
}

std::vector<CString> AllUrls(CTesselExtension& e) {
    std::vector<CString> urls;
    for (int i = 0, n = e.GetURLCount(); i < n; ++i) urls.push_back(e.GetURL(i));
    return urls;
}

TEST(LinkTable, LinksAreNumberedInPreOrder) {
    CTesselExtension e;
    EXPECT_EQ(e.GetURLCount(), 5);
    EXPECT_EQ(AllUrls(e), std::vector<CString>(5));

    UseExampleTree(e);
    EXPECT_EQ(e.GetURLCount(), 5);
    EXPECT_EQ(AllUrls(e), (std::vector<CString>{u"a", u"a1", u"a1a", u"a2", u"b"}));
    EXPECT_EQ(e.GetURL(5), u"");
    EXPECT_EQ(e.GetURL(-1), u"");
    EXPECT_EQ(e.GetURLCountMenu(e.items[0]), 3);
    EXPECT_EQ(e.GetURLCountMenu(e.items[1]), 0);

    // GetMenuItem walks the subtree below `parent`, counting every entry.
    int counter = -1;
    EXPECT_EQ(e.GetMenuItem(2, counter, nullptr), &e.items[0].children[0].children[0]);
    EXPECT_EQ(counter, 2);
    counter = 0;
    EXPECT_EQ(e.GetMenuItem(3, counter, &e.items[0]), &e.items[0].children[1]);
    counter = 0;
    EXPECT_EQ(e.GetMenuItem(9, counter, &e.items[0]), nullptr);
    EXPECT_EQ(counter, 3);
}

TEST(LinkTable, SetUrlChangesExactlyOneEntry) {
    CTesselExtension e;
    UseExampleTree(e);
    e.SetURL(3, u"x");
    EXPECT_EQ(e.items[0].children[1].url, u"x");
    e.SetURL(5, u"y");
    e.SetURL(-1, u"y");
    e.SetURL(0, nullptr);
    EXPECT_EQ(AllUrls(e), (std::vector<CString>{u"", u"a1", u"a1a", u"x", u"b"}));
}

TEST(LinkTable, LookupsFollowTheCurrentTree) {
    CTesselExtension e;
    EXPECT_EQ(e.GetURL(4), u"");
    // A new top-level list, without asking for the count first.
    UseExampleTree(e);
    EXPECT_EQ(e.GetURL(2), u"a1a");
    // Loading replaces the tree.
    CTesselExtension other;
    other.items[4].url = u"five";
    CArchive out;
    other.Serialize(out);
    CArchive in(out.Bytes());
    e.Serialize(in);
    EXPECT_EQ(e.GetURL(4), u"five");
    // A pass over the links starts at 0 or with the count; either sees a
    // tree reshaped in place.
    e.items[0].children.push_back(Item(u"c", u"child"));
    EXPECT_EQ(e.GetURL(0), u"");
    EXPECT_EQ(e.GetURL(1), u"child");
    e.items[0].children.clear();
    EXPECT_EQ(e.GetURL(1), u"");
    EXPECT_EQ(e.GetURL(4), u"five");
    // An item appended in place before the entry a pass is on, off its
    // path, is seen from the count on.
    UseExampleTree(e);
    e.items[0].children.reserve(3);
    EXPECT_EQ(e.GetURL(4), u"b");
    e.items[0].children.emplace_back();
    EXPECT_EQ(e.GetURLCount(), 6);
    EXPECT_EQ(e.GetURL(4), u"");
}

// Loading frees the tree the index points into, and the loaded top-level
// list may well get the freed list's memory and size back: a pass that does
// not start at 0 or with the count must still see the loaded tree.
TEST(LinkTable, LoadingReplacesTheIndexedTree) {
    const auto stream = [](std::vector<CMenuItem> items) {
        CTesselExtension source;
        source.items = std::move(items);
        CArchive out;
        source.Serialize(out);
        return out.Bytes();
    };
    const std::string loaded = stream({Item(u"new", u"n0", {Item(u"a", u"n1", {Item(u"aa", u"n2")}), Item(u"b", u"n3")})});
    for (const size_t top : {1, 5}) {
        CTesselExtension e;
        e.items = std::vector<CMenuItem>(top, Item(u"old", u"o0", {Item(u"old child", u"o1")}));
        EXPECT_EQ(e.GetURL(1), u"o1");
        CArchive in(loaded);
        e.Serialize(in);
        EXPECT_EQ(e.GetURL(1), u"n1") << top;
        EXPECT_EQ(e.GetURL(3), u"n3") << top;
        EXPECT_EQ(e.GetURL(4), u"") << top;
    }
}

// Each change below reshapes a list on the way to the entry that the first
// lookup found, between that lookup and the next GetURL or SetURL. Before,
// the lists swapped out or refilled left the next lookup reading or writing
// freed memory, and the others gave links of the old tree.
TEST(LinkTable, LookupsAfterTheTreeChangedInPlace) {
    const struct {
        const char* change;
        int before;
        // `kept` is a list made before the first lookup that outlives the next.
        std::function<void(std::vector<CMenuItem>& items, std::vector<CMenuItem>& kept)> reshape;
        int index;
        std::vector<CString> live;  // the links afterwards
    } cases[] = {
        {"a child list grown in front", 3,
         [](auto& items, auto&) { items[0].children.insert(items[0].children.begin(), Item(u"X", u"x")); }, 4,
         {u"a", u"x", u"a1", u"a1a", u"a2", u"b"}},
        // Nothing is destroyed, copied or assigned: only the list's size shows it.
        {"an item appended in the list's storage", 3, [](auto& items, auto&) { items[0].children.emplace_back(); }, 4,
         {u"a", u"a1", u"a1a", u"a2", u"", u"b"}},
        // The item whose children the first lookup went into is freed.
        {"a child list swapped out and freed", 2,
         [](auto& items, auto&) { std::vector<CMenuItem>{Item(u"S", u"s")}.swap(items[0].children); }, 2,
         {u"a", u"s", u"b"}},
        // Nothing is destroyed either, and the entry found lives on in `kept`:
        // only the storage of the list above it shows the change.
        {"a child list exchanged for one of its size", 2, [](auto& items, auto& kept) { items[0].children.swap(kept); },
         3, {u"a", u"s", u"t", u"b"}},
        {"a child list cleared", 1, [](auto& items, auto&) { items[0].children.clear(); }, 1, {u"a", u"b"}},
        {"the top-level list refilled in its own storage", 1,
         [](auto& items, auto&) {
             const CMenuItem* storage = items.data();
             items.clear();
             items.push_back(Item(u"N", u"n", {Item(u"N1", u"n1", {Item(u"N1a", u"n1a")}), Item(u"N2", u"n2")}));
             items.push_back(Item(u"M", u"m"));
             EXPECT_EQ(items.data(), storage);
         },
         1, {u"n", u"n1", u"n1a", u"n2", u"m"}},
    };
    for (const auto& c : cases)
        for (const bool set : {false, true}) {
            SCOPED_TRACE(std::string(c.change) + (set ? ", then SetURL" : ", then GetURL"));
            CTesselExtension e;
            UseExampleTree(e);
            e.items[0].children.reserve(4);  // so that growing keeps its storage
            std::vector<CMenuItem> kept{Item(u"S", u"s"), Item(u"T", u"t")};
            e.GetURL(c.before);
            c.reshape(e.items, kept);
            std::vector<CString> expected = c.live;
            if (set) {
                e.SetURL(c.index, u"set");
                expected[size_t(c.index)] = u"set";
            } else {
                EXPECT_EQ(e.GetURL(c.index), c.live[size_t(c.index)]);
            }
            EXPECT_EQ(AllUrls(e), expected);
        }
}

// The properties sheet may take the list out, edit it and give it back with
// its storage and size: an item added in place leaves nothing else to see.
TEST(LinkTable, ReplacedItemsAreLookedUpFromTheFirstEntry) {
    CTesselExtension e;
    UseExampleTree(e);
    e.items[0].children.reserve(3);
    const CMenuItem* storage = e.items.data();
    EXPECT_EQ(e.GetURL(4), u"b");
    std::vector<CMenuItem> edited = std::move(e.items);
    edited[0].children.emplace_back().url = u"new";
    e.ReplaceItems(std::move(edited));
    ASSERT_EQ(e.items.data(), storage);
    EXPECT_EQ(e.GetURL(4), u"new");
    e.SetURL(5, u"x");
    EXPECT_EQ(e.items[1].url, u"x");
}

TEST(LinkTable, MillionDeepTreeAnswers) {
    constexpr int kDepth = 1'000'000;
    CTesselExtension e;
    e.items.resize(2);
    e.items[1].url = u"after";
    CMenuItem* node = &e.items[0];
    for (int level = 1; level < kDepth; ++level) node = &node->children.emplace_back();
    node->url = u"deepest";
    EXPECT_EQ(e.GetURL(kDepth - 1), u"deepest");
    e.SetURL(kDepth - 1, u"set");
    EXPECT_EQ(node->url, u"set");
    // From the bottom to the next top-level entry in one step.
    EXPECT_EQ(e.GetURL(kDepth), u"after");
    EXPECT_EQ(e.GetURL(kDepth + 1), u"");
    EXPECT_EQ(e.GetURLCount(), kDepth + 1);
}

TEST(LinkTable, PublishSubFolderLastMatchWinsAndTheListIsLowerCased) {
    CTesselExtension e;
    e.SetPublishFolders({u"PDF|Files", u"pdf|docs", u"TXT|Text|extra"});
    EXPECT_EQ(e.GetPublishSubFolder(u"C:\\x\\report.PDF"), u"docs");
    EXPECT_EQ(e.publishFolders, (CStringArray{u"pdf|files", u"pdf|docs", u"txt|text|extra"}));
    EXPECT_EQ(e.GetPublishSubFolder(u"/home/ann/notes.txt"), u"text");
    EXPECT_EQ(e.GetPublishSubFolder(u"C:\\x.y\\README"), u"");
    EXPECT_EQ(e.GetPublishSubFolder(u"a.doc"), u"");
}

// Subfolders are plain names joined by either separator, one trailing
// separator allowed; anything that could leave the folder is not used.
TEST(LinkTable, PublishSubFoldersOfPlainNames) {
    const struct {
        const char16_t* sub;
        const char16_t* used;
    } cases[] = {
        {u"files/pdf", u"files/pdf"}, {u"files/", u"files"},     {u"files\\", u"files"},
        {u"docs\\pdf\\", u"docs\\pdf"}, {u"/", u""},             {u"..", u""},
        {u"../up", u""},             {u"a\\..\\..", u""},        {u"/etc", u""},
        {u"a//b", u""},              {u"files//", u""},         {u".", u""},
        {u"../", u""},
    };
    for (const auto& c : cases) {
        CTesselExtension e;
        e.SetPublishFolders({u"pdf|" + CString(c.sub)});
        EXPECT_EQ(e.GetPublishSubFolder(u"x.pdf"), c.used) << platform::ToUtf8(c.sub);
    }
}

TEST(LinkTable, RealUrlOfLinkedFiles) {
    const struct {
        const char16_t* url;
        const char16_t* real;
    } cases[] = {
        {u"file://C:\\docs\\a.pdf", u"./files/a.pdf"},
        {u"file://C:\\docs\\a.txt", u"./a.txt"},
        {u"file:///home/ann/docs/a.pdf", u"./files/a.pdf"},
        {u"file:///home/ann/docs/a.txt", u"./a.txt"},
        {u"file://server/x.pdf", u"file://server/x.pdf"},
        {u"file://a.pdf", u"file://a.pdf"},
        {u"x\\y file://a.pdf", u"x\\y file://a.pdf"},
        {u"http://example.com/a.pdf", u"http://example.com/a.pdf"},
        {u"", u""},
    };
    CTesselExtension e;
    e.SetPublishFolders({u"pdf|files"});
    for (const auto& c : cases) EXPECT_EQ(e.GetRealURL(c.url), c.real) << platform::ToUtf8(c.url);
}

class CopyFilesTest : public ::testing::Test {
protected:
    CopyFilesTest() {
        std::filesystem::create_directories(folder / "src");
        std::filesystem::create_directories(folder / "out");
        for (const char* name : {"a.pdf", "b.txt", "c.PDF"}) support::WriteFile(folder / ("src/" + std::string(name)), name);
    }
    CString Source(const std::string& name) const { return platform::FromUtf8("file://" + (folder / ("src/" + name))); }
    CString Destination() const { return platform::FromUtf8(folder / "out/"); }
    std::vector<std::string> Entries(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / sub))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    support::TempFolder folder;
};

TEST_F(CopyFilesTest, CopiesFromEveryLevelIntoTheSubfolders) {
    CTesselExtension e;
    e.SetPublishFolders({u"pdf|files"});
    e.items[0].children.push_back(Item(u"A1", u"", {Item(u"A1a", Source("a.pdf"))}));
    e.items[1].url = Source("b.txt");
    e.items[2].url = u"file://C:\\docs\\missing.pdf";  // not on this machine
    e.items[3].url = u"http://example.com/c.PDF";
    e.items[4].url = Source("c.PDF");
    EXPECT_EQ(e.CopyFiles(Destination().c_str(), nullptr), 1);
    EXPECT_EQ(support::ReadFile(folder / "out/files/a.pdf"), "a.pdf");
    EXPECT_EQ(support::ReadFile(folder / "out/files/c.PDF"), "c.PDF");
    EXPECT_EQ(support::ReadFile(folder / "out/b.txt"), "b.txt");
    EXPECT_EQ(Entries("out"), (std::vector<std::string>{"b.txt", "files"}));
    EXPECT_EQ(Entries("out/files"), (std::vector<std::string>{"a.pdf", "c.PDF"}));
}

// Every folder on the way to the copy is created: the destination itself,
// the folders above it and the subfolder's own levels.
TEST_F(CopyFilesTest, CreatesTheWholeFolderPath) {
    CTesselExtension e;
    e.SetPublishFolders({u"pdf|docs\\pdf", u"txt|text/plain"});
    e.items[0].url = Source("a.pdf");
    e.items[1].url = Source("b.txt");
    e.items[2].url = Source("missing.pdf");  // its folder is made all the same
    e.CopyFiles(platform::FromUtf8(folder / "out/new/site/").c_str(), nullptr);
    EXPECT_EQ(support::ReadFile(folder / "out/new/site/docs/pdf/a.pdf"), "a.pdf");
    EXPECT_EQ(support::ReadFile(folder / "out/new/site/text/plain/b.txt"), "b.txt");
    EXPECT_EQ(Entries("out/new/site"), (std::vector<std::string>{"docs", "text"}));
    EXPECT_EQ(Entries("out/new/site/docs/pdf"), (std::vector<std::string>{"a.pdf"}));
    e.items[3].url = Source("c.PDF");
    e.CopyFiles(platform::FromUtf8(folder / "out/new/other/").c_str(), nullptr);
    EXPECT_EQ(Entries("out/new/other/docs/pdf"), (std::vector<std::string>{"a.pdf", "c.PDF"}));
}

// The published link names the copy whichever separator ends the subfolder.
TEST_F(CopyFilesTest, TrailingSeparatorKeepsTheLinkOnTheCopy) {
    for (const CStringView rule : {u"pdf|files/", u"pdf|files\\"}) {
        SCOPED_TRACE(platform::ToUtf8(rule));
        std::filesystem::remove_all(folder / "out");
        CTesselExtension e;
        e.SetPublishFolders({CString(rule)});
        e.items[0].url = Source("a.pdf");
        e.CopyFiles(Destination().c_str(), nullptr);
        EXPECT_EQ(e.GetRealURL(e.items[0].url), u"./files/a.pdf");
        EXPECT_EQ(Entries("out"), (std::vector<std::string>{"files"}));
        EXPECT_EQ(Entries("out/files"), (std::vector<std::string>{"a.pdf"}));
    }
}

TEST_F(CopyFilesTest, CopiesNeverLeaveTheDestination) {
    support::WriteFile(folder / "src/..x.txt", "dots");
    CTesselExtension e;
    e.SetPublishFolders({u"pdf|../escaped", u"txt|sub\\..\\..\\escaped"});
    e.items[0].url = Source("a.pdf");
    e.items[1].url = Source("b.txt");
    e.items[2].url = Source("..");                          // a folder name, not a file
    e.items[3].url = Source("..x.txt");                     // a plain name, kept
    e.items[4].url = u"file://src/../../escaped.txt";       // a name with separators
    e.CopyFiles(Destination().c_str(), nullptr);
    EXPECT_EQ(Entries("."), (std::vector<std::string>{"out", "src"}));
    EXPECT_EQ(Entries("out"), (std::vector<std::string>{"..x.txt", "a.pdf", "b.txt"}));
}

// The host interface reports no failure, but a host of this module can
// learn which linked files were not copied, whatever the reason: a missing
// source, a name that is no plain file name, a target it cannot write.
TEST_F(CopyFilesTest, TellsWhichLinkedFilesWereNotCopied) {
    std::filesystem::create_directories(folder / "out/b.txt");  // in the way of the copy
    CTesselExtension e;
    e.items[0].url = Source("a.pdf");
    e.items[1].url = Source("missing.pdf");
    e.items[2].url = Source("..");
    e.items[3].children.push_back(Item(u"D1", Source("b.txt")));
    e.items[4].url = u"http://example.com/x.pdf";
    std::vector<CString> notCopied;
    e.onFileNotCopied = [&notCopied](const CString& source) { notCopied.push_back(u"file://" + source); };
    EXPECT_EQ(e.CopyFiles(Destination().c_str(), nullptr), 1);
    EXPECT_EQ(notCopied, (std::vector<CString>{Source("missing.pdf"), Source(".."), Source("b.txt")}));
    EXPECT_EQ(Entries("out"), (std::vector<std::string>{"a.pdf", "b.txt"}));
    EXPECT_TRUE(Entries("out/b.txt").empty());
}

TEST(LinkTable, FontsAndResourcesToPublish) {
    const struct {
        const char16_t* iconFont;
        int inlineSvg;
        bool resource;
    } cases[] = {
        {u"Font Awesome", 0, true}, {u"FontAwesome", 0, true}, {u"font awesome", 0, false},
        {u"Material Icons", 0, false}, {u"FontAwesome", 1, false},
    };
    for (const auto& c : cases) {
        CTesselExtension e;
        e.iconFontName = c.iconFont;
        e.inlineSvg = c.inlineSvg;
        CStringArray resources{u"other.ttf"};
        e.IncludeResource(resources);
        e.IncludeResource(resources);
        const CStringArray expected =
            c.resource ? CStringArray{u"other.ttf", u"fontawesome-webfont.ttf"} : CStringArray{u"other.ttf"};
        EXPECT_EQ(resources, expected) << platform::ToUtf8(c.iconFont);
        EXPECT_EQ(e.GetFontLibrary(), c.inlineSvg != 0 ? CString() : CString(c.iconFont));
    }
    CTesselExtension e;
    CStringArray fonts{u"arial"};
    e.IncludeFonts(fonts);
    e.IncludeFonts(fonts);
    EXPECT_EQ(fonts, (CStringArray{u"arial", u"Arial"}));

    e.SetFontLibraryFolder(u"/lib/", u"/fa/");
    EXPECT_EQ(e.iconFontLibraryFolder, u"/lib/");
    EXPECT_EQ(e.fontAwesomeFolder, u"/fa/");
    e.SetFontLibraryFolder(nullptr, nullptr);
    EXPECT_TRUE(e.iconFontLibraryFolder.empty() && e.fontAwesomeFolder.empty());
}

}  // namespace
