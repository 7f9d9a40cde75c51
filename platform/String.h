// Text as the rest of the code sees it: UTF-16 code units in std::u16string,
// plus the handful of operations the element needs on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The class library's string type, in its thinnest form.
using CString = std::u16string;
using CStringView = std::u16string_view;

namespace platform {

// UTF-8 to UTF-16; an ill-formed sequence becomes U+FFFD.
CString FromUtf8(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(CStringView text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// Windows-1252, the single-byte code page this build stands in for the
// system's ANSI code page with.
CString FromWindows1252(std::string_view bytes);
// 8-bit text of unknown encoding: UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1252.
CString From8Bit(std::string_view bytes);

// UTF-16 surrogates: a high one (U+D800..U+DBFF) and a low one
// (U+DC00..U+DFFF) after it stand for one code point from U+10000 on.
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// The pair of a code point from U+10000 to U+10FFFF.
constexpr char16_t HighSurrogate(char32_t cp) { return char16_t(0xD800 + ((cp - 0x10000) >> 10)); }
constexpr char16_t LowSurrogate(char32_t cp) { return char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)); }
// The code point that starts at text[i] (i < size): a surrogate pair taken
// whole, any other unit, an unpaired surrogate too, alone. `length` gets
// the units it took, 2 or 1.
constexpr char32_t CodePointAt(CStringView text, size_t i, size_t& length) {
    length = 1;
    if (!IsHighSurrogate(text[i]) || i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return text[i];
    length = 2;
    return 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
}

// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return int(c - U'0');
    if (c >= U'a' && c <= U'f') return int(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return int(c - U'A' + 10);
    return -1;
}
// The hexadecimal digit of the low four bits of `value`.
constexpr char HexDigit(unsigned value, bool upperCase = false) {
    return (upperCase ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0xF];
}

// White space as the class library's Trim sees it: space, TAB, LF, VT, FF,
// CR. Inline for the readers' loops; as a char, a byte of UTF-8 text.
constexpr bool IsSpace(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r'); }
// The text without white space at either end, as a view into it.
template <typename Char>
constexpr std::basic_string_view<Char> TrimmedView(std::basic_string_view<Char> text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}
CString Trim(CStringView text);

// A folder path ending with '/': the path with one added unless it ends so.
template <typename Char>
std::basic_string<Char> WithTrailingSlash(std::basic_string<Char> path) {
    if (path.empty() || path.back() != Char('/')) path.push_back(Char('/'));
    return path;
}

// Lower/upper case for ASCII and the Latin-1 letters.
char16_t ToLower(char16_t c);
CString ToLower(CStringView text);
bool EqualsNoCase(CStringView a, CStringView b);

// Replaces every occurrence of `from` (non-empty) by `to`; returns the count.
int ReplaceAll(CString& text, CStringView from, CStringView to);

// Leading decimal integer as the C library's atoi reads it (leading white
// space, optional sign, digits up to the first other character, 0 without
// digits), except that a value outside int32 saturates instead of being
// undefined.
int32_t ParseLeadingInt(CStringView text);
// Leading hexadecimal digits as an unsigned number (0 without digits);
// saturates at UINT32_MAX.
uint32_t ParseLeadingHex(CStringView text);

// Decimal text of an integer ("%d").
CString ToString(int64_t value);

}  // namespace platform
