/*
 * Checks an owner-drawn icon list mainly through what it draws. IconList creates the box, gives it
 * an icon font name and a library folder and adds the names; a test then draws one entry into a
 * recording and examines the calls. These tests cover lengths, call order, glyph lookup, colours
 * and the reuse of lookups. The last group draws onto a raster surface instead and compares
 * pixels, to show that real fonts yield distinct glyphs. A list that has entries begins with
 * "(none)", so index 1 is the first entry with an icon name.
 */
#include "controls/IconComboBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "iconfonts/IconFontCatalog.h"
#include "iconfonts/IconFontTables.h"
#include "output/Format.h"
#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiDriver.h"

namespace {

// Ends in a separator, as file names are appended to the same macro directly further down. The
// temporary folders used as libraries get a "/" added for the same form.
const CString kLibrary = platform::FromUtf8(GLIDEBAR_FONT_LIBRARY_DIR);
// Without CBS_SORT the entries stay in the order they were added, so tests can address them by
// index. CBS_HASSTRINGS makes the owner-drawn box keep the names itself.
constexpr UINT kListStyle = WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

std::string Lines(const std::vector<DrawCall>& calls) {
    std::string lines;
    for (const DrawCall& call : calls) lines += ToString(call) + "\n";
    return lines;
}

// Keeps the calls in drawing order. The tests rely on this when they take the first DrawText as
// the glyph and the second as the name.
std::vector<DrawCall> Only(const std::vector<DrawCall>& calls, DrawCall::Op op) {
    std::vector<DrawCall> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), [op](const DrawCall& c) { return c.op == op; });
    return found;
}

// The editor's icon list in a window of its own, made after the driver has
// set the screen's resolution.
struct IconList {
    explicit IconList(int dpi, CStringView font, CStringView library, const std::vector<CString>& names)
        : ui(dpi), box(std::make_unique<CIconComboBox>()) {
        // EXPECT instead of ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
        EXPECT_TRUE(box->Create(kListStyle, RECT{10, 10, 250, 200}, &window, 5065));
        // The font and folder are plain fields and may be changed later too; the test of kept
        // lookups switches folders between two drawings.
        box->iconFontName = font;
        box->iconFontLibraryFolder = library;
        for (const CString& name : names) box->AddString(name);
    }
    // The calls that drawing one entry makes on a recording at the screen's
    // resolution.
    std::vector<DrawCall> Draw(int index, const RECT& rect, UINT state = 0) const {
        // Uses the resolution the box has stored, so the recording and the box's own lengths
        // agree.
        CRecordingDC dc(box->screenDpi, box->screenDpi);
        ui::input::DrawListItem(box->GetSafeHwnd(), index, dc, rect, state);
        return dc.Calls();
    }

    // The order of these members matters. The driver is constructed first, so the resolution is
    // set before the box is made, and destruction runs backwards: the box goes before its parent
    // window, and the driver goes last.
    UiDriver ui;
    CWnd window;
    std::unique_ptr<CIconComboBox> box;
};

// A screen resolution and the lengths expected at it, in pixels.
struct LayoutCase {
    int dpi;
    int itemHeight, glyphWidth, glyphIndent, textIndent;
};

class IconListLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(IconListLayout, LengthsFollowTheScreenResolution) {
    const LayoutCase c = GetParam();
    const IconList list(c.dpi, u"Material Icons", kLibrary, {u"(none)", u"home"});
    EXPECT_EQ(list.box->screenDpi, c.dpi);
    EXPECT_EQ(list.box->GetItemHeight(1), c.itemHeight);

