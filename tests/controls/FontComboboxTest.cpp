/*
 * Checks a font drop-down list in two settings: attached to a dialog's combo box by data exchange,
 * and created directly as an owner-drawn box. The first test compares the entries with a set built
 * from the installed faces through IsListedFontFace, and a table of cases then pins down that
 * predicate on its own. The drawing tests send entries to a recording device context and read the
 * calls back. Fonts have to be registered before the box is attached or created, because the tests
 * make no separate call to fill it.
 */
#include "controls/FontCombobox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/RecordingDC.h"
#include "platform/ui/Dialog.h"
#include "tests/support/FixtureFonts.h"
#include "tests/support/UiDriver.h"

namespace {

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// Keeps the box's own order, which the sorting check depends on.
std::vector<CString> Entries(const CComboBox& box) {
    std::vector<CString> entries;
    for (int i = 0; i < box.GetCount(); ++i) entries.push_back(box.GetLBText(i));
    return entries;
}

// The cast is unchecked, so this suits only a box whose item data point to LOGFONT descriptions.
// The pointer still belongs to the box.
const LOGFONT* EntryFont(const CComboBox& box, int index) {
    return static_cast<const LOGFONT*>(box.GetItemDataPtr(index));
}

// The Style page's font box: a sorted drop-down list, attached by the data
// exchange.
class FontDialog : public CDialog {
public:
    explicit FontDialog(const ui::DialogTemplate& t) : CDialog(t) {}
    CFontCombobox fontList;

protected:
    // The number has to match the combo box item in the test's dialog template, or there is no
    // control to attach.
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, 5043, fontList); }
};

TEST(FontCombobox, ListsTrueTypeFacesOncePerNameAndLeavesOutBitmapAndSymbolFonts) {
    UiDriver ui;
    ASSERT_TRUE(fixture_fonts::Register());
    ASSERT_TRUE(platform::RegisterFontFile(platform::FromUtf8(GLIDEBAR_FONTAWESOME_DIR "fontawesome-webfont.ttf")));
    // The names the list should show, from the faces themselves; the two
    // fixtures left out are among the faces, so it is the list that drops them.
    std::set<CString> expected;
    // Holds the rejected families too. Without them, a fixture that failed to register would pass
    // the later checks for absence.
    std::set<CString> faces;
    for (const platform::FontFace& face : platform::InstalledFontFaces()) {
        faces.insert(face.family);
        if (IsListedFontFace(face)) expected.insert(face.family);
    }
    ASSERT_TRUE(faces.count(fixture_fonts::kBitmap) && faces.count(fixture_fonts::kSymbol));

    ui::DialogTemplate t;
    t.title = u"Style";
    t.cx = 200;
    t.cy = 100;
    t.items = {{5043, ui::WindowKind::ComboBox, u"", {65, 12, 85, 99}, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL}};
    FontDialog dialog(t);
    // Copied out while the dialog is open, because the box's window does not outlive DoModal.
    std::vector<CString> entries;
    // Set up before DoModal, which returns only once the dialog has closed. A failed ASSERT in
    // here leaves the lambda alone, and the checks after DoModal still run.
    ui.OnNextModal(u"Style", [&](UiDriver&) {
        entries = Entries(dialog.fontList);
        for (int i = 0; i < dialog.fontList.GetCount(); ++i) {
            const LOGFONT* description = EntryFont(dialog.fontList, i);
            ASSERT_NE(description, nullptr) << i;
            EXPECT_EQ(description->FaceName(), entries[size_t(i)]) << i;
            if (entries[size_t(i)] == fixture_fonts::kSans) {
                // Of the regular and the bold italic face, the regular one.
                EXPECT_EQ(description->lfWeight, FW_NORMAL);
                EXPECT_EQ(description->lfItalic, 0);
            }
        }
    });
    dialog.DoModal();

    EXPECT_EQ(std::set<CString>(entries.begin(), entries.end()), expected);
    // The set comparison above cannot see duplicates: entries A, A, B also give the set {A, B},
    // but have size 3 instead of 2.
    EXPECT_EQ(entries.size(), expected.size());  // no name twice
    // The order ignores case, so "alpha" comes before "Zeta", although a plain comparison of
    // character codes would put the capital first.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const CString& a, const CString& b) {
        return platform::ToLower(a) < platform::ToLower(b);
    }));
    const auto listed = [&](const CString& name) { return std::count(entries.begin(), entries.end(), name); };
    EXPECT_EQ(listed(fixture_fonts::kSans), 1);
    EXPECT_EQ(listed(u"FontAwesome"), 1);  // an icon font with a Unicode map
    EXPECT_EQ(listed(fixture_fonts::kSymbol), 0);
    EXPECT_EQ(listed(fixture_fonts::kBitmap), 0);
}

