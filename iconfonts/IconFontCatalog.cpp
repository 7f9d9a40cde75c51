/*
 * Answers questions about an icon font in a library folder: its list of icons, the glyph for an
 * icon name, its family name and its font file. The free functions take the folder as an argument,
 * and the element's methods pass their own iconFontLibraryFolder to them. A glyph lookup first
 * builds the font's whole map as "name|code" texts, then scans it for the name and decodes the
 * code text. Only GetIconFontGlyph keeps results, in the element's glyphCache.
 */
#include "iconfonts/IconFontCatalog.h"

#include "core/TesselExtension.h"
#include "iconfonts/IconFontTables.h"
#include "output/Format.h"
#include "platform/FileSystem.h"
#include "platform/FontFile.h"

namespace {

// The first match of the search that is not a folder, or empty.
CString FirstFile(const std::vector<platform::FoundFile>& matches) {
    for (const platform::FoundFile& match : matches)
        if (!match.isDirectory) return match.path;
    return {};
}

// The code goes out as text and is parsed back by GlyphFromCode, so a row with code 0xF015 ends in
// "|f015".
void AppendTable(std::span<const IconTableRow> table, CStringArray& entries) {
    for (const IconTableRow& row : table) entries.push_back(CString(row.name) + u"|" + HexCode(row.code));
}

// The entries of the font's map file: every name of every glyph of the
// "icons" members, with the glyph's code.
void AppendMapFile(const CString& folder, CStringArray& entries) {
    if (folder.empty()) return;
    std::vector<platform::FoundFile> matches = platform::FindFiles(folder, u".json");
    // The second extension is tried only when the first search finds nothing at all.
    if (matches.empty()) matches = platform::FindFiles(folder, u".ijmap");
    const CString path = FirstFile(matches);
    CXmlDocument map;
    // Returning without adding anything is how failure is reported: AppendIconFontMap sees an
    // unchanged count and adds the fallback entries.
    if (path.empty() || map.LoadJson(path, platform::kMaxMapFileBytes) != 0) return;
    for (const auto& icons : map.m_Root.m_Children) {
        if (!platform::EqualsNoCase(icons->m_strName, u"icons")) continue;
        // The code is the glyph element's own name and the icon names are its children's values,
        // so a glyph with two names yields two entries with the same code.
        for (const auto& glyph : icons->m_Children)
            for (const auto& name : glyph->m_Children) entries.push_back(name->GetValue() + u"|" + glyph->m_strName);
    }
}

}  // namespace

CString HexCode(uint32_t code) {
    CString text;
    // Leading zeros are dropped only above the low four digits; once a digit is written, all later
    // ones follow. 0x2A gives "002a" and 0x1F600 gives "1f600".
    for (int shift = 28; shift >= 0; shift -= 4)
        if (shift < 16 || !text.empty() || (code >> shift) != 0) text += platform::HexDigit(code >> shift);
    return text;
}

CString GlyphFromCode(CStringView codeText) {
    // This test must come before the hexadecimal parse: the fallback entry "a|a" means the letter
    // a, not U+000A.
    if (codeText.size() == 1) return CString(codeText);
    const uint32_t code = platform::ParseLeadingHex(codeText);
    if (code <= 0xFFFF) return CString(1, char16_t(code));
    if (code > 0x10FFFF) return {};
    return {platform::HighSurrogate(code), platform::LowSurrogate(code)};
}

char32_t GlyphCodePoint(CStringView glyph) {
    size_t length;
    return glyph.empty() ? 0 : platform::CodePointAt(glyph, 0, length);
}

CString FontFolder(CStringView library, CStringView fontName) {
    // The explicit length 3 is needed because the literal contains a zero character, at which a
    // plain conversion to a view would stop.
    if (library.empty() || fontName.empty() || fontName == u"." || fontName == u".." ||
        fontName.find_first_of(CStringView(u"/\\\0", 3)) != CStringView::npos)
        return {};
    return CString(library) + CString(fontName) + u"/";
}

