/*
 * Runs a property sheet as an ordinary dialog whose template is computed from its pages. DoModal
 * lays out the tab control and buttons around the largest page and enters CDialog's loop;
 * OnInitDialog then shows the starting page. SetActivePage and the tab's notifications both ask
 * the page being left through OnKillActive and end in ShowPage, which makes a page's window on
 * first use and keeps `active` and the tab in step. Pages are held as plain pointers, so they must
 * stay alive while the sheet uses them.
 */
#include <algorithm>
#include <iterator>

#include "platform/ui/WindowRecord.h"

using ui::Find;

namespace {

// The sheet's layout in dialog units of its first page's font: a margin,
// the tab control with its header row around the largest page, and a row
// of buttons below it.
constexpr int kMargin = 4;
constexpr int kTabHeader = 14;
constexpr int kTabBorder = 2;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

ui::DialogRect PageArea(const ui::DialogTemplate& layout) {
    // Relies on DoModal putting the tab control first in the layout. For a page of 200 by 100 with
    // three buttons the tab is 204 by 116 at (4, 4), which gives the area (6, 18) with size 200 by
    // 100.
    const ui::DialogRect& tab = layout.items.front().rect;
    return ui::DialogRect{tab.x + kTabBorder, tab.y + kTabHeader, tab.cx - 2 * kTabBorder,
                          tab.cy - kTabHeader - kTabBorder};
}

}  // namespace

CPropertyPage::CPropertyPage(const ui::DialogTemplate& dialogTemplate, CStringView caption)
    : CDialog(dialogTemplate), caption(caption.empty() ? dialogTemplate.title : CString(caption)) {}

bool CPropertyPage::OnSetActive() { return true; }
bool CPropertyPage::OnKillActive() { return UpdateData(true); }

// The controls were already saved by OnKillActive, either when the page was left or at the start
// of Apply, so no UpdateData is needed here.
bool CPropertyPage::OnApply() {
    OnOK();
    return true;
}

// Replaces CDialog's version, which would end and hide the page's own window; closing is up to the
// sheet.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
void CPropertyPage::OnHelp() {}

// `layout` is filled in by DoModal before the base class reads it.
CPropertySheet::CPropertySheet(CStringView caption, CWnd* parent, UINT selectPage)
    : CDialog(layout, parent), caption(caption) {
    m_psh.nStartPage = selectPage;
}

// Pages must be added before DoModal, which makes the tabs from this list once.
void CPropertySheet::AddPage(CPropertyPage* page) {
    pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < int(pages.size()) ? pages[size_t(index)] : nullptr;
}

// `active` is -1 while no page is shown, which GetPage turns into null.
CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(active); }