TEST(FontCombobox, OnlyTrueTypeFormatsWithoutTheSymbolMapAreListed) {
    const struct {
        CStringView format;
        bool symbol;
        bool listed;
    } cases[] = {
        {u"TrueType", false, true},
        {u"TrueType", true, false},
        {u"CFF", false, false},  // OpenType with PostScript outlines
        {u"Type 1", false, false},
        {u"PCF", false, false},
        {u"BDF", false, false},
        {u"Windows FNT", false, false},
        {u"truetype", false, false},  // the engine's name, exactly
        {u"", false, false},
    };
    for (const auto& c : cases) {
        // A fresh face for each case, so that the outcome depends only on the format and the
        // symbol flag set below.
        platform::FontFace face;
        face.family = u"Any";
        face.format = CString(c.format);
        face.symbol = c.symbol;
        EXPECT_EQ(IsListedFontFace(face), c.listed) << Utf8(c.format) << " symbol " << c.symbol;
    }
}

class OwnerDrawnFontList : public testing::TestWithParam<int> {};

// In an owner-drawn box each name comes in its own face at 9 points, on the
// selection colours or the window's, the previous font selected again.
TEST_P(OwnerDrawnFontList, DrawsEachNameInItsOwnFaceAtNinePoints) {
    const int dpi = GetParam();
    // The driver takes the resolution before any window exists, so the box is created under it.
    UiDriver ui(dpi);
    ASSERT_TRUE(fixture_fonts::Register());
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
    CFontCombobox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT,
                           RECT{0, 0, 200, 200}, &window, 5043));
    // The row height is 14 at both tested resolutions, unlike the font height checked below, which
    // follows the dpi.
    EXPECT_EQ(box.GetItemHeight(0), 14);
    // Looked up by name, since the position depends on which other fonts are installed. A missing
    // name gives a negative index.
    const int index = box.FindStringExact(-1, fixture_fonts::kSans);
    ASSERT_GE(index, 0);

    for (const bool selected : {false, true}) {
        // A new recording for each pass keeps the unselected drawing's calls out of the selected
        // one's.
        CRecordingDC dc(dpi, dpi);
        // The second row of a list with 14-pixel rows. A top other than 0 shows that drawing
        // follows the rectangle it is given.
        const RECT rect{0, 14, 200, 28};
        ui::input::DrawListItem(box.GetSafeHwnd(), index, dc, rect, selected ? ODS_SELECTED : 0);
        const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        const std::vector<DrawCall>& calls = dc.Calls();
        std::string lines;
        for (const DrawCall& call : calls) lines += ToString(call) + "\n";
        SCOPED_TRACE(lines);
        const auto find = [&](DrawCall::Op op) {
            return std::find_if(calls.begin(), calls.end(), [op](const DrawCall& c) { return c.op == op; });
        };
        const auto fill = find(DrawCall::Op::FillSolidRect);
        const auto font = find(DrawCall::Op::CreateFont);
        const auto name = find(DrawCall::Op::DrawText);
        // The iterators are dereferenced from here on, so a call that was not recorded has to end
        // the test first.
        ASSERT_TRUE(fill != calls.end() && font != calls.end() && name != calls.end());
        EXPECT_EQ(fill->rect, rect);
        EXPECT_EQ(fill->colour, back);
        EXPECT_EQ(font->description.FaceName(), fixture_fonts::kSans);
        // Negative, as GDI then takes it as character height: 9 points give -12 at 96 dpi and -15
        // at 120.
        EXPECT_EQ(font->description.lfHeight, -MulDiv(9, dpi, 72));
        EXPECT_EQ(font->description.lfWeight, FW_NORMAL);
        EXPECT_EQ(name->text, fixture_fonts::kSans);
        // Ties the text to the created font, which must therefore have been selected when the name
        // was drawn.
        EXPECT_EQ(name->font, font->font);
        EXPECT_EQ(name->colour, text);
        EXPECT_EQ(name->rect, rect);
        EXPECT_EQ(unsigned(name->value), DT_SINGLELINE | DT_VCENTER);
        // The context's own font again before the created one goes.
        const auto last = std::find_if(calls.rbegin(), calls.rend(),
                                       [](const DrawCall& c) { return c.op == DrawCall::Op::SelectObject; });
        ASSERT_NE(last, calls.rend());
        EXPECT_EQ(last->font, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, OwnerDrawnFontList, testing::Values(96, 120));

TEST(FontCombobox, AnEmptyOwnerDrawnBoxDrawsOnlyTheFocusRectangle) {
    UiDriver ui;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, u"Window", u"", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
    CFontCombobox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, RECT{0, 0, 200, 200},
                           &window, 5043));
    // The descriptions are the list's to free; taken here to empty it.
    for (int i = 0; i < box.GetCount(); ++i) delete EntryFont(box, i);
    // Comes after the deletes, since the item pointers can no longer be read once the entries are
    // gone.
    box.ResetContent();
    CRecordingDC dc;
    ui::input::Paint(box.GetSafeHwnd(), &dc);
    // One call in all, so an empty box gets neither a background fill nor any text.
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].op, DrawCall::Op::DrawFocusRect);
}

}  // namespace
