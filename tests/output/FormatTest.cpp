/*
 * Checks the helpers that turn colours, numbers, point sizes, icon names and bar-separated entries
 * into text or parts. The tests call free functions with fixed input and compare exact results, so
 * no state passes from one test to the next. Where a function has many steps or edge values, a
 * table of structs holds the cases, and the loop over it puts the failing row's input into the
 * message.
 */
#include <gtest/gtest.h>

#include <climits>

#include "output/Format.h"
#include "platform/String.h"

namespace {

TEST(Format, Colours) {
    EXPECT_EQ(FormatColor(0xC0C0C0), u"#C0C0C0");
    // A COLORREF keeps red in its low byte, so 0x0000FF prints as #FF0000. The top byte is
    // ignored, as with the FF of 0xFF123456.
    EXPECT_EQ(FormatColor(0x0000FF), u"#FF0000");
    EXPECT_EQ(FormatColor(0xFF123456), u"#563412");
    EXPECT_EQ(FormatRgba(0x000000, 255), u"rgba(0,0,0,1.00)");
    // Alpha runs from 0 to 255 and is shown as a fraction with two decimals: 128 / 255 = 0.50196
    // gives 0.50.
    EXPECT_EQ(FormatRgba(0x000000, 128), u"rgba(0,0,0,0.50)");
    EXPECT_EQ(FormatRgba(0x0080FF, 0), u"rgba(255,128,0,0.00)");
    // The weight belongs to the first colour: 0xC0 is 192, and floor(192 * 192 / 255) = 144 =
    // 0x90, to which black adds nothing.
    EXPECT_EQ(BlendColor(0xC0C0C0, 0x000000, 192), 0x909090u);
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 0), 0xFFFFFFu);
    EXPECT_EQ(BlendColor(0xFF102030, 0x000000, 255), 0x102030u);  // no fourth byte
}

