#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/ClipboardPayload.h"
#include "core/TesselExtension.h"
#include "platform/Archive.h"
#include "tests/support/MenuBuilders.h"

namespace {

std::string Store(CTesselExtension& element) {
    CArchive ar;
    element.Serialize(ar);
    return ar.Bytes();
}

void Load(CTesselExtension& element, const std::string& bytes) {
    CArchive ar(bytes);
    element.Serialize(ar);
}

CArchiveException::Cause LoadFails(CTesselExtension& element, const std::string& bytes) {
    try {
        Load(element, bytes);
    } catch (const CArchiveException& error) {
        return error.m_cause;
    }
    ADD_FAILURE() << "the stream loaded";
    return CArchiveException::readFailed;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += char(v);
    return bytes;
}

CMenuItem Item(const char16_t* text, const char16_t* url, std::vector<CMenuItem> children = {}) {
    return support::Item(text, url, std::move(children)).Target(u"_blank").Icon(u"star").TextCopy(text).Color(0x00123456);
}

// An element unlike the defaults in every stored field.
void Customize(CTesselExtension& e) {
    e.elementId = 42;
    e.items.clear();
    e.items.push_back(Item(u"A", u"http://a", {Item(u"A1", u"p1.html", {Item(u"A1a", u"file:///x/y.pdf")}),
                                                 Item(u"A2", u"")}));
    e.items.push_back(Item(u"B \u00e9\u20ac", u"mailto:b@c"));
    e.items.back().color = AutomaticColor;
    e.fontName = u"Verdana";
    e.fontSize = 14;
    e.fontStyle = 3;
    e.textColor = 0x010203;
    e.textHoverColor = 0x040506;
    e.borderColor = 0x070809;
    e.borderWidth = -3;
    e.backgroundColor = 0x0A0B0C;
    e.duration = 500;
    e.easing = 7;
    e.iconSize = 40;
    e.spacing = 9;
    e.shadowColor = 0x0D0E0F;
    e.shadowHoverColor = 0x101112;
    e.shadowOffsetX = -2;
    e.shadowOffsetY = 5;
    e.shadowBlur = 6;
    e.shadowAlpha = 128;
    e.breakpointData = {{u"-1", u"14|40"}, {u"768", u"10|20"}};
    e.iconFontName = u"Material Icons";
    e.inlineSvg = 1;
}

TEST(Persistence, NewElementStreamIsExact) {
    CTesselExtension e;
    const std::string bytes = Store(e);
    EXPECT_EQ(bytes.size(), 428u);
    const std::string head = Bytes({0x64, 0, 0, 0, 0, 0, 0, 0, 5, 0});
    const std::string email = Bytes({0xff, 0xfe, 0xff, 0x05, 0x45, 0, 0x6d, 0, 0x61, 0, 0x69, 0, 0x6c, 0,
                                     0xff, 0xfe, 0xff, 0x00, 0xff, 0xfe, 0xff, 0x00,
                                     0xff, 0xfe, 0xff, 0x08, 0x65, 0, 0x6e, 0, 0x76, 0, 0x65, 0, 0x6c, 0,
                                     0x6f, 0, 0x70, 0, 0x65, 0, 0xff, 0xfe, 0xff, 0x00, 0xc0, 0xc0, 0xc0, 0,
                                     0, 0});
    ASSERT_EQ(email.size(), 52u);
    EXPECT_EQ(bytes.substr(0, 62), head + email);
    // The tail: the breakpoint map's one entry, the icon font and the flag.
    const std::string map = Bytes({1, 0, 0xff, 0xfe, 0xff, 2, '-', 0, '1', 0, 0xff, 0xfe, 0xff, 5, '1', 0,
                                   '2', 0, '|', 0, '3', 0, '2', 0});
    const std::string tail = map + Bytes({0xff, 0xfe, 0xff, 12}) + std::string("F\0o\0n\0t\0 \0A\0w\0e\0s\0o\0m\0e\0", 24) +
                             Bytes({0, 0, 0, 0});
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(Persistence, StoreLoadStoreIsIdenticalAndTheMapIsMerged) {
    CTesselExtension source;
    Customize(source);
    const std::string bytes = Store(source);

    CTesselExtension loaded;
    loaded.breakpointData[u"5"] = u"1|2";
    Load(loaded, bytes);
    EXPECT_EQ(loaded.breakpointData,
              (CMapStringToString{{u"-1", u"14|40"}, {u"5", u"1|2"}, {u"768", u"10|20"}}));
    loaded.breakpointData.erase(u"5");
    EXPECT_EQ(Store(loaded), bytes);

    EXPECT_EQ(loaded.elementId, 42);
    EXPECT_EQ(loaded.fontName, u"Verdana");
    EXPECT_EQ(loaded.borderWidth, -3);
    EXPECT_EQ(loaded.shadowAlpha, 128);
    EXPECT_EQ(loaded.iconFontName, u"Material Icons");
    EXPECT_EQ(loaded.inlineSvg, 1);
    ASSERT_EQ(loaded.items.size(), 2u);
    EXPECT_EQ(loaded.items[0].children[0].children[0].url, u"file:///x/y.pdf");
    EXPECT_EQ(loaded.items[0].children[1].text, u"A2");
    EXPECT_EQ(loaded.items[1].text, u"B \u00e9\u20ac");
    EXPECT_EQ(loaded.items[1].color, AutomaticColor);
}

// The stored form of an element's tree alone: the same for two trees exactly
// when every record of them is.
std::string StoredItems(const CTesselExtension& element) {
    CTesselExtension probe;
    probe.items = element.items;
    return Store(probe);
}

// An element whose tree is larger and deeper than Customize's and has other
// values in every field, for a load to overwrite.
void FillWithOtherTree(CTesselExtension& e) {
    e.items.clear();
    for (int i = 0; i < 4; ++i) {
        e.items.push_back(support::Item(u"an old entry with a long text", u"http://old.example/long/path.html",
                                        {Item(u"old child", u"old.html", {Item(u"old grandchild", u"x", {Item(u"z", u"y")})}),
                                         Item(u"second old child", u"")})
                              .Target(u"_self")
                              .Icon(u"an old icon name")
                              .Color(0x00ABCDEF));
    }
}

TEST(Persistence, ReloadingOverAnotherTreeLoadsWhatANewElementDoes) {
    CTesselExtension source;
    Customize(source);
    const std::string bytes = Store(source);
    CTesselExtension smaller;  // one childless record with empty texts
    smaller.items.assign(1, CMenuItem());
    const std::string streams[] = {bytes, Store(smaller), Store(*std::make_unique<CTesselExtension>())};
    for (const std::string& stream : streams) {
        CTesselExtension fresh, reloaded;
        FillWithOtherTree(reloaded);
        Load(fresh, stream);
        Load(reloaded, stream);
        EXPECT_EQ(Store(reloaded), Store(fresh));
    }
    // Every cut, inside each record and field: the old tree leaves no trace.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CTesselExtension fresh, reloaded;
        FillWithOtherTree(reloaded);
        EXPECT_EQ(LoadFails(fresh, bytes.substr(0, cut)), CArchiveException::endOfFile);
        EXPECT_EQ(LoadFails(reloaded, bytes.substr(0, cut)), CArchiveException::endOfFile);
        ASSERT_EQ(StoredItems(reloaded), StoredItems(fresh)) << cut << " of " << bytes.size();
    }
}

TEST(Persistence, SingleByteStringsLoad) {
    CTesselExtension source;
    source.items.resize(1);
    source.breakpointData.clear();
    std::string bytes = Store(source);
    // Replace every wide string by its single-byte form: marker and length
    // become one length byte, each code unit one byte.
    std::string narrow;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes.compare(i, 3, "\xff\xfe\xff") == 0) {
            const size_t n = static_cast<unsigned char>(bytes[i + 3]);
            narrow += char(n);
            for (size_t k = 0; k < n; ++k) narrow += bytes[i + 4 + 2 * k];
            i += 4 + 2 * n;
        } else {
            narrow += bytes[i++];
        }
    }
    // fontName "Arial" becomes "Ar\xe9al": 0xE9 is é in Windows-1252.
    const size_t font = narrow.find("\x05" "Arial");
    ASSERT_NE(font, std::string::npos);
    narrow[font + 3] = '\xe9';
    CTesselExtension loaded;
    Load(loaded, narrow);
    EXPECT_EQ(loaded.fontName, u"Ar\u00e9al");
    EXPECT_EQ(loaded.iconFontName, u"Font Awesome");
    ASSERT_EQ(loaded.items.size(), 1u);
    EXPECT_EQ(loaded.items[0].text, u"Email");
    EXPECT_EQ(loaded.items[0].color, 0xC0C0C0u);
    EXPECT_EQ(loaded.inlineSvg, 0);
}