// The callback runs only for fonts without a direct table lookup, so the built-in fonts never
// cause a map to be built.
CString DrawnIconGlyph(CStringView fontName, CStringView iconName, const std::function<CString()>& libraryGlyph) {
    if (IsFontAwesome(fontName)) return FontAwesomeGlyph(iconName);
    if (IsMaterialIcons(fontName)) return MaterialIconGlyph(iconName);
    return libraryGlyph();
}

CString DrawnIconGlyph(CTesselExtension& element, CStringView fontName, CStringView iconName) {
    return DrawnIconGlyph(fontName, iconName, [&] { return element.GetIconFontGlyph(fontName, iconName); });
}

IconCodeForm AppendIconFontMap(CStringView library, CStringView fontName, CStringArray& entries) {
    // The list may already hold entries from the caller, so success is judged by growth and not by
    // whether the list is empty.
    const size_t before = entries.size();
    if (fontName == u"Font Awesome") {
        AppendTable(FontAwesomeTable(), entries);
    } else if (fontName == u"Material Icons") {
        AppendTable(MaterialIconsTable(), entries);
    } else if (platform::EqualsNoCase(fontName, u"glyphicons halflings")) {
        for (const char16_t code : GlyphiconsHalflingsCodes()) entries.push_back(HexCode(code) + u"|" + HexCode(code));
    } else {
        AppendMapFile(FontFolder(library, fontName), entries);
    }
    if (entries.size() != before) return IconCodeForm::Hexadecimal;
    for (const char16_t c : FallbackIconCharacters) entries.push_back({c, u'|', c});
    return IconCodeForm::Character;
}

void CTesselExtension::GetIconFontMap(CStringView fontName, CStringArray& entries) {
    AppendIconFontMap(iconFontLibraryFolder, fontName, entries);
}

CString LibraryIconGlyph(CStringView library, CStringView fontName, CStringView iconName) {
    CStringArray entries;
    AppendIconFontMap(library, fontName, entries);
    // The first entry that matches without regard to case wins, so the order of the map decides
    // between names that differ only in case.
    for (const CString& entry : entries) {
        const IconMapEntry fields = SplitIconMapEntry(entry);
        if (platform::EqualsNoCase(fields.name, iconName)) return GlyphFromCode(fields.code);
    }
    return {};
}

CString IconFontFamilyName(CStringView library, CStringView fontName) {
    for (const IconFontFamily& row : IconFontFamilyTable())
        if (row.displayName == fontName) return CString(row.familyName);
    // The font file is opened only for fonts missing from the table; if it is absent or yields no
    // name, the display name serves as the family name.
    if (const CString file = IconFontFileName(library, fontName); !file.empty())
        if (CString name = platform::FontFamilyName(file); !name.empty()) return name;
    return CString(fontName);
}

CString IconFontFileName(CStringView library, CStringView fontName) {
    const CString folder = FontFolder(library, fontName);
    return folder.empty() ? CString() : FirstFile(platform::FindFiles(folder, u".ttf"));
}

CString CTesselExtension::GetIconFontGlyph(CStringView fontName, CStringView iconName) {
    const CString key = CString(fontName) + u"|" + CString(iconName);
    if (const auto cached = glyphCache.find(key); cached != glyphCache.end()) return cached->second;
    CString glyph = LibraryIconGlyph(iconFontLibraryFolder, fontName, iconName);
    // A miss is not stored, so the same name is looked up afresh on the next call.
    if (!glyph.empty()) glyphCache[key] = glyph;
    return glyph;
}

CString CTesselExtension::GetFamilyName(CStringView fontName) {
    return IconFontFamilyName(iconFontLibraryFolder, fontName);
}

CString CTesselExtension::GetIconFontFileName(CStringView fontName) {
    return IconFontFileName(iconFontLibraryFolder, fontName);
}

// The file name is appended directly, so fontAwesomeFolder has to end in a separator.
CString CTesselExtension::GetFontAwesomeFileName() { return fontAwesomeFolder + u"fontawesome-webfont.ttf"; }
