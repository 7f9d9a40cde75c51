// Text as the rest of the code sees it: UTF-16 code units in std::u16string,
// plus the handful of operations the element needs on it.
#pragma once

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

// White space as the class library's Trim sees it: space, TAB, LF, VT, FF, CR.
bool IsSpace(char16_t c);
CString Trim(CStringView text);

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
