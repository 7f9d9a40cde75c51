// The Style page of the properties sheet: the look of the whole bar. It
// edits copies of the element's style settings, held in members named as
// the element's, so the sheet copies them in and back by ForEachStyleSetting.
#pragma once

#include <array>
#include <cstdint>

#include "controls/ColorPicker.h"
#include "controls/FontCombobox.h"
#include "platform/ui/Dialog.h"

class CStylePage : public CPropertyPage {
public:
    CStylePage();

    CString fontName;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;  // index into "normal", "italic", "bold", "bold italic"
    COLORREF textColor = 0;
    COLORREF textHoverColor = 0;
    COLORREF borderColor = 0;
    int32_t borderWidth = 0;
    COLORREF backgroundColor = 0;
    int32_t duration = 0;
    int32_t easing = 0;  // index into "linear" ... "cubic-bezier 8"
    int32_t spacing = 0;
    int32_t iconSize = 0;
    COLORREF shadowColor = 0;
    COLORREF shadowHoverColor = 0;
    int32_t shadowOffsetX = 0;
    int32_t shadowOffsetY = 0;
    int32_t shadowBlur = 0;
    int32_t shadowAlpha = 0;

    void OnHelp() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    // The font and size lists' selection changes.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::array<CColorPicker, 6> colorPickers;
    CFontCombobox fontList;
    CComboBox sizeList;
    std::array<CSpinButtonCtrl, 8> spinButtons;
};
