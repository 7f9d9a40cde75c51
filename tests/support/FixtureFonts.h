// Small fonts made by the tests of the font list, registered with the font
// matcher once per process: TrueType faces with a Unicode or a symbol
// character map, and a bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/CairoDC.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace fixture_fonts {

inline const CString kSans = u"Glidebar Fixture Sans";      // Unicode map; Regular and Bold Italic faces
inline const CString kSymbol = u"Glidebar Fixture Symbol";  // only a symbol map, as dingbat fonts have
inline const CString kBitmap = u"Glidebar Fixture Bitmap";  // BDF

// A TrueType font of 26 empty glyphs after .notdef, mapped from `first` on
// by a format-4 character map of the Windows platform under `encoding`
// (1 Unicode, 0 symbol), named in the same encoding.
inline std::string TrueTypeFont(const std::string& family, const std::string& style, uint16_t encoding,
                                uint16_t first) {
    constexpr uint16_t kGlyphs = 27;
    struct Bytes : std::string {
        Bytes& u16(uint32_t v) {
            push_back(char(v >> 8));
            push_back(char(v));
            return *this;
        }
        Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    };
    Bytes cmap, head, hhea, hmtx, loca, maxp, name, post;
    cmap.u16(0).u16(1).u16(3).u16(encoding).u32(12);
    cmap.u16(4).u16(32).u16(0).u16(4).u16(4).u16(1).u16(0);         // two segments
    cmap.u16(first + 25).u16(0xFFFF).u16(0).u16(first).u16(0xFFFF);  // ends, pad, starts
    cmap.u16(uint16_t(1 - first)).u16(1).u16(0).u16(0);              // deltas, range offsets
    const uint16_t macStyle = (style.find("Bold") != std::string::npos ? 1 : 0) |
                              (style.find("Italic") != std::string::npos ? 2 : 0);
    head.u32(0x10000).u32(0x10000).u32(0).u32(0x5F0F3CF5).u16(3).u16(1000).u32(0).u32(0).u32(0).u32(0);
    head.u16(0).u16(0).u16(1000).u16(1000).u16(macStyle).u16(8).u16(2).u16(0).u16(0);
    hhea.u32(0x10000).u16(800).u16(uint16_t(-200)).u16(0).u16(1000).u16(0).u16(0).u16(1000).u16(1).u16(0).u16(0);
    hhea.u32(0).u32(0).u16(0).u16(kGlyphs);
    for (int i = 0; i < kGlyphs; ++i) hmtx.u16(1000).u16(0);
    for (int i = 0; i <= kGlyphs; ++i) loca.u16(0);
    maxp.u32(0x10000).u16(kGlyphs);
    for (int i = 0; i < 13; ++i) maxp.u16(i == 4 ? 2 : 0);  // maxZones 2
    const std::pair<uint16_t, std::string> names[] = {
        {1, family}, {2, style}, {4, family + " " + style}, {6, "GlidebarFixture"}};
    Bytes strings;
    name.u16(0).u16(4).u16(6 + 12 * 4);
    for (const auto& [id, text] : names) {
        name.u16(3).u16(encoding).u16(0x409).u16(id).u16(2 * text.size()).u16(strings.size());
        for (const char c : text) strings.u16(uint8_t(c));
    }
    name += strings;
    post.u32(0x30000).u32(0).u16(uint16_t(-100)).u16(50).u32(0).u32(0).u32(0).u32(0).u32(0);

    const std::pair<const char*, const Bytes*> tables[] = {
        {"cmap", &cmap}, {"glyf", nullptr}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
        {"loca", &loca}, {"maxp", &maxp},   {"name", &name}, {"post", &post}};
    constexpr uint32_t kTables = 9;
    Bytes font, data;
    font.u32(0x10000).u16(kTables).u16(128).u16(3).u16(kTables * 16 - 128);
    for (const auto& [tag, table] : tables) {
        const std::string bytes = table != nullptr ? std::string(*table) : std::string();
        font.append(tag, 4);
        font.u32(0).u32(uint32_t(12 + kTables * 16 + data.size())).u32(uint32_t(bytes.size()));
        data += bytes;
        data.resize((data.size() + 3) / 4 * 4, '\0');
    }
    return font + data;
}

// An 8-pixel bitmap font with one glyph.
inline std::string BitmapFont(const std::string& family) {
    return "STARTFONT 2.1\nFONT -misc-fixture-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
           "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 3\nFAMILY_NAME \"" +
           family +
           "\"\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
           "SWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\nENDFONT\n";
}

// Writes the fixtures and registers them, the first time only; false when a
// file would not register.
inline bool Register() {
    static const support::TempFolder folder;
    static const bool registered = [] {
        const std::string sans = platform::ToUtf8(kSans);
        const std::pair<std::string, std::string> files[] = {
            {"sans.ttf", TrueTypeFont(sans, "Regular", 1, u'A')},
            {"sans-bold-italic.ttf", TrueTypeFont(sans, "Bold Italic", 1, u'A')},
            {"symbol.ttf", TrueTypeFont(platform::ToUtf8(kSymbol), "Regular", 0, 0xF041)},
            {"bitmap.bdf", BitmapFont(platform::ToUtf8(kBitmap))},
        };
        bool all = true;
        for (const auto& [file, bytes] : files) {
            support::WriteFile(folder / file, bytes);
            all = platform::RegisterFontFile(platform::FromUtf8(folder / file)) && all;
        }
        return all;
    }();
    return registered;
}

}  // namespace fixture_fonts
