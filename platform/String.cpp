#include "platform/String.h"

#include <array>
#include <climits>
#include <cstring>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is
// ill-formed (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = uint8_t(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = uint8_t(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || IsSurrogate(cp)) return 0;
    return len;
}

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls
// of the same value, as the platform's conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one unit per byte to `out`.
void DecodeWindows1252(std::string_view bytes, char16_t* out) {
    for (const char ch : bytes) {
        const auto b = uint8_t(ch);
        *out++ = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
    }
}

// Widens the run of ASCII bytes at the start of `bytes` into `out`, eight at
// a time while they last; returns how many bytes it took.
size_t WidenAscii(std::string_view bytes, char16_t* out) {
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t eight;
        std::memcpy(&eight, bytes.data() + i, sizeof eight);
        if (eight & kHighBits) break;
        for (size_t k = 0; k < 8; ++k) out[i + k] = char16_t(uint8_t(bytes[i + k]));
    }
    for (; i < bytes.size() && uint8_t(bytes[i]) < 0x80; ++i) out[i] = char16_t(uint8_t(bytes[i]));
    return i;
}

// Decodes UTF-8 into `out` in one pass. An ill-formed sequence becomes
// U+FFFD when `replace` is set; otherwise decoding stops there and its index
// is returned (npos when the whole text was well-formed).
size_t DecodeUtf8Text(std::string_view bytes, CString& out, bool replace) {
    out.resize(bytes.size());  // no sequence yields more units than it has bytes
    char16_t* const begin = out.data();
    char16_t* dst = begin;
    size_t stop = std::string_view::npos;
    for (size_t i = 0; i < bytes.size();) {
        const size_t ascii = WidenAscii(bytes.substr(i), dst);
        i += ascii, dst += ascii;
        if (i == bytes.size()) break;
        char32_t cp;
        size_t len = DecodeUtf8(bytes, i, cp);
        if (len == 0) {
            if (!replace) {
                stop = i;
                break;
            }
            cp = kReplacement, len = 1;
        }
        if (cp < 0x10000) {
            *dst++ = char16_t(cp);
        } else {
            *dst++ = HighSurrogate(cp);
            *dst++ = LowSurrogate(cp);
        }
        i += len;
    }
    out.resize(size_t(dst - begin));
    return stop;
}

}  // namespace

CString FromUtf8(std::string_view utf8) {
    CString out;
    DecodeUtf8Text(utf8, out, true);
    return out;
}

std::string ToUtf8(CStringView text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0, length; i < text.size(); i += length) {
        const char32_t cp = CodePointAt(text, i, length);
        AppendUtf8(out, IsSurrogate(cp) ? kReplacement : cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const size_t len = DecodeUtf8(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

CString FromWindows1252(std::string_view bytes) {
    CString out(bytes.size(), u'\0');
    DecodeWindows1252(bytes, out.data());
    return out;
}

// One pass as UTF-8; only text with an ill-formed sequence is read again as
// Windows-1252, from its first non-ASCII byte (the bytes before it read the
// same in both).
CString From8Bit(std::string_view bytes) {
    CString out;
    const size_t stop = DecodeUtf8Text(bytes, out, false);
    if (stop == std::string_view::npos) return out;
    size_t i = 0;
    while (uint8_t(bytes[i]) < 0x80) ++i;  // stops at `stop` at the latest
    out.resize(bytes.size());
    DecodeWindows1252(bytes.substr(i), out.data() + i);
    return out;
}

CString Trim(CStringView text) { return CString(TrimmedView(text)); }

char16_t ToLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    return c;
}

CString ToLower(CStringView text) {
    CString out(text);
    for (auto& c : out) c = ToLower(c);
    return out;
}

bool EqualsNoCase(CStringView a, CStringView b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    return true;
}

int ReplaceAll(CString& text, CStringView from, CStringView to) {
    if (from.empty()) return 0;
    CString out;
    int count = 0;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != CString::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
        ++count;
    }
    if (count == 0) return 0;
    out.append(text, pos, CString::npos);
    text = std::move(out);
    return count;
}

int32_t ParseLeadingInt(CStringView text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) return int32_t(-value);
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

uint32_t ParseLeadingHex(CStringView text) {
    uint64_t value = 0;
    for (const char16_t c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + uint64_t(digit);
        if (value > UINT32_MAX) value = UINT32_MAX;
    }
    return uint32_t(value);
}

CString ToString(int64_t value) {
    const std::string s = std::to_string(value);
    return CString(s.begin(), s.end());
}

}  // namespace platform