TEST(Persistence, TruncatedStreamsLeaveWhatWasRead) {
    CTesselExtension source;
    Customize(source);
    const std::string bytes = Store(source);
    const size_t fontName = bytes.find(std::string("V\0e\0r\0d\0a\0n\0a\0", 14)) - 4;
    const size_t inlineSvg = bytes.size() - 4;
    const struct {
        size_t cut;
        size_t items;          // top-level items after the failed load
        const char16_t* firstText;
        int32_t elementId;
        const char16_t* fontName;
        int32_t fontSize;
        const char16_t* iconFontName;
    } cases[] = {
        {0, 0, nullptr, 0, u"Arial", 12, u"Font Awesome"},
        {3, 0, nullptr, 0, u"Arial", 12, u"Font Awesome"},
        {8, 0, nullptr, 42, u"Arial", 12, u"Font Awesome"},
        {15, 1, u"", 42, u"Arial", 12, u"Font Awesome"},          // inside the first text
        {fontName + 6, 2, u"A", 42, u"Arial", 12, u"Font Awesome"},  // inside fontName
        {fontName + 18 + 4, 2, u"A", 42, u"Verdana", 14, u"Font Awesome"},
        {inlineSvg - 10, 2, u"A", 42, u"Verdana", 14, u"Font Awesome"},  // inside iconFontName
        {inlineSvg + 2, 2, u"A", 42, u"Verdana", 14, u"Material Icons"},  // inside inlineSvg
        {inlineSvg, 2, u"A", 42, u"Verdana", 14, u"Material Icons"},
    };
    for (const auto& c : cases) {
        CTesselExtension e;
        EXPECT_EQ(LoadFails(e, bytes.substr(0, c.cut)), CArchiveException::endOfFile) << c.cut << " of " << bytes.size();
        ASSERT_EQ(e.items.size(), c.items) << c.cut;
        if (c.firstText != nullptr) {
            EXPECT_EQ(e.items[0].text, c.firstText) << c.cut;
        }
        EXPECT_EQ(e.elementId, c.elementId) << c.cut;
        EXPECT_EQ(e.fontName, c.fontName) << c.cut;
        EXPECT_EQ(e.fontSize, c.fontSize) << c.cut;
        EXPECT_EQ(e.iconFontName, c.iconFontName) << c.cut;
        EXPECT_EQ(e.inlineSvg, 0) << c.cut;
    }
    // Cut inside the first record's url: the record holds its text only.
    CTesselExtension e;
    EXPECT_EQ(LoadFails(e, bytes.substr(0, 10 + 6 + 3)), CArchiveException::endOfFile);
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items[0].text, u"A");
    EXPECT_TRUE(e.items[0].url.empty() && e.items[0].children.empty());
}