    // The third row, although entry 1 is drawn into it: the vertical position has to come from the
    // rectangle, not the index. At 120 dpi this is 60 to 90.
    const RECT entry{0, 2 * c.itemHeight, 200, 3 * c.itemHeight};
    const std::vector<DrawCall> calls = list.Draw(1, entry);
    SCOPED_TRACE(Lines(calls));
    const std::vector<DrawCall> texts = Only(calls, DrawCall::Op::DrawText);
    const std::vector<DrawCall> fonts = Only(calls, DrawCall::Op::CreateFont);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(fonts.size(), 1u);
    // The font follows the dpi even where the other lengths stay unscaled: at 100 dpi it is 17
    // pixels high (16.67 rounded), while the glyph box keeps its width of 18.
    EXPECT_EQ(fonts[0].description.lfHeight, -MulDiv(12, c.dpi, 72));
    // At 120 dpi the glyph box runs from 3 to 26, the indent plus a width of 23.
    EXPECT_EQ(texts[0].rect, (RECT{c.glyphIndent, entry.top, c.glyphIndent + c.glyphWidth, entry.bottom}));
    // The text rectangle is the entry moved right as a whole, so its right edge passes the
    // entry's: at 96 dpi it spans 24 to 224 for an entry 200 wide.
    EXPECT_EQ(texts[1].rect, (RECT{c.textIndent, entry.top, entry.right + c.textIndent, entry.bottom}));
}

// The 96 dpi lengths are 24, 18, 2 and 24. Scaling begins at a ratio of 1.1, about 105.6 dpi, so
// 105 still keeps them, and 72 does not shrink them. At 144 they grow by half, to 36, 27, 3 and
// 36.
INSTANTIATE_TEST_SUITE_P(Dpi, IconListLayout,
                         testing::Values(LayoutCase{96, 24, 18, 2, 24},
                                         LayoutCase{100, 24, 18, 2, 24},  // below 1.1 × 96: unscaled
                                         LayoutCase{105, 24, 18, 2, 24},
                                         LayoutCase{120, 30, 23, 3, 30},  // 22.5 and 2.5 round up
                                         LayoutCase{144, 36, 27, 3, 36},
                                         LayoutCase{72, 24, 18, 2, 24}));

