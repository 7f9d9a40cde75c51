/*
 * Draws the button, opens the popup on a click and relays the popup's messages to the button's
 * parent. Layout fixes the size and arrowRect once, before the first drawing, and DrawItem then
 * places the arrow and swatch from them. From OpenPopup until an end message reaches WindowProc,
 * the active flag keeps the button drawn as pressed. The popup owns itself, so the picker keeps no
 * pointer to it and learns the result from the messages alone.
 */
#include "controls/ColorPicker.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ui/Backend.h"

namespace {

// The parts of the visual style's combo box that draw the arrow.
constexpr int kDropDownButton = 1;
constexpr int kStateNormal = 1;
constexpr int kStatePressed = 3;

// Read afresh for each classic drawing, so a change of the system colours shows at the next
// repaint.
FrameColors ClassicColors() {
    return FrameColors{GetSysColor(COLOR_BTNFACE),   GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DLIGHT),
                       GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW),   GetSysColor(COLOR_BTNTEXT)};
}

}  // namespace

CColorPicker::CColorPicker() : selectedColor(GetSysColor(COLOR_BTNFACE)) {}

void CColorPicker::SetDefaultBoxText(const char16_t* text) { defaultText = text != nullptr ? CString(text) : CString(); }

// The owner-draw style is added to what the button already has; nothing is removed from it.
void CColorPicker::PreSubclassWindow() {
    ModifyStyle(0, BS_OWNERDRAW);
    Layout();
    CButton::PreSubclassWindow();
}

// With edges of 2 pixels and scroll thumbs of 16, the arrow is max(10, 16) = 16 pixels square, the
// height becomes 16 + 4 = 20, and a width below 2 * (16 + 2) = 36 is raised to 36. A wider button
// keeps its width; the height is replaced whatever it was.
void CColorPicker::Layout() {
    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    const int arrow = std::max(std::max(5 * edgeX, GetSystemMetrics(SM_CXHTHUMB)),
                               std::max(5 * edgeY, GetSystemMetrics(SM_CYVTHUMB)));
    RECT rect;
    GetWindowRect(&rect);
    // GetWindowRect answers screen coordinates, while a child window is moved in those of its
    // parent.
    if (const CWnd* parent = GetParent(); parent != nullptr && (GetStyle() & WS_CHILD)) parent->ScreenToClient(&rect);
    rect.right = rect.left + std::max(int(rect.Width()), 2 * (arrow + edgeX));
    rect.bottom = rect.top + arrow + 2 * edgeY;
    MoveWindow(rect);
    // Measured after the move, since the arrow hangs from the new right edge.
    RECT client;
    GetClientRect(&client);
    arrowRect = RECT{client.right - arrow - edgeX, client.top + edgeY, client.right - edgeX, client.bottom - edgeY};
}

void CColorPicker::DrawItem(DRAWITEMSTRUCT* item) {
    CDC& dc = *item->pDC;
    // While the popup is open the button looks pressed, although the mouse button is up.
    const UINT state = item->itemState | (active ? ODS_SELECTED : 0);
    const bool disabled = (state & ODS_DISABLED) != 0;
    DrawArrow(dc, (state & ODS_SELECTED) != 0, disabled);

    dc.FrameRect(item->rcItem, CBrush(GetSysColor(COLOR_BTNSHADOW)));

    const RECT& area = item->rcItem;
    // In an item of 100 by 20 with a 16 pixel arrow the swatch is (3, 3) to (81, 18).
    RECT swatch{area.left + 3, area.top + 3, area.right - 3 - arrowRect.Width(), area.bottom - 3 + 1};
    // The automatic colour is a marker, not a colour to paint, so it shows as the button's face,
    // as a disabled button does.
    const bool plain = disabled || selectedColor == AutomaticColor;
    dc.FillSolidRect(swatch, plain ? GetSysColor(COLOR_BTNFACE) : selectedColor);

    if (state & ODS_FOCUS) {
        swatch = RECT{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
        dc.DrawFocusRect(swatch);
    }
}

void CColorPicker::DrawArrow(CDC& dc, bool pressed, bool disabled) {
    if (m_theme.IsAppThemed()) {
        // The dialog stands for the application's main window, which this
        // layer does not have.
        const CWnd* main = GetTopLevelParent();
        if (m_theme.OpenTheme(main != nullptr ? main->GetSafeHwnd() : nullptr, u"COMBOBOX") != nullptr) {
            m_theme.DrawBackground(dc, kDropDownButton, pressed ? kStatePressed : kStateNormal, arrowRect, nullptr);
            m_theme.CloseTheme(true);  // cached for the next drawing
            return;
        }
    }
    // Reached when no theme is active and also when the theme's data cannot be opened.
    const unsigned state = DFCS_SCROLLDOWN | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
    dc.DrawFrameControl(arrowRect, DFC_SCROLL, state, ClassicColors());
}

// Notifications other than a click go to the base class.
bool CColorPicker::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) {
        return CButton::OnChildNotify(message, wParam, lParam, result);
    }
    OpenPopup();
    *result = 0;
    return true;
}

// The flag is set before the popup is built, because the popup takes the focus as it appears and a
// repaint during that should already show the button pressed.
void CColorPicker::OpenPopup() {
    active = true;
    RECT rect;
    GetWindowRect(&rect);
    auto* popup = new CColorPopup(POINT{rect.left, rect.bottom}, selectedColor, this, defaultText, moreColorsText);
    if (popup->GetSafeHwnd() == nullptr) {
        // Without a window it neither shows nor ends, nor frees itself.
        delete popup;
        active = false;
    }
    NotifyParent(PICKER_DROPDOWN, selectedColor);
}

void CColorPicker::NotifyParent(UINT message, COLORREF color) const {
    if (const CWnd* parent = GetParent()) parent->SendMessage(message, color, LPARAM(GetDlgCtrlID()));
}

LRESULT CColorPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PICKER_SELCHANGE:
            // The colour shown stays until the selection ends.
            NotifyParent(message, COLORREF(wParam));
            return 0;
        case PICKER_SELENDOK:
        // A cancelled popup sends the colour it started with, so both endings can store wParam.
        // The state is updated before the parent is told, so a handler that reads selectedColor or
        // active finds the final values.
        case PICKER_SELENDCANCEL:
            active = false;
            selectedColor = COLORREF(wParam);
            Invalidate();
            NotifyParent(PICKER_CLOSEUP, selectedColor);
            NotifyParent(message, selectedColor);
            return 0;
        default: return CButton::WindowProc(message, wParam, lParam);
    }
}

// A missing control and one of another class both give a null picker here, and both throw.
void DDX_PickerColor(CDataExchange* exchange, int id, int& value) {
    auto* picker = dynamic_cast<CColorPicker*>(CWnd::FromHandle(exchange->PrepareCtrl(id)));
    if (picker == nullptr) throw std::invalid_argument("control " + std::to_string(id) + " is not a colour picker");
    if (exchange->m_bSaveAndValidate) {
        value = int(picker->selectedColor);
    } else {
        picker->selectedColor = COLORREF(value);
        picker->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}