// A stream header: version 100, element id 0.
const std::string kHead = Bytes({100, 0, 0, 0, 0, 0, 0, 0});
// An item record without children: five empty wide strings, the colour.
const std::string kEmptyFields = [] {
    std::string s;
    for (int i = 0; i < 5; ++i) s += "\xff\xfe\xff" + std::string(1, '\0');
    return s + std::string(4, '\0');
}();

// A count in its 4-byte form: FFFF, then the count.
std::string FourByteCount(uint32_t n) {
    return Bytes({0xff, 0xff, int(n & 0xff), int((n >> 8) & 0xff), int((n >> 16) & 0xff), int(n >> 24)});
}

TEST(Persistence, HugeCountsAreRefusedWithoutAllocating) {
    const std::string huge = Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff}) + std::string(8, '\xff');
    const std::string cases[] = {
        kHead + huge + std::string(64, '\0'),                            // top-level items
        kHead + Bytes({1, 0}) + kEmptyFields + huge + kEmptyFields,     // children
        kHead + Bytes({0, 0}) + "\xff\xfe\xff\xff\xff\xff\xff\xff\xff\xff" + std::string(8, '\xff') + "ab",
    };
    for (const std::string& bytes : cases) {
        CTesselExtension e;
        EXPECT_EQ(LoadFails(e, bytes), CArchiveException::endOfFile);
    }
    // A breakpoint map announcing 2^64 - 1 entries.
    CTesselExtension source;
    std::string stream = Store(source);
    const size_t map = stream.size() - 4 - 28 - 24;
    ASSERT_EQ(stream.substr(map, 2), Bytes({1, 0}));
    stream = stream.substr(0, map) + huge + stream.substr(map + 2);
    CTesselExtension e;
    EXPECT_EQ(LoadFails(e, stream), CArchiveException::endOfFile);
    // Pairs are entered as they are read: the real entry, then the icon font
    // name and the flag's bytes (each an empty single-byte string) as pairs.
    EXPECT_EQ(e.breakpointData, (CMapStringToString{{u"", u""}, {u"-1", u"12|32"}, {u"Font Awesome", u""}}));
}

