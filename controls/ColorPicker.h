// The colour button: an owner-drawn push button showing a swatch of its
// colour and a drop-down arrow. A click opens a CColorPopup below it; the
// popup's notifications are passed on to the button's parent with the
// button's control id as lParam (see ColorPopup.h), PICKER_DROPDOWN when it
// opens and PICKER_CLOSEUP before the end notification.
//
// A dialog attaches it to a button of its template with DDX_Control and
// exchanges its colour with DDX_PickerColor.
#pragma once

#include "controls/ColorPopup.h"
#include "controls/ThemeAccess.h"
#include "platform/ui/Dialog.h"

class CColorPicker : public CButton {
public:
    CColorPicker();

    // The popup's default box label (the automatic colour); null or empty
    // leaves the box out.
    void SetDefaultBoxText(const char16_t* text);

    COLORREF selectedColor;  // the button face's colour until one is set
    bool active = false;     // the popup is open
    CString defaultText;
    CString moreColorsText = u"More Colors...";
    RECT arrowRect;  // client coordinates

protected:
    // The layer calls this both after creating the window and after
    // subclassing one: the button becomes owner-drawn and takes its size.
    void PreSubclassWindow() override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The click, reflected by the parent.
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The popup's notifications.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void DrawArrow(CDC& dc, bool pressed, bool disabled);
    void OpenPopup();
    void NotifyParent(UINT message, COLORREF color) const;

    ThemeAccess m_theme;
};

// Saving writes the picker's colour into `value`; loading sets the picker's
// colour and repaints it at once. The control must have been attached to a
// CColorPicker (DDX_Control) before.
void DDX_PickerColor(CDataExchange* exchange, int id, int& value);
