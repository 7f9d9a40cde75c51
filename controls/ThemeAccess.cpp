/*
 * Keeps one open theme together with the window and class list it was opened for. OpenTheme sets
 * all three, DrawBackground uses the theme, and CloseTheme clears them.
 */
#include "controls/ThemeAccess.h"

ThemeAccess::~ThemeAccess() { CloseTheme(false); }

int ThemeAccess::IsAppThemed() const { return ui::IsAppThemed() ? 1 : 0; }

ui::HTHEME ThemeAccess::OpenTheme(HWND window, CStringView classList) {
    const CWnd* const object = CWnd::FromHandle(window);
    const CString list =
        !classList.empty() || object == nullptr ? CString(classList) : platform::FromUtf8(ui::KindName(object->GetKind()));
    // A matching handle is not enough: the window may have been destroyed since, so it must still
    // exist for the theme to be reused.
    if (m_theme != nullptr && window == m_window && platform::EqualsNoCase(list, m_classList) && IsWindow(window))
        return m_theme;
    // The old theme goes first, so a failed opening leaves the cache empty and not holding a theme
    // for another window.
    CloseTheme(false);
    const ui::HTHEME theme = ui::OpenThemeData(window, list);
    if (theme != nullptr) {
        m_theme = theme;
        m_classList = list;
        m_window = window;
    }
    return theme;
}

int ThemeAccess::DrawBackground(CDC& dc, int part, int state, const RECT& rect, const RECT* clip) const {
    return ui::DrawThemeBackground(m_theme, dc, part, state, rect, clip);
}

int ThemeAccess::CloseTheme(bool keep) {
    if (keep) return 0;
    // Nothing to close once the theme's window is gone.
    const int result = m_theme != nullptr && IsWindow(m_window) ? ui::CloseThemeData(m_theme) : 0;
    m_theme = nullptr;
    m_classList.clear();
    m_window = nullptr;
    return result;
}
