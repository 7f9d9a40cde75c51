// The colour button's drop-down: a borderless popup with a grid of 140 named
// colours, an optional default box above it and a "More Colors..." box
// below it that opens the platform's colour dialog. It follows the mouse and
// the arrow keys, names the colour under the pointer in a tooltip, and ends
// on a click, Enter, Space or Escape, or when the application is
// deactivated.
//
// The popup tells its picker window what happens, each message with the
// colour as wParam and 0 as lParam: PICKER_SELCHANGE for every cell that
// becomes hot, then exactly one of PICKER_SELENDOK and PICKER_SELENDCANCEL,
// however it closes (its owner going down included). It is made with new
// and deletes itself when its window is gone.
#pragma once

#include <span>

#include "platform/ui/Controls.h"

// The colour button's notifications; wParam is always a COLORREF.
constexpr UINT PICKER_SELCHANGE = WM_USER + 1001;     // a cell became hot
constexpr UINT PICKER_DROPDOWN = WM_USER + 1002;      // the popup opened
constexpr UINT PICKER_CLOSEUP = WM_USER + 1003;       // the popup has ended
constexpr UINT PICKER_SELENDOK = WM_USER + 1004;      // a colour was chosen
constexpr UINT PICKER_SELENDCANCEL = WM_USER + 1005;  // the choice was cancelled

class CColorPopup : public CWnd {
public:
    struct NamedColor {
        const char16_t* name;
        COLORREF color;
    };

    static constexpr int colorCount = 140;
    static constexpr int columns = 14;
    static constexpr int rows = (colorCount + columns - 1) / columns;
    // Cells besides the grid's 0..139 (row-major).
    static constexpr int NO_CELL = -1;
    static constexpr int MORE_COLORS_CELL = -2;
    static constexpr int DEFAULT_CELL = -3;

    // The grid's colours in cell order.
    static std::span<const NamedColor, colorCount> Colors();

    // Opens the popup at `point` (the screen position of the picker's
    // bottom-left corner), owned by the picker's window. An empty text
    // leaves its box out. When the window cannot be made the object stays
    // without one and the caller deletes it.
    CColorPopup(POINT point, COLORREF initial, CWnd* picker, CStringView defaultLabel, CStringView moreColorsLabel);

    // In client coordinates; the two boxes' rectangles for their cells.
    RECT CellRect(int cell) const;

    int boxSize = 0;  // one square grid cell, in pixels
    int margin = 0;
    int hotCell = NO_CELL;
    int chosenCell = NO_CELL;
    CString defaultText;
    CString moreColorsText;
    RECT defaultRect;
    RECT moreColorsRect;
    RECT windowRect;  // screen coordinates
    COLORREF initialColor;
    COLORREF currentColor;  // the colour to report
    int dpi = 96;
    bool inColorDialog = false;
    CToolTipCtrl toolTip;

    bool PreTranslateMessage(MSG* message) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* next) override;
    void OnActivateApp(bool active, uint32_t threadId) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    bool HasDefault() const { return !defaultText.empty(); }
    bool HasMoreColors() const { return !moreColorsText.empty(); }
    // A length at the screen's resolution.
    int Scaled(int value) const;
    void Layout();
    int FindCell(COLORREF color) const;
    int CellFrom(int row, int column) const;
    bool IsHighlighted(int cell) const { return cell == hotCell || cell == chosenCell; }
    void FillBackground(CDC& dc, const RECT& rect, int cell) const;
    void FrameIfHighlighted(CDC& dc, const RECT& rect, int cell) const;
    void DrawCell(CDC& dc, int cell);
    void DrawDefaultBox(CDC& dc);
    void DrawMoreColorsBox(CDC& dc);
    void ChangeHotCell(int cell);
    void MoveHotCell(UINT key);
    void EndSelection(UINT message);
    void Cancel();
    // Sends the end notification, the first time only.
    void Notify(UINT message, COLORREF color);
    // Notify, then close unless the colour dialog is open.
    void Close(UINT message, COLORREF color);

    HWND m_picker;
    LOGFONT m_font;
    CPalette m_palette;
    HWND m_previousFocus = nullptr;
    bool m_finished = false;
};