TEST(Persistence, NestedCountsThatEachFitTheStreamDoNotAddUp) {
    // Every level announces as many children as the rest of the stream could
    // hold, then has only one. Loading sets room aside for what the stream
    // could still hold, not for all that is announced, so this ends quickly
    // with the archive error.
    constexpr int kLevels = 100'000;
    std::string bytes = kHead + Bytes({1, 0});
    for (int level = 0; level < kLevels; ++level) {
        const uint32_t announced = uint32_t((kLevels - level) * 2);
        bytes += kEmptyFields + FourByteCount(announced);
    }
    CTesselExtension e;
    EXPECT_EQ(LoadFails(e, bytes), CArchiveException::endOfFile);
    ASSERT_EQ(e.items.size(), 1u);
}

// Without the storage of the default tree, which a load would take over: each
// list's storage is then what the load set aside.
void EmptyTree(CTesselExtension& e) {
    e.items.clear();
    e.items.shrink_to_fit();
}

TEST(Persistence, RoomSetAsideForCountsStaysWithinWhatTheStreamCouldHold) {
    // Each level announces `announced` children and has one. However many
    // levels and however large the counts, the slots all the lists of the
    // load set aside stay below what records of the fewest bytes (five empty
    // single-byte texts, the colour and a count: 11 bytes) could fill, plus
    // the one record each list holds.
    const struct {
        int levels;
        uint32_t announced;
    } cases[] = {{1, 1'000'000}, {1'000, 100}, {100'000, 0xFFFFFFFE}};
    for (const auto& c : cases) {
        std::string bytes = kHead + Bytes({1, 0});
        for (int level = 0; level < c.levels; ++level) {
            bytes += kEmptyFields + FourByteCount(c.announced);
        }
        CTesselExtension e;
        EmptyTree(e);
        EXPECT_EQ(LoadFails(e, bytes), CArchiveException::endOfFile);
        size_t slots = 0, records = 0;
        for (const std::vector<CMenuItem>* list = &e.items; !list->empty(); list = &list->front().children) {
            slots += list->capacity();
            records += list->size();
        }
        EXPECT_EQ(records, size_t(c.levels) + 1) << c.levels;  // the last one empty
        EXPECT_LE(slots, bytes.size() / 11 + records) << c.levels;
    }
}

TEST(Persistence, ListsAreLoadedAtTheirSize) {
    CTesselExtension source;
    Customize(source);
    source.items.resize(5);
    CTesselExtension e;
    EmptyTree(e);
    Load(e, Store(source));
    std::vector<const std::vector<CMenuItem>*> lists{&e.items};
    while (!lists.empty()) {
        const auto* list = lists.back();
        lists.pop_back();
        EXPECT_EQ(list->capacity(), list->size());
        for (const CMenuItem& item : *list) lists.push_back(&item.children);
    }
}

