/*
 * Checks the four dialog templates first as data and then as live windows. The data tests walk
 * tables of expected titles, rectangles, style bits, ids and list entries, and look items up with
 * FindItem. The window tests go through OpenTemplate, which shows a template under a UiDriver and
 * runs a step while it is open, so the controls that were built can be compared with the items
 * they came from. The tables hold the template functions themselves, and an id of -1 marks items
 * that have no id of their own.
 */
#include "resources/DialogTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/String.h"
#include "tests/support/UiDriver.h"

using ui::DialogItem;
using ui::DialogTemplate;
using ui::WindowKind;

namespace {

using TemplateFn = const DialogTemplate& (*)();

// Several items can share the id -1, so for these the text is the key; with any other id the text
// is ignored, and callers that care about it compare it themselves. The first match wins, so a
// duplicate goes unnoticed here. The result points into the template's own item list, and is null
// when nothing matches.
const DialogItem* FindItem(const DialogTemplate& t, int id, CStringView text) {
    const auto item = std::find_if(t.items.begin(), t.items.end(), [&](const DialogItem& i) {
        return id != -1 ? i.id == id : i.id == -1 && i.text == text;
    });
    return item != t.items.end() ? &*item : nullptr;
}

TEST(DialogTemplates, EachHasItsTitleSizeFontAndFrame) {
    const struct {
        TemplateFn get;
        int id;
        const char16_t* title;
        int cx;
        int cy;
        const char16_t* font;
        DWORD frame;  // the frame bits that must be there
    } cases[] = {
        {GeneralPageTemplate, 31398, u"General", 350, 278, u"MS Sans Serif", WS_CHILD},
        {StylePageTemplate, 31397, u"Style", 350, 278, u"MS Sans Serif", WS_CHILD},
        {ItemEditorTemplate, 31396, u"Add Menu Item", 300, 228, u"MS Shell Dlg", WS_POPUP | WS_CAPTION | DS_MODALFRAME},
        // Resizable, with the system menu and the maximize box.
        {PagePickerTemplate, 31716, u"Select Page", 300, 254, u"MS Shell Dlg",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX},
    };
    for (const auto& c : cases) {
        const DialogTemplate& t = c.get();
        EXPECT_EQ(t.id, c.id);
        EXPECT_EQ(t.title, c.title) << c.id;
        EXPECT_EQ(t.cx, c.cx) << c.id;
        EXPECT_EQ(t.cy, c.cy) << c.id;
        // Dialog units scale with the font, so another face or size would move and resize the
        // controls on screen even with their rectangles unchanged.
        EXPECT_EQ(t.fontName, c.font) << c.id;
        EXPECT_EQ(t.fontPoints, 8) << c.id;
        // Only the presence of the listed bits is checked; a template may carry more of them.
        EXPECT_EQ(t.style & c.frame, c.frame) << c.id;
    }
    // The loop above cannot show that a bit is absent, so the missing modal frame of the resizable
    // picker is checked by itself.
    EXPECT_FALSE(PagePickerTemplate().style & DS_MODALFRAME);
}

struct ControlCase {
    TemplateFn get;
    int id;  // -1: the unnamed item with this text
    WindowKind kind;
    const char16_t* text;
    ui::DialogRect rect;
    // The pair can demand that a style is absent as well as present: mask ES_READONLY with bits 0
    // means the box must be editable. BS_PUSHBUTTON is itself 0, so a plain button can only be
    // told by comparing the whole type field under BS_TYPEMASK. A mask of 0 checks no style at
    // all.
    DWORD mask;  // of these style bits, exactly `bits` are set
    DWORD bits;
    bool hidden;
};

constexpr DWORD kTreeStyles =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT;
// The low two bits hold the kind of combo box as a number, not as flags: CBS_DROPDOWN is 2 and
// CBS_DROPDOWNLIST is 3. Both bits must be in the mask, or one kind would pass for the other.
constexpr DWORD kComboStyles = 0x3 | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
constexpr DWORD kSpinStyles = UDS_WRAP | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ALIGNLEFT | UDS_AUTOBUDDY |
                              UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// UDS_WRAP and UDS_ALIGNLEFT are in the mask but not here, so a spin button that has either of
// them fails.
constexpr DWORD kSpinBits = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

class TellingControl : public testing::TestWithParam<ControlCase> {};

TEST_P(TellingControl, HasItsKindTextPlaceAndStyles) {
    const ControlCase& c = GetParam();
    const DialogItem* item = FindItem(c.get(), c.id, c.text);
    // Stops the test for a missing item, since the checks below read through the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, c.kind);
    EXPECT_EQ(item->text, c.text);
    EXPECT_EQ(item->rect.x, c.rect.x);
    EXPECT_EQ(item->rect.y, c.rect.y);
    EXPECT_EQ(item->rect.cx, c.rect.cx);
    EXPECT_EQ(item->rect.cy, c.rect.cy);
    EXPECT_EQ(item->style & c.mask, c.bits);
    EXPECT_EQ(item->hidden, c.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TellingControl,
    testing::Values(
        // General page: no label editing in the menu tree.
        ControlCase{GeneralPageTemplate, 345, WindowKind::TreeView, u"", {14, 17, 264, 206}, kTreeStyles,
                    TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT, false},
        ControlCase{GeneralPageTemplate, 5037, WindowKind::Button, u"Move &Up", {285, 191, 50, 14}, BS_TYPEMASK,
                    BS_PUSHBUTTON, false},
        ControlCase{GeneralPageTemplate, 276, WindowKind::ComboBox, u"", {57, 250, 100, 49}, kComboStyles,
                    CBS_DROPDOWNLIST, false},
        ControlCase{GeneralPageTemplate, 5058, WindowKind::Button, u"Publish icons as inline SVG",
                    {196, 250, 101, 10}, BS_TYPEMASK, BS_AUTOCHECKBOX, false},
        ControlCase{GeneralPageTemplate, -1, WindowKind::Button, u"Icon Font Library", {6, 236, 338, 36},
                    BS_TYPEMASK, BS_GROUPBOX, false},
        // Style page: colour buttons are plain until the picker subclasses
        // them; spin buttons neither wrap nor group thousands.
        ControlCase{StylePageTemplate, 152, WindowKind::Button, u"", {64, 179, 85, 12}, BS_TYPEMASK, BS_PUSHBUTTON,
                    false},
        ControlCase{StylePageTemplate, 5088, WindowKind::Edit, u"", {245, 33, 40, 12}, ES_READONLY, 0, false},
        ControlCase{StylePageTemplate, 5089, WindowKind::UpDown, u"", {275, 33, 10, 12}, kSpinStyles, kSpinBits,
                    false},
        ControlCase{StylePageTemplate, 5043, WindowKind::ComboBox, u"", {65, 123, 85, 99}, kComboStyles,
                    CBS_DROPDOWNLIST | CBS_SORT, false},
        ControlCase{StylePageTemplate, 5042, WindowKind::ComboBox, u"", {245, 123, 40, 99}, kComboStyles,
                    CBS_DROPDOWNLIST, false},
        ControlCase{StylePageTemplate, 252, WindowKind::Static, u"Easing:", {12, 250, 50, 12}, 0, 0, false},
        ControlCase{StylePageTemplate, -1, WindowKind::Static, u"Bl&ur:", {177, 214, 65, 12}, 0, 0, false},
        ControlCase{StylePageTemplate, -1, WindowKind::Static, u"ms", {289, 250, 20, 12}, 0, 0, false},
        // Item editor: four controls share the link's place.
        ControlCase{ItemEditorTemplate, 5065, WindowKind::ComboBox, u"", {62, 33, 100, 175}, kComboStyles,
                    CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, false},
        ControlCase{ItemEditorTemplate, 5040, WindowKind::ComboBox, u"", {62, 105, 225, 72}, kComboStyles,
                    CBS_DROPDOWN, false},
        ControlCase{ItemEditorTemplate, 434, WindowKind::Edit, u"", {62, 105, 225, 12}, ES_READONLY, ES_READONLY,
                    true},
        ControlCase{ItemEditorTemplate, 127, WindowKind::Edit, u"", {62, 105, 225, 12}, ES_READONLY, 0, false},
        ControlCase{ItemEditorTemplate, 692, WindowKind::ComboBox, u"", {62, 105, 225, 30}, kComboStyles,
                    CBS_DROPDOWNLIST, true},
        ControlCase{ItemEditorTemplate, 128, WindowKind::Button, u"&Browse...", {237, 122, 50, 14}, BS_TYPEMASK,
                    BS_PUSHBUTTON, true},
        ControlCase{ItemEditorTemplate, 265, WindowKind::ComboBox, u"", {62, 122, 100, 75}, kComboStyles,
                    CBS_DROPDOWNLIST | CBS_SORT, false},
        ControlCase{ItemEditorTemplate, 688, WindowKind::Static, u"&Value:", {210, 160, 22, 12}, 0, 0, false},
        ControlCase{ItemEditorTemplate, 5018, WindowKind::ComboBox, u"", {237, 160, 50, 67}, kComboStyles,
                    CBS_DROPDOWN, false},
        ControlCase{ItemEditorTemplate, IDOK, WindowKind::Button, u"OK", {189, 208, 50, 14}, BS_TYPEMASK,
                    BS_DEFPUSHBUTTON, false},
        ControlCase{ItemEditorTemplate, -1, WindowKind::Button, u"Target Window or Frame", {6, 146, 288, 54},
                    BS_TYPEMASK, BS_GROUPBOX, false},
        // Page picker: lines at the root, no full-row selection.
        ControlCase{PagePickerTemplate, 1006, WindowKind::TreeView, u"", {7, 8, 285, 221}, kTreeStyles,
                    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, false},
        ControlCase{PagePickerTemplate, IDCANCEL, WindowKind::Button, u"Cancel", {242, 234, 50, 14}, BS_TYPEMASK,
                    BS_PUSHBUTTON, false}));

// The two checks work together: each listed id must occur once, and the equal totals then leave no
// room for an id the table lacks. A multiset is needed because a set would swallow a duplicate.
// Ids are unique only within one template: 276 is on both the General and the Style page, and 1006
// on the Style page and in the page picker.
TEST(DialogTemplates, EveryControlIdIsThereExactlyOnce) {
    const struct {
        TemplateFn get;
        std::vector<int> ids;
    } cases[] = {
        {GeneralPageTemplate, {345, 5027, 5028, 5029, 606, 1182, 5037, 5038, 250, 276, 5058}},
        {StylePageTemplate, {5074, 153, 5088, 5089, 5084, 5085, 5093, 5094, 149, 151, 5043, 5042, 276, 152,
                             154, 609, 611, 610, 612, 1006, 615, 1005, 614, 252, 1129, 320, 324}},
        {ItemEditorTemplate, {142, 5065, 5074, 148, 5051, 5040, 434, 127, 692, 192, 128, 265, 427, 689, 688, 5018,
                              IDOK, IDCANCEL}},
        {PagePickerTemplate, {1006, IDOK, IDCANCEL}},
    };
    for (const auto& c : cases) {
        const DialogTemplate& t = c.get();
        std::multiset<int> ids;
        for (const DialogItem& item : t.items)
            if (item.id != -1) ids.insert(item.id);
        for (int id : c.ids) EXPECT_EQ(ids.count(id), 1u) << t.id << ": " << id;
        EXPECT_EQ(ids.size(), c.ids.size()) << t.id << ": ids the tables do not name";
    }
}

// Whole vectors are compared, so the order of the entries counts as much as their text. An empty
// list is an expectation too: the template must bring no entries for that control.
TEST(DialogTemplates, FixedListEntriesComeWithTheTemplate) {
    const struct {
        TemplateFn get;
        int id;
        std::vector<CString> entries;
    } cases[] = {
        {GeneralPageTemplate, 276, {u"Font Awesome"}},
        {StylePageTemplate, 276, {u"normal", u"italic", u"bold", u"bold italic"}},
        {StylePageTemplate, 1129,
         {u"linear", u"ease", u"ease-in", u"ease-out", u"ease-in-out", u"cubic-bezier 1", u"cubic-bezier 2",
          u"cubic-bezier 3", u"cubic-bezier 4", u"cubic-bezier 5", u"cubic-bezier 6", u"cubic-bezier 7",
          u"cubic-bezier 8"}},
        // The sizes and the fonts are filled in when the page starts.
        {StylePageTemplate, 5042, {}},
        {StylePageTemplate, 5043, {}},
        {ItemEditorTemplate, 148, {u"External web address", u"Page in this project", u"Email address", u"File"}},
        {ItemEditorTemplate, 689,
         {u"Open in the same browser window", u"Open in a new browser window", u"Open in another window or frame"}},
        {ItemEditorTemplate, 5018, {u"_blank", u"_self", u"_parent", u"_top"}},
        // "Previous Page " keeps its trailing space.
        {ItemEditorTemplate, 692,
         {u"Parent Page", u"Child Page", u"Next Page", u"Previous Page ", u"Back", u"Close the current browser window",
          u"Print the current page", u"Reload Page"}},
        {ItemEditorTemplate, 265, {}},
    };
    for (const auto& c : cases) {
        // The empty text is no condition, because each id in this table is a real one.
        const DialogItem* item = FindItem(c.get(), c.id, u"");
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->entries, c.entries) << c.get().id << ": " << c.id;
    }
}

// Opens a template as its dialog would: a page inside a sheet, any other
// modally; the step runs with it open.
void OpenTemplate(const DialogTemplate& t, const std::function<void(UiDriver&)>& step) {
    UiDriver ui;
    if (t.style & WS_CHILD) {
        // The page is declared before the sheet that is given its address, so it is destroyed
        // after the sheet.
        CPropertyPage page(t);
        CPropertySheet sheet(u"Glidebar");
        sheet.AddPage(&page);
        // The step is registered before DoModal, which does not return until the window has
        // closed. It is matched by the sheet's title, not by the page's own.
        ui.OnNextModal(u"Glidebar", step);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    } else {
        CDialog dialog(t);
        ui.OnNextModal(t.title, step);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // A step that never ran would take its expectations with it and the test would pass without
    // checking anything; none may be left waiting.
    EXPECT_EQ(headless::PendingSteps(), 0u) << t.id;
}

TEST(DialogTemplates, EveryTemplateBuildsWithEachControlOfItsKind) {
    for (TemplateFn get : {GeneralPageTemplate, StylePageTemplate, ItemEditorTemplate, PagePickerTemplate}) {
        const DialogTemplate& t = get();
        OpenTemplate(t, [&](UiDriver& d) {
            for (const DialogItem& item : t.items) {
                // Controls are looked up by id, which cannot single out one of the items that
                // share -1.
                if (item.id == -1) continue;
                const CWnd* control = d.Control(item.id);
                ASSERT_NE(control, nullptr) << t.id << ": " << item.id;
                EXPECT_EQ(control->GetKind(), item.kind) << t.id << ": " << item.id;
                EXPECT_EQ(d.IsVisible(item.id), !item.hidden) << t.id << ": " << item.id;
                if (item.kind == WindowKind::ComboBox) {
                    // The windows here are plain CDialog and CPropertyPage objects, so no code of
                    // the real dialogs fills the lists. The count must therefore be that of the
                    // template: 4 for the link types, 0 for the font sizes.
                    EXPECT_EQ(static_cast<const CComboBox*>(control)->GetCount(), int(item.entries.size()))
                        << t.id << ": " << item.id;
                }
            }
        });
    }
}

// Each spin button takes the edit box before it as its buddy and sits at
// that box's right edge.
TEST(DialogTemplates, SpinButtonsHoldToTheirEditBoxes) {
    // The partners cannot be worked out from the ids, as 611 belongs to 609 and 615 to 1006, so
    // each pair is written out. With UDS_AUTOBUDDY the partner comes from the order of the items,
    // and moving an edit box or spin button in the template can break a pair.
    const struct {
        int spin;
        int box;
    } cases[] = {{5089, 5088}, {5085, 5084}, {5094, 5093}, {611, 609}, {612, 610}, {615, 1006}, {614, 1005},
                 {324, 320}};
    OpenTemplate(StylePageTemplate(), [&](UiDriver& d) {
        for (const auto& c : cases) {
            const auto* spin = static_cast<const CSpinButtonCtrl*>(d.Control(c.spin));
            ASSERT_NE(spin, nullptr) << c.spin;
            ASSERT_NE(spin->GetBuddy(), nullptr) << c.spin;
            EXPECT_EQ(spin->GetBuddy()->GetDlgCtrlID(), c.box) << c.spin;
            RECT box;
            RECT arrows;
            // Both rectangles are in screen coordinates, so their edges can be compared directly.
            d.Control(c.box)->GetWindowRect(&box);
            spin->GetWindowRect(&arrows);
            // In the template the two overlap: box 5088 runs from 245 to 285 units and its spin
            // button 5089 from 275 to 285. UDS_ALIGNRIGHT makes the box give up the width of the
            // arrows, so in the window the edges meet.
            EXPECT_EQ(arrows.left, box.right) << c.spin;
            EXPECT_EQ(arrows.top, box.top) << c.spin;
        }
    });
}

// The editor as it first opens, before its code lays out the link: the
// page box, the smart link list and both buttons hidden in the shared place.
TEST(DialogTemplates, ItemEditorAt96Dpi) {
    std::string dump;
    // The text is taken inside the step, because the controls are gone once the dialog has closed.
    OpenTemplate(ItemEditorTemplate(), [&](UiDriver& d) { dump = d.Dump(); });
    // With this font a unit is 1.75 pixels wide and 1.625 high, and position and size are rounded
    // separately. Edit 127 at x 62, width 225, starts at 108.5, rounded to 109, and is 393.75,
    // rounded to 394, wide, so it ends at 503; rounding its right edge of 287 units would give
    // 502. Combo boxes show their closed height: 5065 is 175 units high in the template, which
    // includes the dropped list, but 19 pixels here.
    EXPECT_EQ(dump,
              "Dialog 0 \"Add Menu Item\" (697,354)-(1222,725)\n"
              "  GroupBox -1 \"General\" (11,5)-(515,116)\n"
              "  Label -1 \"Te&xt:\" (21,26)-(107,46)\n"
              "  Edit 142 \"\" (109,26)-(503,46) focus\n"
              "  Label -1 \"&Icon:\" (21,54)-(107,74)\n"
              "  DropList 5065 \"\" (109,54)-(284,73) entries=0 sel=-1\n"
              "  Label -1 \"&Color:\" (21,81)-(107,101)\n"
              "  Button 5074 \"Color\" (109,81)-(284,101)\n"
              "  GroupBox -1 \"Link\" (11,122)-(515,231)\n"
              "  Label -1 \"&Link To:\" (21,143)-(107,163)\n"
              "  DropList 148 \"\" (109,143)-(284,164) entries=4 sel=-1\n"
              "  Label 5051 \"&URL:\" (21,171)-(107,191)\n"
              "  ComboBox 5040 \"\" (109,171)-(503,192) entries=0 sel=-1\n"
              "  Edit 434 \"\" (109,171)-(503,191) hidden readonly\n"
              "  Edit 127 \"\" (109,171)-(503,191)\n"
              "  DropList 692 \"\" (109,171)-(503,192) hidden entries=8 sel=-1\n"
              "  Button 192 \"&Select...\" (415,198)-(503,221) hidden\n"
              "  Button 128 \"&Browse...\" (415,198)-(503,221) hidden\n"
              "  Label -1 \"Book&mark:\" (21,198)-(107,218)\n"
              "  DropList 265 \"\" (109,198)-(284,219) entries=0 sel=-1\n"
              "  GroupBox -1 \"Target Window or Frame\" (11,237)-(515,325)\n"
              "  Label 427 \"&Target:\" (21,260)-(107,280)\n"
              "  DropList 689 \"\" (109,260)-(354,281) entries=3 sel=-1\n"
              "  Label 688 \"&Value:\" (368,260)-(407,280)\n"
              "  ComboBox 5018 \"\" (415,260)-(503,281) entries=4 sel=-1\n"
              "  DefButton 1 \"OK\" (331,338)-(419,361)\n"
              "  Button 2 \"Cancel\" (427,338)-(515,361)\n");
}

}  // namespace
