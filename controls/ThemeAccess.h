// The visual-styles drawing the colour button uses for its drop-down
// arrow, when the back-end provides it (the theme entries of its table).
// Without them, as in the headless back-end, IsAppThemed answers 0 and
// no theme opens, so the button draws the classic arrow.
//
// One theme stays cached between drawings: opening again for the same
// window and class list gives it back.
#pragma once

#include "platform/ui/Backend.h"

class ThemeAccess {
public:
    ThemeAccess() = default;
    ~ThemeAccess();  // closes the cached theme
    ThemeAccess(const ThemeAccess&) = delete;
    ThemeAccess& operator=(const ThemeAccess&) = delete;

    int IsAppThemed() const;
    // An empty class list stands for the window's class name. Null when no
    // theme opens.
    ui::HTHEME OpenTheme(HWND window, CStringView classList);
    // Draws a part of the open theme; 1, drawing nothing, without one.
    int DrawBackground(CDC& dc, int part, int state, const RECT& rect, const RECT* clip) const;
    // With `keep` the theme stays cached and 0 is returned; otherwise it is
    // closed (unless its window is gone) and forgotten, and the result is
    // the back-end's.
    int CloseTheme(bool keep);

private:
    ui::HTHEME m_theme = nullptr;
    CString m_classList;
    HWND m_window = nullptr;
};