TEST(Persistence, MillionNestedItemsLoadAndStoreAgain) {
    constexpr int kDepth = 1'000'000;
    std::string bytes = kHead + Bytes({1, 0});
    bytes.reserve(bytes.size() + size_t(kDepth) * 26 + 128);
    for (int level = 0; level < kDepth; ++level) bytes += kEmptyFields + Bytes({level + 1 < kDepth ? 1 : 0, 0});
    // The settings of a new element follow the items: from fontName on.
    CTesselExtension defaults;
    const std::string settings = Store(defaults);
    bytes += settings.substr(settings.find(std::string("\xff\xfe\xff\x05" "A\0r\0i\0a\0l\0", 14)));

    CTesselExtension e;
    Load(e, bytes);
    int depth = 0;
    for (const CMenuItem* node = &e.items.at(0); !node->children.empty(); node = &node->children[0]) ++depth;
    EXPECT_EQ(depth, kDepth - 1);
    EXPECT_EQ(Store(e), bytes);
    EXPECT_EQ(e.GetURLCount(), kDepth);
    e.SetURL(kDepth - 1, u"deepest");
    EXPECT_EQ(e.GetURL(kDepth - 1), u"deepest");
}

TEST(Persistence, MenuRecordsAndTheClipboardPayload) {
    CMenuItem item;
    item.text = u"Email";
    item.icon = u"envelope";
    item.color = 0xC0C0C0;
    CArchive ar;
    item.Serialize(ar);
    EXPECT_EQ(ar.Bytes().size(), 52u);
    EXPECT_EQ(ar.Bytes().substr(46), Bytes({0xc0, 0xc0, 0xc0, 0, 0, 0}));

    CMenuBarItem bar;
    bar.text = u"A";
    bar.children.resize(1);
    bar.children[0].url = u"u";
    const std::string payload = StoreClipboardPayload({bar, CMenuBarItem()});
    const std::string empty = "\xff\xfe\xff" + std::string(1, '\0');
    EXPECT_EQ(payload, Bytes({2, 0}) + "\xff\xfe\xff\x01" + std::string("A\0", 2) + empty + empty + empty + empty +
                           Bytes({1, 0}) + empty + "\xff\xfe\xff\x01" + std::string("u\0", 2) + empty + empty +
                           empty + Bytes({0, 0}) + empty + empty + empty + empty + empty + Bytes({0, 0}));
    const std::vector<CMenuBarItem> back = LoadClipboardPayload(payload);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].text, u"A");
    EXPECT_EQ(back[0].children.at(0).url, u"u");
    EXPECT_THROW(LoadClipboardPayload(payload.substr(0, payload.size() - 1)), CArchiveException);

    // Loading a record in place replaces its children.
    CMenuBarItem target;
    target.children.resize(3);
    CArchive one;
    bar.Serialize(one);
    CArchive in(one.Bytes());
    target.Serialize(in);
    EXPECT_EQ(target.text, u"A");
    ASSERT_EQ(target.children.size(), 1u);
    EXPECT_EQ(target.children[0].url, u"u");
}

TEST(Breakpoints, LoadSetsTheSizesOfAKnownBreakpoint) {
    const struct {
        const char16_t* value;
        int32_t fontSize, iconSize;
    } cases[] = {
        {u"14|40", 14, 40},
        {u"|40", 12, 40},
        {u"14", 14, 32},
        {u"", 12, 32},
        {u"abc|x", 0, 0},
        {u" 9px| -7|3", 9, -7},
        {u"99999999999|-99999999999", INT32_MAX, INT32_MIN},
    };
    for (const auto& c : cases) {
        CTesselExtension e;
        e.breakpointData[u"768"] = c.value;
        e.LoadBreakpointData(768, 0);
        EXPECT_EQ(e.currentBreakpoint, 768);
        EXPECT_EQ(e.fontSize, c.fontSize) << platform::ToUtf8(c.value);
        EXPECT_EQ(e.iconSize, c.iconSize) << platform::ToUtf8(c.value);
    }
    CTesselExtension e;
    e.LoadBreakpointData(1024, 0);
    EXPECT_EQ(e.currentBreakpoint, 1024);
    EXPECT_EQ(e.fontSize, 12);
    e.fontSize = 20;
    e.StoreBreakpointData();
    EXPECT_EQ(e.breakpointData, (CMapStringToString{{u"-1", u"12|32"}, {u"1024", u"20|32"}}));
}

}  // namespace