// One entry at 96 dpi, call by call: the fill and colours, the icon font at
// 12 points under the family name, the glyph left in its box, the previous
// font back, then the name.
TEST(IconComboBox, DrawsTheGlyphInTheIconFontBeforeTheName) {
    const IconList list(96, u"Font Awesome", kLibrary, {u"(none)", u"envelope"});
    const std::vector<DrawCall> calls = list.Draw(1, RECT{0, 24, 200, 48});
    // Has to be fatal, because the checks below index the calls directly. The exact count also
    // rules out extra drawing.
    ASSERT_EQ(calls.size(), 9u) << Lines(calls);
    EXPECT_EQ(calls[0].op, DrawCall::Op::FillSolidRect);
    EXPECT_EQ(calls[0].rect, (RECT{0, 24, 200, 48}));
    EXPECT_EQ(calls[0].colour, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(calls[1].op, DrawCall::Op::SetTextColor);
    EXPECT_EQ(calls[1].colour, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(calls[2].op, DrawCall::Op::SetBkMode);
    EXPECT_EQ(calls[2].value, TRANSPARENT);
    EXPECT_EQ(calls[3].op, DrawCall::Op::CreateFont);
    // The face name has no space, unlike the font name given to the list.
    EXPECT_EQ(calls[3].description.FaceName(), u"FontAwesome");
    EXPECT_EQ(calls[3].description.lfWeight, FW_NORMAL);
    // 12 points at 96 dpi: 12 × 96 / 72 = 16, negative for character height.
    EXPECT_EQ(calls[3].description.lfHeight, -16);
    EXPECT_EQ(calls[4].op, DrawCall::Op::SelectObject);
    EXPECT_EQ(calls[4].font, calls[3].font);
    EXPECT_EQ(calls[5].op, DrawCall::Op::DrawText);
    EXPECT_EQ(calls[5].text, u"\xF0E0");
    EXPECT_EQ(calls[5].font, calls[3].font);
    EXPECT_EQ(unsigned(calls[5].value), DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Selecting the previous font back has to come before the deletion, since GDI must not delete
    // a font that is still selected. The recording shows the context's own font as 0.
    EXPECT_EQ(calls[6].op, DrawCall::Op::SelectObject);
    EXPECT_EQ(calls[6].font, 0);
    EXPECT_EQ(calls[7].op, DrawCall::Op::DeleteFont);
    EXPECT_EQ(calls[8].op, DrawCall::Op::DrawText);
    EXPECT_EQ(calls[8].text, u"envelope");
    EXPECT_EQ(calls[8].font, 0);
    EXPECT_EQ(unsigned(calls[8].value), DT_SINGLELINE | DT_VCENTER);
}

// Which glyph an entry shows, and under which face name, for each kind of
// icon font.
TEST(IconComboBox, GlyphsComeFromTheTableOfTheFontOrItsLibraryMap) {
    const struct {
        CStringView font;
        CStringView name;
        CStringView face;
        CStringView glyph;
    } cases[] = {
        {u"Font Awesome", u"envelope", u"FontAwesome", u"\xF0E0"},
        {u"Font Awesome", u"no-such-icon", u"FontAwesome", u""},  // no glyph
        {u"Font Awesome", u"Envelope", u"FontAwesome", u""},      // the table's names are exact
        {u"FontAwesome", u"envelope", u"FontAwesome", u"\xF0E0"},
        {u"Material Icons", u"search", u"Material Icons", u"\xE8B6"},
        {u"Material Icons", u"no such icon", u"Material Icons", u"\xE88A"},  // the "home" glyph
        {u"Iconic", u"Aperture", u"Icons", u"\xE007"},  // the library's map and font file
        {u"Iconic", u"aperture", u"Icons", u"\xE007"},  // its names in any case
        {u"Iconic", u"no-such-icon", u"Icons", u""},
    };
    for (const auto& c : cases) {
        // A new list for each case, so no glyph or family name looked up for the previous font can
        // carry over.
        const IconList list(96, c.font, kLibrary, {u"(none)", CString(c.name)});
        const std::vector<DrawCall> calls = list.Draw(1, RECT{0, 24, 200, 48});
        SCOPED_TRACE(Utf8(c.font) + " / " + Utf8(c.name) + "\n" + Lines(calls));
        const std::vector<DrawCall> texts = Only(calls, DrawCall::Op::DrawText);
        const std::vector<DrawCall> fonts = Only(calls, DrawCall::Op::CreateFont);
        // An entry without a glyph still makes the first DrawText call, with empty text. The count
        // therefore stays 2, and the name is the second text in every case.
        ASSERT_EQ(texts.size(), 2u);
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts[0].description.FaceName(), c.face);
        EXPECT_EQ(texts[0].text, c.glyph);
        EXPECT_EQ(texts[1].text, c.name);
    }
}

TEST(IconComboBox, ThePlaceholderShowsItsTextWithoutGlyph) {
    const IconList list(96, u"Material Icons", kLibrary, {u"(none)", u"home"});
    const std::vector<DrawCall> calls = list.Draw(0, RECT{0, 0, 200, 24});
    SCOPED_TRACE(Lines(calls));
    // No icon font is created at all for the placeholder, rather than one being created and drawn
    // with empty text.
    EXPECT_TRUE(Only(calls, DrawCall::Op::CreateFont).empty());
    const std::vector<DrawCall> texts = Only(calls, DrawCall::Op::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"(none)");
    // The text keeps the indent of 24 that names have beside a glyph, so the placeholder lines up
    // with the entries below it.
    EXPECT_EQ(texts[0].rect, (RECT{24, 0, 224, 24}));
}

TEST(IconComboBox, SelectedEntriesTakeTheHighlightColours) {
    const IconList list(96, u"Material Icons", kLibrary, {u"(none)", u"home"});
    // The same list and entry are drawn twice, with only the selected state differing.
    for (const bool selected : {false, true}) {
        const std::vector<DrawCall> calls = list.Draw(1, RECT{0, 24, 200, 48}, selected ? ODS_SELECTED : 0);
        SCOPED_TRACE(Lines(calls));
        const std::vector<DrawCall> fills = Only(calls, DrawCall::Op::FillSolidRect);
        const std::vector<DrawCall> texts = Only(calls, DrawCall::Op::DrawText);
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(fills[0].colour, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // Covers both the glyph and the name, which share one text colour.
        for (const DrawCall& text : texts)
            EXPECT_EQ(text.colour, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
}

TEST(IconComboBox, AnEmptyListDrawsTheFocusRectangle) {
    const IconList list(96, u"Material Icons", kLibrary, {});
    CRecordingDC dc;
    ui::input::Paint(list.box->GetSafeHwnd(), &dc);
    const std::vector<DrawCall>& calls = dc.Calls();
    SCOPED_TRACE(Lines(calls));
    // Unlike drawing an entry, painting an empty list makes no DrawText call: it starts with the
    // window colour fill and ends with the focus rectangle over the same area.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, DrawCall::Op::FillSolidRect);
    EXPECT_EQ(calls[0].colour, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(calls[3].op, DrawCall::Op::DrawFocusRect);
    EXPECT_EQ(calls[3].rect, calls[0].rect);
}

// The family name and the glyphs are looked up once per font and folder: a
// map or font file changed meanwhile is not read again until either changes.
TEST(IconComboBox, KeepsLookedUpGlyphsAndFamilyWhileFontAndFolderStay) {
    const support::TempFolder first, second;
    // Writes a map with the single icon "Home" at the given hexadecimal code. Calling it again for
    // the same folder replaces the map, which the test uses to change a file behind the list's
    // back.
    const auto put = [](const support::TempFolder& library, const std::string& code) {
        std::filesystem::create_directories(library / "Tiny");
        support::WriteFile(library / "Tiny/tiny.json", "{\"icons\":{\"" + code + "\":{\"name\":\"Home\"}}}");
    };
    put(first, "e900");
    put(second, "e902");
    // Only the first folder gets a font file. The family name "Icons" is read from it; without a
    // file the face name is the font's own name, "Tiny".
    std::filesystem::copy_file(GLIDEBAR_FONT_LIBRARY_DIR "Iconic/open-iconic.ttf", first / "Tiny/tiny.ttf");
    const CString firstFolder = platform::FromUtf8(first.path() + "/");
    const IconList list(96, u"Tiny", firstFolder, {u"(none)", u"Home"});
    // The face name and the glyph drawn, as "face|glyph".
    const auto drawn = [&] {
        const std::vector<DrawCall> calls = list.Draw(1, RECT{0, 24, 200, 48});
        const std::vector<DrawCall> fonts = Only(calls, DrawCall::Op::CreateFont);
        const std::vector<DrawCall> texts = Only(calls, DrawCall::Op::DrawText);
        // An unexpected set of calls is returned as text, so the failed comparison prints them and
        // nothing is indexed out of range.
        if (fonts.size() != 1 || texts.size() != 2) return platform::FromUtf8(Lines(calls));
        return CString(fonts[0].description.FaceName()) + u"|" + texts[0].text;
    };
    // This first drawing makes the lookups that the next one has to reuse.
    EXPECT_EQ(drawn(), u"Icons|\xE900");

    // Both sources change on disk: the map now says e901, and the font file is gone. A fresh
    // lookup would give "Tiny" with the new glyph.
    put(first, "e901");
    std::filesystem::remove(first / "Tiny/tiny.ttf");
    EXPECT_EQ(drawn(), u"Icons|\xE900");

    // A different folder forces new lookups, which find the code e902 and no font file.
    list.box->iconFontLibraryFolder = platform::FromUtf8(second.path() + "/");
    EXPECT_EQ(drawn(), u"Tiny|\xE902");
    // Returning to the first folder reads it again and finds e901. The earlier result was not kept
    // beside the second folder's, so only the latest lookup is remembered.
    list.box->iconFontLibraryFolder = firstFolder;
    EXPECT_EQ(drawn(), u"Tiny|\xE901");
}

// ---- On the raster surface -------------------------------------------------

struct RenderingCase {
    CStringView font;
    std::string fontFile;
    std::string png;
    int first;  // the first entry shown: the list is scrolled down to it
};

class IconListRendering : public testing::TestWithParam<RenderingCase> {};

// The names the editor lists for the font: the built-in tables in order, a
// library font's map.
std::vector<CString> IconNames(CStringView font) {
    // The placeholder takes index 0, so the first icon name is at index 1.
    std::vector<CString> names{u"(none)"};
    if (IsFontAwesome(font) || IsMaterialIcons(font)) {
        for (const IconTableRow& row : IsFontAwesome(font) ? FontAwesomeTable() : MaterialIconsTable())
            names.emplace_back(row.name);
        return names;
    }
    CStringArray entries;
    // Library fonts have no built-in table here: their map entries are appended to the array, and
    // each is split to get its name.
    AppendIconFontMap(kLibrary, font, entries);
    for (const CString& entry : entries) names.emplace_back(SplitIconMapEntry(entry).name);
    return names;
}

// Twelve entries of the list scrolled down, the third selected, written as a
// PNG; every entry's glyph box shows a glyph, each another one (pixel for
// pixel: at 12 points some card-shaped glyphs cover the same pixels).
TEST_P(IconListRendering, ScrolledListShowsADifferentGlyphBeforeEveryName) {
    const RenderingCase c = GetParam();
    // Pixels are compared here, so the real font has to be available before anything is drawn.
    ASSERT_TRUE(platform::RegisterFontFile(platform::FromUtf8(c.fontFile)));
    const IconList list(96, c.font, kLibrary, IconNames(c.font));
    // The row height equals the item height expected at 96 dpi, so the rows fill the 240 by 288
    // surface without gaps.
    constexpr int kRows = 12, kRowHeight = 24, kWidth = 240;
    // Makes sure the last index drawn exists: a start of 100 needs at least 112 entries.
    ASSERT_GE(list.box->GetCount(), c.first + kRows);
    const std::unique_ptr<CCairoDC> dc = CCairoDC::Create(kWidth, kRows * kRowHeight, 96);
    ASSERT_TRUE(dc);
    dc->Clear(RGB(255, 0, 255));  // any pixel left undrawn shows
    // The box itself is not scrolled; an offset index is drawn into each row's rectangle. With a
    // start of 100, row 2 shows entry 102, selected, between 48 and 72.
    for (int row = 0; row < kRows; ++row)
        ui::input::DrawListItem(list.box->GetSafeHwnd(), c.first + row, *dc,
                                RECT{0, row * kRowHeight, kWidth, (row + 1) * kRowHeight}, row == 2 ? ODS_SELECTED : 0);
    std::filesystem::create_directories(GLIDEBAR_RENDERINGS_DIR);
    EXPECT_TRUE(dc->WritePng(platform::FromUtf8(GLIDEBAR_RENDERINGS_DIR "/" + c.png)));

    std::vector<std::vector<COLORREF>> glyphs;
    for (int row = 0; row < kRows; ++row) {
        // Ink is counted against the row's own background, which is the highlight colour in the
        // selected row.
        const COLORREF back = GetSysColor(row == 2 ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const int top = row * kRowHeight;
        std::vector<COLORREF> glyph;
        int inked = 0;
        // Columns 2 to 19 are the glyph box at 96 dpi, an indent of 2 and a width of 18, which
        // gives 432 pixels per row. The name starts only at 24.
        for (int y = top; y < top + kRowHeight; ++y)
            for (int x = 2; x < 20; ++x) {
                glyph.push_back(dc->GetPixel(x, y));
                inked += glyph.back() != back;
            }
        // An empty glyph would leave the count at 0, so this catches icons the font does not draw.
        EXPECT_GT(inked, 12) << "row " << row;
        // Nothing outside the glyph box and the name: the gap between them
        // keeps the background.
        for (int y = top; y < top + kRowHeight; ++y) EXPECT_EQ(dc->GetPixel(22, y), back) << "row " << row;
        glyphs.push_back(std::move(glyph));
    }
    // Compares each pair of rows once, 66 pairs for twelve rows.
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j) EXPECT_NE(glyphs[i], glyphs[j]) << i << " and " << j;
}

// The starting entries must leave twelve to show, so the lists need at least 112, 412 and 32
// entries in turn.
INSTANTIATE_TEST_SUITE_P(
    Fonts, IconListRendering,
    testing::Values(
        RenderingCase{u"Font Awesome", GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf", "icon-list-font-awesome.png",
                      100},
        RenderingCase{u"Material Icons", GLIDEBAR_FONT_LIBRARY_DIR "Material Icons/MaterialIcons-Regular.ttf",
                      "icon-list-material-icons.png", 400},
        RenderingCase{u"Iconic", GLIDEBAR_FONT_LIBRARY_DIR "Iconic/open-iconic.ttf", "icon-list-iconic.png", 20}));

}  // namespace
