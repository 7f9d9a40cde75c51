/*
 * Moves the style settings between the page's members and its controls. Two tables tie colour
 * buttons and number boxes to members through member pointers, and DoDataExchange and OnInitDialog
 * loop over them. The font name and size stay out of the data exchange: OnInitDialog selects them
 * in their lists and OnCommand stores a new choice, so a value that a list cannot show survives.
 */
#include "dialogs/StylePage.h"

#include "dialogs/HelpDocument.h"
#include "platform/FontList.h"
#include "resources/DialogTemplates.h"

namespace {

using namespace stylepage;

struct ColorButton {
    int id;
    COLORREF CStylePage::*color;
};
// Row i uses colorPickers[i], so a new row needs a larger array in the header.
constexpr ColorButton kColorButtons[] = {
    {kBackgroundColor, &CStylePage::backgroundColor}, {kBorderColor, &CStylePage::borderColor},
    {kTextColor, &CStylePage::textColor},             {kTextHoverColor, &CStylePage::textHoverColor},
    {kShadowColor, &CStylePage::shadowColor},         {kShadowHoverColor, &CStylePage::shadowHoverColor},
};

// The spin's range binds only its arrows: a value typed into the box is
// kept as typed.
struct SpinBox {
    int box;
    int spin;
    int32_t CStylePage::*value;
    int lower;
    int upper;
};
// Row i uses spinButtons[i], whose size must keep up with the rows. Spacing is the one value whose
// arrows go below zero.
constexpr SpinBox kSpinBoxes[] = {
    {kBorderWidth, kBorderWidthSpin, &CStylePage::borderWidth, 0, 999},
    {kIconSize, kIconSizeSpin, &CStylePage::iconSize, 0, 999},
    {kSpacing, kSpacingSpin, &CStylePage::spacing, -999, 999},
    {kShadowOffsetX, kShadowOffsetXSpin, &CStylePage::shadowOffsetX, 0, 255},
    {kShadowOffsetY, kShadowOffsetYSpin, &CStylePage::shadowOffsetY, 0, 255},
    {kShadowAlpha, kShadowAlphaSpin, &CStylePage::shadowAlpha, 0, 255},
    {kShadowBlur, kShadowBlurSpin, &CStylePage::shadowBlur, 0, 255},
    {kDuration, kDurationSpin, &CStylePage::duration, 0, 9999},
};

constexpr int kFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22,
                              24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96};

}  // namespace

CStylePage::CStylePage() : CPropertyPage(StylePageTemplate()) {}

void CStylePage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    for (size_t i = 0; i < std::size(kColorButtons); ++i) {
        const auto& [id, color] = kColorButtons[i];
        DDX_Control(exchange, id, colorPickers[i]);
        // COLORREF is unsigned and the exchange works on an int, so the colour passes through a
        // local. The casts keep all 32 bits: 0xFFFFFFFF becomes -1 and comes back as 0xFFFFFFFF.
        int value = int(this->*color);
        DDX_PickerColor(exchange, id, value);
        this->*color = COLORREF(value);
    }
    for (size_t i = 0; i < std::size(kSpinBoxes); ++i) {
        DDX_Text(exchange, kSpinBoxes[i].box, this->*kSpinBoxes[i].value);
        DDX_Control(exchange, kSpinBoxes[i].spin, spinButtons[i]);
    }
    DDX_Control(exchange, kFontList, fontList);
    DDX_Control(exchange, kSizeList, sizeList);
    // These two lists are exchanged by position, so the order of their entries gives the stored
    // number its meaning: fontStyle 2 is bold.
    DDX_CBIndex(exchange, kFontStyleList, fontStyle);
    DDX_CBIndex(exchange, kEasingList, easing);
}

bool CStylePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();

    // A font that is not installed shows an "Arial" face instead, or where
    // none is installed the face the name is drawn with; fontName stays
    // until the user picks one.
    int font = fontList.FindString(-1, fontName);
    // FindString accepts an entry that merely begins with the text, so "Arial Black" can serve
    // where plain "Arial" is missing.
    if (font == CB_ERR) font = fontList.FindString(0, u"Arial");
    if (font == CB_ERR) font = fontList.FindStringExact(-1, platform::MatchedFontFamily(fontName));
    // If all three searches fail, CB_ERR (-1) clears the selection. Selecting from code sends no
    // CBN_SELCHANGE, so fontName is not overwritten here.
    fontList.SetCurSel(font);

    // A size not in the list shows no selection and is kept.
    for (const int size : kFontSizes) {
        // Uses the index AddString returns, not a count of the loop, as a sorting list would put
        // "10" before "6".
        const int index = sizeList.AddString(platform::ToString(size));
        if (size == fontSize) sizeList.SetCurSel(index);
    }

    for (size_t i = 0; i < std::size(kSpinBoxes); ++i) {
        spinButtons[i].SetRange32(kSpinBoxes[i].lower, kSpinBoxes[i].upper);
    }
    return true;
}

bool CStylePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE) {
        const int id = int(LOWORD(wParam));
        if (id == kFontList && fontList.GetCurSel() != CB_ERR) {
            // Reads the list entry, not the box's own text, which may still be the old one during
            // CBN_SELCHANGE.
            fontName = fontList.GetLBText(fontList.GetCurSel());
            return true;
        }
        if (id == kSizeList && sizeList.GetCurSel() != CB_ERR) {
            fontSize = platform::ParseLeadingInt(sizeList.GetLBText(sizeList.GetCurSel()));
            return true;
        }
    }
    // Changes in the style and easing lists also pass through here; their members are filled at
    // the next data exchange.
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CStylePage::OnHelp() { OpenHelpDocument(); }
