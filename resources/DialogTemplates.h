// The dialog templates of the properties dialogs, with the ids of every
// control their code addresses. Positions are in dialog units; each
// template is built once and lives for the rest of the process, as a
// dialog's template must outlive it.
#pragma once

#include "platform/ui/Dialog.h"

// The template resources.
constexpr int kItemEditorDialog = 31396;
constexpr int kStylePageDialog = 31397;
constexpr int kGeneralPageDialog = 31398;
constexpr int kPagePickerDialog = 31716;

// The General page: the menu tree, its commands and the icon font choice.
namespace generalpage {
constexpr int kMenuTree = 345;
constexpr int kAdd = 5027;
constexpr int kEdit = 5028;
constexpr int kDelete = 5029;
constexpr int kCopy = 606;
constexpr int kPaste = 1182;
constexpr int kMoveUp = 5037;
constexpr int kMoveDown = 5038;
constexpr int kIconFontLabel = 250;
constexpr int kIconFontList = 276;  // first entry "Font Awesome"
constexpr int kInlineSvg = 5058;
}  // namespace generalpage

// The Style page. Each spin button follows its edit box in the template, so
// it takes that box as its buddy.
namespace stylepage {
constexpr int kBackgroundColor = 5074;
constexpr int kBorderColor = 153;
constexpr int kBorderWidth = 5088;
constexpr int kBorderWidthSpin = 5089;
constexpr int kIconSize = 5084;
constexpr int kIconSizeSpin = 5085;
constexpr int kSpacing = 5093;
constexpr int kSpacingSpin = 5094;
constexpr int kTextColor = 149;
constexpr int kTextHoverColor = 151;
constexpr int kFontList = 5043;
constexpr int kSizeList = 5042;       // empty: the page fills in the sizes
constexpr int kFontStyleList = 276;   // "normal", "italic", "bold", "bold italic"
constexpr int kShadowColor = 152;
constexpr int kShadowHoverColor = 154;
constexpr int kShadowOffsetX = 609;
constexpr int kShadowOffsetXSpin = 611;
constexpr int kShadowOffsetY = 610;
constexpr int kShadowOffsetYSpin = 612;
constexpr int kShadowAlpha = 1006;
constexpr int kShadowAlphaSpin = 615;
constexpr int kShadowBlur = 1005;
constexpr int kShadowBlurSpin = 614;
constexpr int kEasingLabel = 252;
constexpr int kEasingList = 1129;  // "linear" ... "cubic-bezier 8", by index
constexpr int kDuration = 320;
constexpr int kDurationSpin = 324;
}  // namespace stylepage

// The menu item editor; also IDOK and IDCANCEL. The URL box, the page box,
// the file name box and the smart link list share one place, as do the
// Select and Browse buttons.
namespace itemeditor {
constexpr int kText = 142;
constexpr int kIconList = 5065;
constexpr int kColor = 5074;
constexpr int kLinkKindList = 148;   // the four link kinds, by index
constexpr int kLinkLabel = 5051;     // "&URL:", "&Page:", "T&o:" ...
constexpr int kUrlBox = 5040;
constexpr int kPageBox = 434;        // read-only, hidden at first
constexpr int kFileNameBox = 127;
constexpr int kSmartLinkList = 692;  // the eight smart link types, hidden at first
constexpr int kSelectPage = 192;     // hidden at first
constexpr int kBrowse = 128;         // hidden at first
constexpr int kBookmarkList = 265;   // sorted
constexpr int kTargetLabel = 427;
constexpr int kTargetKindList = 689;  // the three target kinds, by index
constexpr int kTargetValueLabel = 688;
constexpr int kTargetValueBox = 5018;  // "_blank", "_self", "_parent", "_top"
}  // namespace itemeditor

// The page picker, resizable; also IDOK and IDCANCEL.
namespace pagepicker {
constexpr int kSiteTree = 1006;
}  // namespace pagepicker

const ui::DialogTemplate& GeneralPageTemplate();
const ui::DialogTemplate& StylePageTemplate();
const ui::DialogTemplate& ItemEditorTemplate();
const ui::DialogTemplate& PagePickerTemplate();
