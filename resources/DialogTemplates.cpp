/*
 * Describes four dialogs as data: two property pages, the item editor and the page picker. Small
 * helpers turn an id, a text and a rectangle into an item of the right window kind and style, and
 * each Make function fills the item list of an empty Frame. The order of that list matters,
 * because a spin button belongs to the box before it and a label's access key leads to the control
 * after it. The functions at the end build each template once and hand out the same constant
 * object from then on.
 */
#include "resources/DialogTemplates.h"

using ui::DialogItem;
using ui::DialogTemplate;
using ui::WindowKind;

namespace {

// The tab stop is part of these defaults, so a caller that passes a style of its own must add
// WS_TABSTOP again, as the check box and the OK buttons do.
constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEditBox = ES_AUTOHSCROLL | WS_TABSTOP;
// Only lets the user pick an entry; kEditableCombo also takes typed text, which may scroll past
// the width of the box.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_TABSTOP;
constexpr DWORD kEditableCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP;
// Buddy of the box before it, at that box's right edge, a plain integer in
// it, stepped by the arrow keys too; no wrapping at the ends.
constexpr DWORD kSpinButton = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// Pages lose their frame in the sheet.
constexpr DWORD kPropertyPage = WS_CHILD;
constexpr DWORD kModalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kResizableDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;

// Only a frame drawn around other items, not their parent: what lies inside it is still placed
// relative to the dialog. The id -1 is shared, so a group cannot be found by its id.
DialogItem Group(CStringView text, ui::DialogRect rect) { return {-1, WindowKind::Button, text, rect, BS_GROUPBOX}; }

// Pass an id only for a label that must be found later. In Windows the access key of a label moves
// the focus to the next control that can take it, so the label has to stand right before its
// control.
DialogItem Label(CStringView text, ui::DialogRect rect, int id = -1) {
    return {id, WindowKind::Static, text, rect, SS_LEFT};
}

DialogItem Button(int id, CStringView text, ui::DialogRect rect, DWORD style = kPushButton, bool hidden = false) {
    return {id, WindowKind::Button, text, rect, style, {}, hidden};
}

DialogItem Edit(int id, ui::DialogRect rect, DWORD style = kEditBox, bool hidden = false) {
    return {id, WindowKind::Edit, u"", rect, style, {}, hidden};
}

// In Windows the height of a drop-down combo box includes its opened list, which is why these
// rectangles are much taller than the 12 units of an edit box.
DialogItem Combo(int id, ui::DialogRect rect, DWORD style, std::vector<CString> entries = {}, bool hidden = false) {
    return {id, WindowKind::ComboBox, u"", rect, style, std::move(entries), hidden};
}

// The spin button of the edit box `box`, which must be the item before it.
DialogItem Spin(int id, const DialogItem& box) {
    constexpr int kWidth = 10;
    // Covers the last 10 units of the box: for a box at x 245 and 40 wide, the spin button starts
    // at 275 and ends with the box at 285.
    return {id, WindowKind::UpDown, u"", {box.rect.x + box.rect.cx - kWidth, box.rect.y, kWidth, box.rect.cy},
            kSpinButton};
}

// The Style page's labels: a left column before the controls at 64 or 65,
// a right one before those at 245.
DialogItem LeftLabel(CStringView text, int y, int id = -1) { return Label(text, {12, y, 50, 12}, id); }
// Ends at 177 + 65 = 242, 3 units short of its control.
DialogItem RightLabel(CStringView text, int y) { return Label(text, {177, y, 65, 12}); }

// A template without its controls; every one has an 8-point font.
DialogTemplate Frame(int id, CStringView title, DWORD style, int cx, int cy, CStringView fontName) {
    DialogTemplate t;
    t.id = id;
    t.title = title;
    t.style = style;
    t.cx = cx;
    t.cy = cy;
    t.fontName = fontName;
    t.fontPoints = 8;
    return t;
}

// An edit box with its spin button, after the label given.
void AddSpinBox(DialogTemplate& t, DialogItem label, int box, int spin, ui::DialogRect rect) {
    t.items.push_back(std::move(label));
    t.items.push_back(Edit(box, rect));
    // Spin returns a new item by value, so the reference to the box is no longer needed when
    // push_back grows the list.
    t.items.push_back(Spin(spin, t.items.back()));
}

DialogTemplate MakeGeneralPage() {
    using namespace generalpage;
    DialogTemplate t = Frame(kGeneralPageDialog, u"General", kPropertyPage, 350, 278, u"MS Sans Serif");
    // The tree and the button column both end at 223 (17 + 206 and 209 + 14). The buttons follow
    // each other in steps of 18, so the next one below Paste would go at y 107.
    t.items = {
        Group(u"Menu Items", {6, 4, 338, 228}),
        {kMenuTree, WindowKind::TreeView, u"", {14, 17, 264, 206},
         TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | WS_TABSTOP},
        Button(kAdd, u"&Add...", {285, 17, 50, 14}),
        Button(kEdit, u"&Edit...", {285, 35, 50, 14}),
        Button(kDelete, u"&Delete", {285, 53, 50, 14}),
        Button(kCopy, u"&Copy", {285, 71, 50, 14}),
        Button(kPaste, u"&Paste", {285, 89, 50, 14}),
        Button(kMoveUp, u"Move &Up", {285, 191, 50, 14}),
        Button(kMoveDown, u"Move &Down", {285, 209, 50, 14}),
        Group(u"Icon Font Library", {6, 236, 338, 36}),
        Label(u"Icon Font:", {12, 250, 37, 12}, kIconFontLabel),
        Combo(kIconFontList, {57, 250, 100, 49}, kDropList, {u"Font Awesome"}),
        Button(kInlineSvg, u"Publish icons as inline SVG", {196, 250, 101, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
    };
    return t;
}

DialogTemplate MakeStylePage() {
    using namespace stylepage;
    DialogTemplate t = Frame(kStylePageDialog, u"Style", kPropertyPage, 350, 278, u"MS Sans Serif");
    // This assignment replaces the whole list, so it has to come before the first AddSpinBox;
    // everything later is appended.
    t.items = {
        Group(u"General", {6, 4, 338, 87}),
        LeftLabel(u"Background:", 16),
        Button(kBackgroundColor, u"Background", {65, 16, 85, 12}),
        LeftLabel(u"Border:", 33),
        Button(kBorderColor, u"Border", {65, 33, 85, 12}),
    };
    AddSpinBox(t, RightLabel(u"Border width:", 33), kBorderWidth, kBorderWidthSpin, {245, 33, 40, 12});
    AddSpinBox(t, LeftLabel(u"Icon Size:", 51), kIconSize, kIconSizeSpin, {65, 51, 40, 12});
    AddSpinBox(t, LeftLabel(u"Spacing:", 68), kSpacing, kSpacingSpin, {65, 68, 40, 12});
    // The font and size lists have no entries in the template. CBS_SORT orders the fonts by name
    // as they are added, so a font's index need not match the order of adding.
    t.items.insert(t.items.end(), {
        Group(u"Menu Items", {6, 94, 338, 68}),
        LeftLabel(u"Text:", 106),
        Button(kTextColor, u"Text", {65, 106, 85, 12}),
        RightLabel(u"Text (hover):", 106),
        Button(kTextHoverColor, u"Text Hover", {245, 106, 85, 12}),
        LeftLabel(u"Font:", 123),
        Combo(kFontList, {65, 123, 85, 99}, kDropList | CBS_SORT),
        RightLabel(u"Size:", 123),
        Combo(kSizeList, {245, 123, 40, 99}, kDropList),
        LeftLabel(u"Style:", 140),
        Combo(kFontStyleList, {65, 140, 85, 51}, kDropList, {u"normal", u"italic", u"bold", u"bold italic"}),
        Group(u"Text Shadow", {6, 166, 338, 68}),
        LeftLabel(u"&Shadow:", 179),
        Button(kShadowColor, u"", {64, 179, 85, 12}),
        RightLabel(u"Shadow (hover):", 179),
        Button(kShadowHoverColor, u"", {245, 179, 85, 12}),
    });
    // Appended column by column, both offsets first and then alpha and blur, so the list order
    // runs down the left side before the right.
    AddSpinBox(t, LeftLabel(u"Offset x:", 197), kShadowOffsetX, kShadowOffsetXSpin, {64, 197, 40, 12});
    AddSpinBox(t, LeftLabel(u"Offset y:", 214), kShadowOffsetY, kShadowOffsetYSpin, {64, 214, 40, 12});
    AddSpinBox(t, RightLabel(u"Alpha:", 197), kShadowAlpha, kShadowAlphaSpin, {245, 197, 40, 12});
    AddSpinBox(t, RightLabel(u"Bl&ur:", 214), kShadowBlur, kShadowBlurSpin, {245, 214, 40, 12});
    // The easing list is not sorted, so its entries keep this order: "linear" is index 0 and
    // "cubic-bezier 1" is index 5. A new entry in the middle would shift the indexes after it.
    t.items.insert(t.items.end(), {
        Group(u"Animation", {6, 238, 338, 34}),
        LeftLabel(u"Easing:", 250, kEasingLabel),
        Combo(kEasingList, {65, 250, 85, 80}, kDropList,
              {u"linear", u"ease", u"ease-in", u"ease-out", u"ease-in-out", u"cubic-bezier 1", u"cubic-bezier 2",
               u"cubic-bezier 3", u"cubic-bezier 4", u"cubic-bezier 5", u"cubic-bezier 6", u"cubic-bezier 7",
               u"cubic-bezier 8"}),
    });
    AddSpinBox(t, RightLabel(u"Duration:", 250), kDuration, kDurationSpin, {245, 250, 40, 12});
    // Starts 4 units after the duration box, which ends at 245 + 40 = 285.
    t.items.push_back(Label(u"ms", {289, 250, 20, 12}));
    return t;
}

DialogTemplate MakeItemEditor() {
    using namespace itemeditor;
    DialogTemplate t = Frame(kItemEditorDialog, u"Add Menu Item", kModalDialog, 300, 228, u"MS Shell Dlg");
    // Gives the bare `true` at the end of a call a name. It sets only the state an item starts in.
    constexpr bool kHidden = true;
    // Several link controls share one place: the URL, page, file name and smart link boxes all
    // start at (62, 105), and the Select and Browse buttons both sit at (237, 122). Move one and
    // the others must follow. The target value box is editable, so its four entries are
    // suggestions and a frame name can be typed instead.
    t.items = {
        Group(u"General", {6, 3, 288, 68}),
        Label(u"Te&xt:", {12, 16, 49, 12}),
        Edit(kText, {62, 16, 225, 12}),
        Label(u"&Icon:", {12, 33, 49, 12}),
        // Every entry is measured, so the glyphs get the height they need.
        Combo(kIconList, {62, 33, 100, 175}, kDropList | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS),
        Label(u"&Color:", {12, 50, 49, 12}),
        Button(kColor, u"Color", {62, 50, 100, 12}),
        Group(u"Link", {6, 75, 288, 67}),
        Label(u"&Link To:", {12, 88, 49, 12}),
        Combo(kLinkKindList, {62, 88, 100, 50}, kDropList,
              {u"External web address", u"Page in this project", u"Email address", u"File"}),
        Label(u"&URL:", {12, 105, 49, 12}, kLinkLabel),
        Combo(kUrlBox, {62, 105, 225, 72}, kEditableCombo),
        Edit(kPageBox, {62, 105, 225, 12}, kEditBox | ES_READONLY, kHidden),
        Edit(kFileNameBox, {62, 105, 225, 12}),
        Combo(kSmartLinkList, {62, 105, 225, 30}, kDropList,
              {u"Parent Page", u"Child Page", u"Next Page", u"Previous Page ", u"Back",
               u"Close the current browser window", u"Print the current page", u"Reload Page"},
              kHidden),
        Button(kSelectPage, u"&Select...", {237, 122, 50, 14}, kPushButton, kHidden),
        Button(kBrowse, u"&Browse...", {237, 122, 50, 14}, kPushButton, kHidden),
        Label(u"Book&mark:", {12, 122, 49, 12}),
        Combo(kBookmarkList, {62, 122, 100, 75}, kDropList | CBS_SORT),
        Group(u"Target Window or Frame", {6, 146, 288, 54}),
        Label(u"&Target:", {12, 160, 49, 12}, kTargetLabel),
        Combo(kTargetKindList, {62, 160, 140, 67}, kDropList,
              {u"Open in the same browser window", u"Open in a new browser window",
               u"Open in another window or frame"}),
        Label(u"&Value:", {210, 160, 22, 12}, kTargetValueLabel),
        Combo(kTargetValueBox, {237, 160, 50, 67}, kEditableCombo, {u"_blank", u"_self", u"_parent", u"_top"}),
        Button(IDOK, u"OK", {189, 208, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, u"Cancel", {244, 208, 50, 14}),
    };
    return t;
}

DialogTemplate MakePagePicker() {
    DialogTemplate t = Frame(kPagePickerDialog, u"Select Page", kResizableDialog, 300, 254, u"MS Shell Dlg");
    // The tree ends at 8 + 221 = 229, 5 units above the buttons. IDOK and IDCANCEL are the ids
    // that Windows dialogs also send for Enter and Esc.
    t.items = {
        {pagepicker::kSiteTree, WindowKind::TreeView, u"", {7, 8, 285, 221},
         TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP},
        Button(IDOK, u"OK", {187, 234, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, u"Cancel", {242, 234, 50, 14}),
    };
    return t;
}

}  // namespace

const DialogTemplate& GeneralPageTemplate() {
    // Built on the first call, even if several threads make it at once, and valid until the
    // program ends. Callers share it, so one that needs changes must work on a copy.
    static const DialogTemplate t = MakeGeneralPage();
    return t;
}

const DialogTemplate& StylePageTemplate() {
    static const DialogTemplate t = MakeStylePage();
    return t;
}

const DialogTemplate& ItemEditorTemplate() {
    static const DialogTemplate t = MakeItemEditor();
    return t;
}

const DialogTemplate& PagePickerTemplate() {
    // If building throws, the static stays unset and the next call builds it again.
    static const DialogTemplate t = MakePagePicker();
    return t;
}