// Per channel floor(b * (255 - weight) / 255) + floor(a * weight / 255),
// the low byte of each, for weights inside and outside 0..255.
TEST(Format, BlendColorFloorsEachTerm) {
    // The last two rows need arithmetic wider than 32 bits, since 255 - INT_MIN alone does not fit
    // an int. In the first row the red channel is floor(255 * 127 / 255) + floor(64 * 128 / 255) =
    // 127 + 32 = 0x9F.
    const struct {
        COLORREF a, b;
        int weight;
        COLORREF blended;
    } cases[] = {
        {0x80FF40, 0x0020FF, 128, 0x408F9F},
        {0x010101, 0x000000, -1, 0xFFFFFF},  // floor(-1/255) is -1, not 0
        {0x000000, 0x010101, 256, 0xFFFFFF},
        {0x102030, 0x0A0B0C, INT_MAX, 0x0C941D},
        {0x102030, 0x0A0B0C, INT_MIN, 0x067FF9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlendColor(c.a, c.b, c.weight), c.blended) << std::hex << c.a << " " << c.b << " " << std::dec << c.weight;
}

TEST(Format, Numbers) {
    EXPECT_EQ(FormatInt(-12), u"-12");
    // Up to five decimals are kept and trailing zeros are dropped. The value stays a float, so 200
    // / 3 is about 66.666664 and ends in 6, where a double would round to 66.66667.
    const struct {
        float value;
        const char16_t* text;
    } percents[] = {
        {20.0f, u"20"}, {12.5f, u"12.5"}, {0.0f, u"0"}, {33.333332f, u"33.33333"},
        {100.0f / 3.0f, u"33.33333"}, {200.0f / 3.0f, u"66.66666"},
    };
    for (const auto& p : percents)
        EXPECT_EQ(FormatPercent(p.value, 5), p.text) << double(p.value);
}

TEST(Format, PointsToPixelsTable) {
    // Sizes go up in steps, so 29 and 32 points both give 43. Anything up to 6 gives 8, and
    // anything above 96 drops back to 12.
    const struct {
        int points;
        const char16_t* text;
    } rows[] = {
        {-5, u"8"},  {0, u"8"},   {6, u"8"},    {7, u"9.3"},  {12, u"16"}, {17, u"24"},
        {18, u"24"}, {33, u"48"}, {96, u"128"}, {97, u"12"},  {100, u"12"},
        // Every other row at its bound, and the first size past each bound
        // where a row spans more than one size.
        {INT_MIN, u"8"}, {8, u"11"},   {9, u"12"},   {10, u"13"},  {11, u"15"},  {13, u"17"},
        {14, u"19"},     {15, u"20"},  {16, u"21"},  {19, u"27"},  {20, u"27"},  {21, u"29"},
        {22, u"29"},     {23, u"32"},  {24, u"32"},  {25, u"35"},  {26, u"35"},  {27, u"37"},
        {28, u"37"},     {29, u"43"},  {32, u"43"},  {36, u"48"},  {37, u"53"},  {40, u"53"},
        {41, u"64"},     {48, u"64"},  {49, u"75"},  {56, u"75"},  {57, u"85"},  {64, u"85"},
        {65, u"96"},     {72, u"96"},  {73, u"107"}, {80, u"107"}, {81, u"128"}, {INT_MAX, u"12"},
    };
    for (const auto& r : rows) EXPECT_EQ(PointsToPixels(r.points), r.text) << r.points;
}

TEST(Format, FontNamesAndClasses) {
    EXPECT_TRUE(IsFontAwesome(u"Font Awesome"));
    EXPECT_TRUE(IsFontAwesome(u"FontAwesome"));
    // Both accepted spellings are matched by case.
    EXPECT_FALSE(IsFontAwesome(u"font awesome"));
    EXPECT_TRUE(IsMaterialIcons(u"Material Icons"));
    EXPECT_FALSE(IsMaterialIcons(u"Material icons"));
    EXPECT_EQ(IconClassName(u"arrow up.alt"), u"arrow-up-alt");
}

TEST(Format, FieldsAndUniqueLists) {
    EXPECT_EQ(ExtractField(u"12|32", 0, u'|'), u"12");
    EXPECT_EQ(ExtractField(u"12|32", 1, u'|'), u"32");
    EXPECT_EQ(ExtractField(u"12", 1, u'|'), u"");
    // Empty fields are counted, so index 2 of "a||c" is "c". A negative index, or one past the
    // last field, gives empty text.
    EXPECT_EQ(ExtractField(u"a||c", 2, u'|'), u"c");
    EXPECT_EQ(ExtractField(u"a|b", -1, u'|'), u"");

    // Map and breakpoint entries: the text before the first bar, then the
    // text up to the next; without a bar the second field is empty.
    const struct {
        const char16_t* entry;
        const char16_t* first;
        const char16_t* second;
    } entries[] = {
        {u"home|e88a", u"home", u"e88a"}, {u"12|32", u"12", u"32"}, {u"b", u"b", u""},
        {u"", u"", u""},                  {u"a|", u"a", u""},       {u"|32", u"", u"32"},
        {u"a|b|c", u"a", u"b"},           {u"||", u"", u""},
    };
    for (const auto& c : entries) {
        const IconMapEntry map = SplitIconMapEntry(c.entry);
        const BreakpointEntry sizes = SplitBreakpointEntry(c.entry);
        EXPECT_EQ(map.name, c.first) << platform::ToUtf8(c.entry);
        EXPECT_EQ(map.code, c.second) << platform::ToUtf8(c.entry);
        EXPECT_EQ(sizes.font, c.first) << platform::ToUtf8(c.entry);
        EXPECT_EQ(sizes.icon, c.second) << platform::ToUtf8(c.entry);
    }

    CStringArray list{u"Arial"};
    AddUnique(list, u"Arial");
    EXPECT_EQ(list.size(), 1u);
    // Entries are compared by case, so "arial" is a new entry and goes to the end.
    AddUnique(list, u"arial");
    EXPECT_EQ(list, (CStringArray{u"Arial", u"arial"}));
}

}  // namespace
