/*
 * Runs the command-line host through RunCli in temporary folders and checks what its commands
 * write, print and return. Many tests compare bytes: Store serializes an element in memory, and
 * the file a command wrote must equal the stream of an element set up by hand. ExportThenImport
 * carries a stream through the JSON form and back, so equal bytes mean that nothing was lost on
 * the way. DistinctValues fills an element's listed fields in one walk and checks them in another,
 * which works only while both walks visit the fields in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/Fields.h"
#include "core/TesselExtension.h"
#include "platform/Archive.h"
#include "platform/String.h"
#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"

namespace {

using support::FileExists;
using support::ReadFile;
using support::RunCli;
using support::WriteFile;

// An archive made without bytes collects what Serialize writes; the tests that load construct
// theirs from a string, and the same call then reads.
std::string Store(CTesselExtension& element) {
    CArchive ar;
    element.Serialize(ar);
    return ar.Bytes();
}

// An element with nested items, every kind of colour and non-ASCII text.
std::string CustomStream() {
    // Fields not set here keep the defaults of a new element, and the export and links tests count
    // on that: the first item's "Email" and "envelope", the "-1" breakpoint entry and five
    // top-level items.
    CTesselExtension e;
    e.elementId = -7;
    e.items[0].url = u"file:///home/ann/a.pdf";
    e.items[0].children.resize(2);
    e.items[0].children[0].text = u"Caf\u00e9 \u20ac \"quoted\"\t\\";
    // The top byte is not zero, so "#RRGGBB" cannot hold this colour and export writes it as the
    // number 16909060.
    e.items[0].children[0].color = 0x01020304;
    e.items[0].children[1].children.resize(1);
    // Outside the 16-bit range: a surrogate pair in the element's text, four bytes in UTF-8.
    e.items[0].children[1].children[0].url = u"http://x/\U0001F600";
    e.items[1].color = AutomaticColor;
    // A COLORREF keeps red in its lowest byte, so this is pure red and is exported as "#FF0000".
    e.textColor = 0x0000FF;
    e.shadowColor = AutomaticColor;
    e.breakpointData[u"768"] = u"10|20";
    e.iconFontName = u"Material Icons";
    e.inlineSvg = 1;
    return Store(e);
}

// Exports the stream, imports the JSON again and returns the new stream;
// leaves y.glb in the folder.
std::string ExportThenImport(const support::TempFolder& folder, const std::string& stream) {
    WriteFile(folder / "x.glb", stream);
    const auto exported = RunCli({"export", folder / "x.glb"});
    // EXPECT, since ASSERT works only in functions that return void; after a failure the caller
    // still gets bytes to compare.
    EXPECT_EQ(exported.status, 0) << exported.err;
    WriteFile(folder / "x.json", exported.out);
    const auto imported = RunCli({"import", folder / "x.json", folder / "y.glb"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    return ReadFile(folder / "y.glb");
}

TEST(StreamCommands, NewWritesTheStreamOfANewElement) {
    const support::TempFolder folder;
    const auto result = RunCli({"new", folder / "x.glb"});
    EXPECT_EQ(result.status, 0) << result.err;
    CTesselExtension fresh;
    const std::string bytes = ReadFile(folder / "x.glb");
    // Pins the size of the format itself. The comparison below uses the same Serialize on both
    // sides, so a changed layout would alter both alike and pass.
    EXPECT_EQ(bytes.size(), 428u);
    EXPECT_EQ(bytes, Store(fresh));
}

TEST(StreamCommands, ExportWritesTheJsonForm) {
    const support::TempFolder folder;
    WriteFile(folder / "x.glb", CustomStream());
    const auto result = RunCli({"export", folder / "x.glb"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    std::vector<std::string> names;
    for (const auto& [name, value] : json.items()) names.push_back(name);
    // Makes the check one of the set of names, not of their order. A setting added to the JSON
    // form must be added to this list too.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "backgroundColor", "borderColor", "borderWidth", "breakpointData", "duration", "easing",
                         "elementId", "fontName", "fontSize", "fontStyle", "iconFontName", "iconSize", "inlineSvg",
                         "items", "shadowAlpha", "shadowBlur", "shadowColor", "shadowHoverColor", "shadowOffsetX",
                         "shadowOffsetY", "spacing", "textColor", "textHoverColor"}));
    EXPECT_EQ(json["elementId"], -7);
    EXPECT_EQ(json["textColor"], "#FF0000");
    EXPECT_EQ(json["shadowColor"], "automatic");
    // "-1" is the entry a new element starts with; CustomStream only added "768".
    EXPECT_EQ(json["breakpointData"], (nlohmann::json{{"-1", "12|32"}, {"768", "10|20"}}));
    EXPECT_EQ(json["inlineSvg"], 1);
    const auto& first = json["items"][0];
    EXPECT_EQ(first, (nlohmann::json::parse(R"({"text": "Email", "url": "file:///home/ann/a.pdf", "target": "",
        "icon": "envelope", "textCopy": "", "color": "#C0C0C0", "children": [
        {"text": "Caf\u00e9 \u20ac \"quoted\"\t\\", "url": "", "target": "", "icon": "", "textCopy": "",
         "color": 16909060, "children": []},
        {"text": "", "url": "", "target": "", "icon": "", "textCopy": "", "color": "automatic", "children": [
          {"text": "", "url": "http://x/\ud83d\ude00", "target": "", "icon": "", "textCopy": "",
           "color": "automatic", "children": []}]}]})")));
    EXPECT_EQ(json["items"][1]["color"], "automatic");
}

TEST(StreamCommands, ExportThenImportReproducesTheStream) {
    const support::TempFolder folder;
    const std::string stream = CustomStream();
    // Import starts from a new element, so a changed field that export dropped would come back
    // with its default and the bytes would differ.
    EXPECT_EQ(ExportThenImport(folder, stream), stream);
}

// Gives every listed field a value of its own, unlike any default and any
// other field's; or, with `fill` false, expects those values, which a walk
// in the same order generates again. A field listed twice fails the check.
struct DistinctValues {
    bool fill;
    // Moves on with each number, colour and text. A checking walk must start from 1 again, so
    // every walk gets a DistinctValues of its own.
    int next = 1;

    // T is deduced from the member and the value alike, so callers must pass exactly the member's
    // type. A field listed first and third would be filled with 1001 and then 1003; the checking
    // walk expects 1001 at its first visit and fails there.
    template <class T>
    void Take(auto field, T& member, const T& value) {
        if (fill)
            member = value;
        else
            EXPECT_EQ(member, value) << field.name;
    }
    void operator()(IntegerField field, int32_t& value) { Take(field, value, 1000 + next++); }
    // The top byte stays zero, so these colours travel through JSON as "#RRGGBB": 0xA00003 becomes
    // "#0300A0".
    void operator()(ColourField field, COLORREF& value) { Take(field, value, COLORREF(0xA00000 + next++)); }
    void operator()(TextField field, CString& value) {
        // The number keeps apart the same field of different items, whose names are equal.
        Take(field, value, platform::FromUtf8(field.name + std::to_string(next++)));
    }
    void operator()(BreakpointsField field, CMapStringToString& map) {
        // Fixed values that leave the counter alone. The "-1" entry has to be there and differ
        // from the size fields: import would file those sizes under it if it were absent.
        Take(field, map, CMapStringToString{{u"-1", u"17|41"}, {u"768", u"9|19"}});
    }
    void operator()(MenuField field, std::vector<CMenuItem>& items) {
        // Two items, the second with a child, so that the item fields are tried at the top level
        // and below it. When checking, nothing is resized and the assertions stop the walk before
        // it indexes a list of the wrong length.
        if (fill) {
            items.resize(2);
            items[1].children.resize(1);
        }
        ASSERT_EQ(items.size(), 2u) << field.name;
        ASSERT_EQ(items[1].children.size(), 1u) << field.name;
        for (CMenuItem* item : {&items[0], &items[1], &items[1].children[0]}) ForEachItemField(*this, *item);
    }
};

TEST(StreamCommands, EveryListedFieldSurvivesTheStreamTheJsonFormAndCopying) {
    CTesselExtension filled;
    ForEachSetting(DistinctValues{true}, filled);
    const std::string stream = Store(filled);

    CTesselExtension loaded;
    CArchive in(stream);
    loaded.Serialize(in);
    // Checks the stream alone first, so that a fault in Serialize shows apart from one in the JSON
    // form.
    ForEachSetting(DistinctValues{false}, loaded);

    const support::TempFolder folder;
    const std::string imported = ExportThenImport(folder, stream);
    EXPECT_EQ(imported, stream);
    CTesselExtension reloaded;
    CArchive again(imported);
    reloaded.Serialize(again);
    // Looks redundant after the byte comparison, but when that fails, this walk names the fields
    // that differ.
    ForEachSetting(DistinctValues{false}, reloaded);

    CTesselExtension copied;
    // The const source lets the walk write to the copy only. A listed field that CopyValue did not
    // carry over keeps its default and fails the next walk.
    ForEachSetting(CopyValue, copied, std::as_const(filled));
    ForEachSetting(DistinctValues{false}, copied);
}

// Sizes given without an entry for the current breakpoint ("-1" for a new
// element) are filed under it, so that publishing, which selects that
// breakpoint, shows the same sizes as the style sheet.
TEST(StreamCommands, ImportFilesGivenSizesUnderTheCurrentBreakpoint) {
    // A size left out of the JSON comes from the new element, 12 for the font and 32 for the icon:
    // "iconSize": 50 alone gives "12|50". An entry for "768" does not count as one for "-1", so
    // the third case still gets "20|32".
    const struct {
        const char* json;
        const char* entry;  // "-1" in the stored map
    } cases[] = {
        {R"({"fontSize": 20, "iconSize": 50})", "20|50"},
        {R"({"iconSize": 50})", "12|50"},
        {R"({"fontSize": 20, "breakpointData": {"768": "10|20"}})", "20|32"},
        {R"({"fontStyle": 1})", "12|32"},
    };
    for (const auto& c : cases) {
        const support::TempFolder folder;
        WriteFile(folder / "x.json", c.json);
        ASSERT_EQ(RunCli({"import", folder / "x.json", folder / "x.glb"}).status, 0) << c.json;
        const auto exported = RunCli({"export", folder / "x.glb"});
        EXPECT_EQ(nlohmann::json::parse(exported.out)["breakpointData"]["-1"], c.entry) << c.json;

        std::string css = RunCli({"css", folder / "x.glb"}).out;
        // The css command leaves "$ID$" where a published page has the element's id. Putting in
        // the id given to publish below makes the two texts comparable; the search ends because
        // "Menu" does not contain the marker.
        for (size_t at = css.find("$ID$"); at != std::string::npos; at = css.find("$ID$", at))
            css.replace(at, 4, "Menu");
        ASSERT_EQ(RunCli({"publish", folder / "x.glb", "--out", folder / "page", "--id", "Menu"}).status, 0);
        // The whole style sheet must occur in the page unchanged, which covers the sizes along
        // with everything else.
        EXPECT_NE(ReadFile(folder / "page/index.html").find(css), std::string::npos) << c.json;
    }
    // A given entry stays as it is, as export writes it.
    const support::TempFolder folder;
    // The entry disagrees with fontSize on purpose: 14 must not become 20, and the icon size of 40
    // must stay.
    WriteFile(folder / "x.json", R"({"fontSize": 20, "breakpointData": {"-1": "14|40"}})");
    ASSERT_EQ(RunCli({"import", folder / "x.json", folder / "x.glb"}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(RunCli({"export", folder / "x.glb"}).out)["breakpointData"],
              (nlohmann::json{{"-1", "14|40"}}));
}

TEST(StreamCommands, ImportStartsFromANewElement) {
    const support::TempFolder folder;
    WriteFile(folder / "x.json", R"({"fontSize": 20, "borderColor": "#0a0B0c", "backgroundColor": 4278190080,
        "breakpointData": {"768": "20|40"},
        "items": [{"text": "Only", "children": [{"url": "u", "color": "#102030"}]}]})");
    const auto result = RunCli({"import", folder / "x.json", folder / "x.glb"});
    ASSERT_EQ(result.status, 0) << result.err;
    CTesselExtension expected;
    expected.fontSize = 20;
    // The hex digits may be of either case, and red, 0x0A, goes to the lowest byte.
    expected.borderColor = 0x0C0B0A;
    // The JSON gives 4278190080, which is 0xFF000000: the automatic colour may be written as a
    // number as well as by its word.
    expected.backgroundColor = AutomaticColor;
    // Only "768" was given, so "-1" is filed from the given font size, 20, and the default icon
    // size, 32.
    expected.breakpointData = {{u"-1", u"20|32"}, {u"768", u"20|40"}};
    expected.items.resize(1);
    // resize keeps the default first item, "Email" and its icon included. Given items replace the
    // default list instead of merging with it, so the item is reset before its text is set.
    expected.items[0] = CMenuItem();
    expected.items[0].text = u"Only";
    expected.items[0].children.resize(1);
    expected.items[0].children[0].url = u"u";
    expected.items[0].children[0].color = 0x302010;
    EXPECT_EQ(ReadFile(folder / "x.glb"), Store(expected));
}

// A file name may be as long as the folder allows (255 bytes): the write's
// temporary file must fit too, and none is left behind.
TEST(StreamCommands, NewAndImportWriteTheLongestNames) {
    const support::TempFolder folder;
    // 251 letters and the four of ".glb" make 255 bytes.
    const std::string name = std::string(251, 'n') + ".glb";
    auto result = RunCli({"new", folder / name});
    ASSERT_EQ(result.status, 0) << result.err;
    CTesselExtension expected;
    EXPECT_EQ(ReadFile(folder / name), Store(expected));

    WriteFile(folder / "x.json", R"({"fontName": "Serif"})");
    result = RunCli({"import", folder / "x.json", folder / name});
    ASSERT_EQ(result.status, 0) << result.err;
    // Only the font name changes: import builds on a new element, not on the file it replaces.
    expected.fontName = u"Serif";
    EXPECT_EQ(ReadFile(folder / name), Store(expected));
    // The two entries are x.json and the stream; a leftover temporary file would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(StreamCommands, BadJsonIsRefusedAndWritesNothing) {
    // Nested mistakes are named by their path, and text that is no JSON object by its file.
    // 4294967296 is 2^32, one more than 32 bits hold. "#12\n456" has the seven characters of a
    // proper colour, so its length alone cannot give it away. Control characters in names must
    // come back escaped.
    const struct {
        const char* json;
        const char* member;  // named on standard error
    } cases[] = {
        {R"({"fontSize": 12, "colour": 1})", "colour"},
        {R"({"fontSize": "12"})", "fontSize"},
        {R"({"fontSize": 4294967296})", "fontSize"},
        {R"({"textColor": "#12345"})", "textColor"},
        {R"({"textColor": "#GG0000"})", "textColor"},
        {R"({"textColor": "red"})", "textColor"},
        {R"({"textColor": -1})", "textColor"},
        {R"({"breakpointData": {"1": 5}})", "breakpointData.1"},
        {R"({"breakpointData": []})", "breakpointData"},
        {R"({"items": [{"text": "a", "children": [{"colour": 1}]}]})", "items[0].children[0].colour"},
        {R"({"items": [{"children": {}}]})", "items[0].children"},
        {R"({"items": [{"color": "#00000"}]})", "items[0].color"},
        {R"({"items": [7]})", "items[0]"},
        {R"({"items": {}})", "items"},
        {R"({"fontName": 1})", "fontName"},
        {R"({"font\nName": 1})", R"(font\u000aName)"},
        {R"({"textColor": "#12\n456"})", R"(malformed colour "#12\u000a456")"},
        {R"({"breakpointData": {"7\r\n": 5}})", R"(breakpointData.7\u000d\u000a)"},
        {R"({"items": [{"a\u007fb": ""}]})", R"(items[0].a\u007fb)"},
        {R"([1, 2])", "x.json"},
        {R"({"fontSize": 12)", "x.json"},
        {"", "x.json"},
    };
    for (const auto& c : cases) {
        const support::TempFolder folder;
        WriteFile(folder / "x.json", c.json);
        const auto created = RunCli({"import", folder / "x.json", folder / "new.glb"});
        EXPECT_EQ(created.status, 2) << c.json;
        EXPECT_NE(created.err.find(c.member), std::string::npos) << c.json << ": " << created.err;
        // One line break in all, even where the offending name contains one itself.
        EXPECT_EQ(std::count(created.err.begin(), created.err.end(), '\n'), 1) << created.err;
        EXPECT_FALSE(FileExists(folder / "new.glb")) << c.json;

        // The JSON has to be checked before the target is opened for writing, or a refused import
        // would destroy an existing stream.
        WriteFile(folder / "old.glb", "old");
        EXPECT_EQ(RunCli({"import", folder / "x.json", folder / "old.glb"}).status, 2);
        EXPECT_EQ(ReadFile(folder / "old.glb"), "old");
    }
}

TEST(StreamCommands, ExportOfABrokenStreamFails) {
    const support::TempFolder folder;
    // A stream cut short and a text that never was one get the same answer, since reading either
    // runs out of bytes.
    for (const std::string& bytes : {CustomStream().substr(0, 100), std::string("not a stream")}) {
        WriteFile(folder / "x.glb", bytes);
        const auto result = RunCli({"export", folder / "x.glb"});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find("truncated"), std::string::npos) << result.err;
    }
    const auto missing = RunCli({"export", folder / "missing.glb"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
    // Leaving out the file is a usage mistake, status 2, unlike a file that cannot be read, status
    // 1.
    EXPECT_EQ(RunCli({"new"}).status, 2);
}

// A stream file holds one element: bytes after it are corrupt data, not
// an element that merely ends early, for every command that reads one. A
// path that is no regular file is refused at once.
TEST(StreamCommands, StreamFilesHoldOneElementAndNothingMore) {
    const support::TempFolder folder;
    WriteFile(folder / "long.glb", CustomStream() + "x");
    // Opening a pipe that nobody writes to would block, so a command that just opened its file
    // would hang here.
    support::MakeFifo(folder / "fifo.glb");
    // /dev/zero never ends, so reading to the end would never return. The link also shows that the
    // target's type counts.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.glb");
    const struct {
        const char* file;
        const char* message;
    } files[] = {{"long.glb", "1 byte(s) follow the element (corrupt or not an element stream)"},
                 {"fifo.glb", "cannot be read"},
                 {"zero.glb", "cannot be read"}};
    for (const auto& f : files) {
        const std::string file = folder / f.file;
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"export", file}, {"links", file}, {"html", file}, {"css", file},
                 {"breakpoint-css", file, "-1"}, {"svg", file, "home"}, {"preview", file, "--out", folder / "x.png"},
                 {"publish", file, "--out", folder / "out"}}) {
            const auto result = RunCli(args);
            EXPECT_EQ(result.status, 1) << args[0] << " " << f.file;
            EXPECT_EQ(result.out, "") << args[0];
            // Compares the whole message, so nothing else may appear on standard error, not even a
            // warning.
            EXPECT_EQ(result.err, "glidebar " + args[0] + ": " + file + ": " + f.message + "\n");
        }
    }
    // The element is read before any output is created, so a refused file leaves neither picture
    // nor page folder.
    EXPECT_FALSE(FileExists(folder / "x.png"));
    EXPECT_FALSE(FileExists(folder / "out"));
}

TEST(StreamCommands, LinksListsEveryLinkInOrder) {
    const support::TempFolder folder;
    WriteFile(folder / "x.glb", CustomStream());
    const auto result = RunCli({"links", folder / "x.glb"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Items are numbered from 0, each before its children: 0 is the first item, 1 and 2 its
    // children, 3 the child of 2, and 4 to 7 the other top-level items. Empty links are listed
    // too, which keeps the numbers in step with the items.
    EXPECT_EQ(result.out,
              "0\tfile:///home/ann/a.pdf\n1\t\n2\t\n3\thttp://x/\xf0\x9f\x98\x80\n4\t\n5\t\n6\t\n7\t\n");
}

TEST(StreamCommands, DeepTreesExportAndImport) {
    // Deep enough that a walk calling itself once per level would be likely to exhaust the stack.
    constexpr int kDepth = 200'000;
    CTesselExtension e;
    CMenuItem* node = &e.items[0];
    for (int i = 0; i < kDepth; ++i) {
        node->children.emplace_back();
        // The pointer stays valid because each list gets just one item and so never grows after
        // its address is taken.
        node = &node->children.back();
    }
    node->url = u"deep";
    const support::TempFolder folder;
    const std::string stream = Store(e);
    EXPECT_EQ(ExportThenImport(folder, stream), stream);
    const auto links = RunCli({"links", folder / "y.glb"});
    // The first item is number 0, so the one 200,000 levels below it has that number.
    EXPECT_NE(links.out.find("\n200000\tdeep\n"), std::string::npos);
}

}  // namespace
