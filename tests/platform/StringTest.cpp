/*
 * Checks the conversions between UTF-8, Windows-1252 and UTF-16 text, and the small parsers and
 * helpers built on such text. Bad input never fails here: ill-formed sequences become replacement
 * characters or switch the reading to Windows-1252, and numbers out of range stop at the limit.
 * Most tests are tables of input and expected result.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/String.h"

namespace {

using namespace platform;

TEST(String, Utf8RoundTripIncludingAstralPlane) {
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    const CString text = FromUtf8(utf8);
    // The last character lies above U+FFFF and takes two units: 0x1F600 - 0x10000 = 0xF600, whose
    // upper ten bits 0x3D give 0xD83D and lower ten 0x200 give 0xDE00.
    EXPECT_EQ(text, (CString{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(ToUtf8(text), utf8);
}

TEST(String, IllFormedInputBecomesReplacementCharacters) {
    // Each byte of a bad sequence is replaced on its own, so two bytes give two U+FFFD.
    EXPECT_EQ(FromUtf8("a\xC0\xAFz"), (CString{u'a', 0xFFFD, 0xFFFD, u'z'}));  // overlong
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), (CString{0xFFFD, 0xFFFD, 0xFFFD}));    // surrogate
    EXPECT_EQ(ToUtf8(CString{0xD800, u'x'}), "\xEF\xBF\xBDx");
}

TEST(String, EightBitTextIsUtf8WhenValidElseWindows1252) {
    EXPECT_EQ(From8Bit("caf\xC3\xA9"), u"caf\u00E9");
    // One stray 0xE9 makes the text ill-formed as UTF-8, so every byte is read as Windows-1252,
    // where 0x80 is the euro sign and 0x96 an en dash.
    EXPECT_EQ(From8Bit("caf\xE9 \x80 \x96"), u"caf\u00E9 \u20AC \u2013");
    // 0x81 has no character in Windows-1252 and passes through with its own value.
    EXPECT_EQ(FromWindows1252("\x81\x9F\xFF"), (CString{0x81, 0x178, 0xFF}));
}

TEST(String, EightBitTextFallsBackAsAWholeAtAnyIllFormedSequence) {
    // Long ASCII runs cross the eight-byte steps; a fault after well-formed
    // sequences still reads the whole text as Windows-1252.
    const struct {
        // A std::string rather than a pointer, so that a zero byte counts as text. A literal is
        // split where a digit follows a \x escape, which would otherwise swallow it.
        std::string bytes;
        CString text;
    } cases[] = {
        {"", u""},
        {"0123456789abcdefXYZ", u"0123456789abcdefXYZ"},
        {"0123456789abcdef\xC3\xA9" "0123456789\xF0\x9F\x98\x80!", u"0123456789abcdef\u00E9" "0123456789\U0001F600!"},
        {"0123456789\xC3\xA9 and \xE9", u"0123456789\u00C3\u00A9 and \u00E9"},
        {"0123456789\xE2\x82", u"0123456789\u00E2\u201A"},      // cut short at the end
        {"\xE2\x82\xAC\xC0\xAF", u"\u00E2\u201A\u00AC\u00C0\u00AF"},  // overlong after a valid one
        {"abcdefgh\xED\xA0\x80", u"abcdefgh\u00ED\u00A0\u20AC"},  // encoded surrogate
        {std::string(1, '\0') + "\x80", CString{0, 0x20AC}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(From8Bit(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(From8Bit(c.bytes), IsValidUtf8(c.bytes) ? FromUtf8(c.bytes) : FromWindows1252(c.bytes)) << c.bytes;
    }
}

// White space and one sign may lead, and reading stops at the first other character, so "\t 40|2"
// gives 40. No digits give 0, and values beyond 32 bits stop at INT32_MAX or INT32_MIN.
TEST(String, LeadingIntegersFollowAtoiAndSaturate) {
    const struct {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"12", 12},          {u"  -7x", -7},          {u"+3", 3},
        {u"abc", 0},          {u"", 0},                {u"\t 40|2", 40},
        {u"2147483647", INT32_MAX}, {u"99999999999999999999", INT32_MAX},
        {u"-2147483648", INT32_MIN}, {u"-99999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.value) << ToUtf8(c.text);
}

// A pair needs a high surrogate followed by a low one; every other unit,
// an unpaired or reversed surrogate too, stands alone.
TEST(String, CodePointsTakeSurrogatePairsWhole) {
    const struct {
        CString text;
        char32_t codePoint;
        size_t length;
    } cases[] = {
        {{0xD7FF, 0xDC00}, 0xD7FF, 1},    {{0xE000}, 0xE000, 1},
        {{0xD800, 0xDC00}, 0x10000, 2},   {{0xDBFF, 0xDFFF}, 0x10FFFF, 2},
        {{0xD83D, 0xDE00, u'x'}, 0x1F600, 2},
        {{0xD800}, 0xD800, 1},            {{0xDBFF, u'x'}, 0xDBFF, 1},
        {{0xD800, 0xDBFF}, 0xD800, 1},    {{0xD800, 0xE000}, 0xD800, 1},
        {{0xDC00, 0xD800}, 0xDC00, 1},    {{0xDFFF}, 0xDFFF, 1},
    };
    for (const auto& c : cases) {
        size_t length = 0;
        EXPECT_EQ(CodePointAt(c.text, 0, length), c.codePoint) << std::hex << uint32_t(c.codePoint);
        EXPECT_EQ(length, c.length) << std::hex << uint32_t(c.codePoint);
        // Only a pair can be split again; HighSurrogate and LowSurrogate must give back the units
        // it came from.
        if (c.length == 2) {
            EXPECT_EQ(HighSurrogate(c.codePoint), c.text[0]);
            EXPECT_EQ(LowSurrogate(c.codePoint), c.text[1]);
        }
    }
}

TEST(String, HexadecimalDigits) {
    const struct {
        // The full 32 bits count: U'0' + 0x10000 would pass for a zero if cut to 16 bits.
        char32_t c;
        int value;
    } cases[] = {
        {U'0', 0},  {U'9', 9},   {U'a', 10},  {U'f', 15}, {U'A', 10}, {U'F', 15},
        {U'/', -1}, {U':', -1},  {U'`', -1},  {U'g', -1}, {U'@', -1}, {U'G', -1},
        {0xFF10, -1},  // a full-width zero
        {U'0' + 0x10000, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HexDigitValue(c.c), c.value) << std::hex << uint32_t(c.c);
    // Where char is signed this value is negative; it must still be no digit.
    EXPECT_EQ(HexDigitValue(char('\xB0')), -1);  // a byte of UTF-8 text
    std::string lower, upper;
    for (unsigned v = 0; v < 16; ++v) {
        lower += HexDigit(v);
        // For v = 10 the argument is 0x3A, whose low four bits give 'A'.
        upper += HexDigit(v + 0x30, true);  // only the low four bits count
    }
    EXPECT_EQ(lower, "0123456789abcdef");
    EXPECT_EQ(upper, "0123456789ABCDEF");
}

TEST(String, TrimmedViewsAndFolderSlashes) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"", ""},         {" \t\r\n\v\f", ""},  {"a", "a"},    {" a b ", "a b"},
        {"\va\f", "a"},   {"\x85x\xA0", "\x85x\xA0"},  // bytes of UTF-8 text are no white space
        {"\x1F a \x1F", "\x1F a \x1F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimmedView(std::string_view(c.text)), c.trimmed) << c.text;
        // The same rule for UTF-16: 0xA0 becomes U+00A0, a no-break space, and is not trimmed
        // either. The temporary string lives until the whole expression ends, so the view into it
        // stays valid for ToUtf8.
        EXPECT_EQ(ToUtf8(TrimmedView(CStringView(FromWindows1252(c.text)))), ToUtf8(FromWindows1252(c.trimmed)))
            << c.text;
    }
    const CString text = u"  kept  ";
    const CStringView view = TrimmedView(CStringView(text));
    EXPECT_EQ(view.data(), text.data() + 2);  // a view into the text, not a copy
    // Empty text also gains a slash and so becomes the root folder.
    EXPECT_EQ(WithTrailingSlash(std::string()), "/");
    EXPECT_EQ(WithTrailingSlash(std::string("a")), "a/");
    EXPECT_EQ(WithTrailingSlash(std::string("a/")), "a/");
    // A backslash does not count as a trailing slash.
    EXPECT_EQ(WithTrailingSlash(CString(u"a\\")), u"a\\/");
}

TEST(String, HexTrimCaseAndReplace) {
    EXPECT_EQ(ParseLeadingHex(u"f0e0;"), 0xF0E0u);
    EXPECT_EQ(ParseLeadingHex(u"1F600"), 0x1F600u);
    EXPECT_EQ(ParseLeadingHex(u"xyz"), 0u);
    // Too many digits stop at UINT32_MAX instead of wrapping round.
    EXPECT_EQ(ParseLeadingHex(u"fffffffffff"), UINT32_MAX);
    EXPECT_EQ(Trim(u" \t\r\n a b \v\f"), u"a b");
    // Lower case reaches beyond ASCII: U+00C9 becomes U+00E9.
    EXPECT_EQ(ToLower(u"PDF|Files \u00C9"), u"pdf|files \u00E9");
    EXPECT_TRUE(EqualsNoCase(u"Icons", u"iCONS"));
    EXPECT_FALSE(EqualsNoCase(u"Icons", u"Icon"));
    CString text = u"a.b.c";
    // The text is changed in place and the number of replacements returned.
    EXPECT_EQ(ReplaceAll(text, u".", u"--"), 2);
    EXPECT_EQ(text, u"a--b--c");
}

}  // namespace