int CPropertySheet::DoModal() {
    if (pages.empty()) return -1;
    const ui::DialogTemplate& first = pages.front()->GetTemplate();
    int pageCx = 0;
    int pageCy = 0;
    for (const CPropertyPage* page : pages) {
        pageCx = std::max(pageCx, page->GetTemplate().cx);
        pageCy = std::max(pageCy, page->GetTemplate().cy);
    }
    // Starts afresh so that a second DoModal does not add another tab control and row of buttons.
    // The base class holds a reference to this same object and sees what is filled in here.
    layout = ui::DialogTemplate{};
    layout.title = caption;
    // The page area is worked out in units of the sheet's font, so it fits pages that use the
    // first page's font.
    layout.fontName = first.fontName;
    layout.fontPoints = first.fontPoints;
    struct Button {
        int id;
        const char16_t* text;
        bool shown;
    };
    const Button buttons[] = {{IDOK, u"OK", true},
                              {IDCANCEL, u"Cancel", true},
                              {ID_APPLY_NOW, u"&Apply", !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                              {IDHELP, u"Help", (m_psh.dwFlags & PSH_HASHELP) != 0}};
    const int shown = int(std::count_if(std::begin(buttons), std::end(buttons), [](const Button& b) { return b.shown; }));
    // Three buttons take 3 * 50 + 2 * 4 = 158 units.
    const int buttonsCx = shown * kButtonWidth + (shown - 1) * kButtonGap;
    ui::DialogItem tab;
    tab.id = AFX_IDC_TAB_CONTROL;
    tab.kind = ui::WindowKind::Tab;
    tab.style = WS_TABSTOP;
    // At least as wide as the button row, so that right-aligned buttons cannot start left of the
    // margin.
    tab.rect = ui::DialogRect{kMargin, kMargin, std::max(pageCx + 2 * kTabBorder, buttonsCx),
                              pageCy + kTabHeader + kTabBorder};
    for (const CPropertyPage* page : pages) tab.entries.push_back(page->GetCaption());
    layout.items.push_back(tab);
    const int right = tab.rect.x + tab.rect.cx;
    // With a tab 204 wide, `right` is 208 and three buttons start at 50, 104 and 158.
    int x = right - buttonsCx;
    const int y = tab.rect.y + tab.rect.cy + kMargin;
    for (const Button& button : buttons) {
        if (!button.shown) continue;
        ui::DialogItem item;
        item.id = button.id;
        item.kind = ui::WindowKind::Button;
        item.text = button.text;
        item.style = WS_TABSTOP | (button.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                     (button.id == ID_APPLY_NOW ? WS_DISABLED : 0);
        item.rect = ui::DialogRect{x, y, kButtonWidth, kButtonHeight};
        layout.items.push_back(item);
        x += kButtonWidth + kButtonGap;
    }
    layout.cx = right + kMargin;
    layout.cy = y + kButtonHeight + kMargin;
    // The first ShowPage must find no current page to hide, even when the sheet was run before.
    active = -1;
    const int result = CDialog::DoModal();
    active = -1;
    return result;
}

bool CPropertySheet::OnInitDialog() {
    // A starting page out of range falls back to the first.
    const int start = m_psh.nStartPage < pages.size() ? int(m_psh.nStartPage) : 0;
    ShowPage(start);
    // The focus goes to the page's first control that takes it.
    CPropertyPage* page = GetActivePage();
    HWND const first = page != nullptr ? ui::FirstTabStop(page->m_hWnd) : nullptr;
    if (first == nullptr) return true;
    ui::FocusControl(first);
    // True would make DoModal move the focus to the sheet's own first tab stop, the tab control.
    return false;
}

bool CPropertySheet::SetActivePage(int index) {
    if (GetPage(index) == nullptr) return false;
    // Showing the current page again succeeds without saving it.
    if (index == active) return true;
    if (CPropertyPage* current = GetActivePage(); current != nullptr && !current->OnKillActive()) return false;
    ShowPage(index);
    return true;
}

// Does not call OnKillActive itself: a caller that leaves a page must have done so before.
void CPropertySheet::ShowPage(int index) {
    CPropertyPage* page = pages[size_t(index)];
    if (Find(m_hWnd) == nullptr) return;
    if (CPropertyPage* current = GetActivePage()) current->ShowWindow(SW_HIDE);
    if (Find(page->m_hWnd) == nullptr) {
        RECT area = ui::DialogUnitsToPixels(PageArea(layout), ui::GetDialogBaseUnits(GetFont()));
        if (!page->CreateFromTemplate(this, true)) return;
        RECT own;
        page->GetClientRect(&own);
        // Only the corner comes from the area; the page keeps its own size, so a small page is not
        // stretched to the largest.
        page->MoveWindow(RECT{area.left, area.top, area.left + own.Width(), area.top + own.Height()}, false);
        // Pages do not go through CDialog::DoModal, so the message that loads their controls is
        // sent here, once for each window made.
        page->SendMessage(WM_INITDIALOG);
    }
    active = index;
    if (HWND tab = Find(GetDlgItem(AFX_IDC_TAB_CONTROL) ? GetDlgItem(AFX_IDC_TAB_CONTROL)->m_hWnd : nullptr)) {
        // Written straight into the record: the notifications of a user's tab change would lead
        // back to this method.
        tab->selection = index;
        ui::PeerChanged(tab, ui::kPeerSelection);
    }
    if (CWnd* help = GetDlgItem(IDHELP)) help->EnableWindow((page->m_psp.dwFlags & PSP_HASHELP) != 0);
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
}

bool CPropertySheet::Apply() {
    // The active page has not been left yet, so its controls are saved first; pages left earlier
    // were saved then.
    if (CPropertyPage* current = GetActivePage(); current != nullptr && !current->OnKillActive()) return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (Find(pages[i]->m_hWnd) == nullptr) continue;
        // Pages applied before the one that refuses stay applied.
        if (!pages[i]->OnApply()) {
            ShowPage(int(i));
            return false;
        }
    }
    return true;
}

bool CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
        case IDOK:
            if (Apply()) EndDialog(IDOK);
            return true;
        case ID_APPLY_NOW: Apply(); return true;
        case IDCANCEL:
            // Pages never shown have no window and are not told of the cancel.
            for (CPropertyPage* page : pages) {
                if (Find(page->m_hWnd) != nullptr) page->OnCancel();
            }
            EndDialog(IDCANCEL);
            return true;
        case IDHELP:
            if (CPropertyPage* page = GetActivePage()) page->OnHelp();
            return true;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

bool CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != uintptr_t(AFX_IDC_TAB_CONTROL)) return CDialog::OnNotify(wParam, lParam, result);
    if (header->code == TCN_SELCHANGING) {
        CPropertyPage* current = GetActivePage();
        *result = current != nullptr && !current->OnKillActive() ? 1 : 0;
        return true;
    }
    if (header->code == TCN_SELCHANGE) {
        // The tab already holds the new selection when this notification arrives, and the old page
        // was asked during TCN_SELCHANGING.
        ShowPage(header->hwndFrom->selection);
        return true;
    }
    return false;
}
