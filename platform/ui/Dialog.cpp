/*
 * Turns dialog templates into windows, runs them modally and moves values between controls and
 * members. DoModal makes the window hidden, sends WM_INITDIALOG, shows it and hands control to the
 * back-end's loop; EndDialog marks the record ended and stores the result, which DoModal reads
 * before it destroys the window. Nested dialogs share one stack of modal windows, whose last entry
 * owns the next dialog or message box that names no live parent. UpdateData passes one
 * CDataExchange through the DDX functions, and a refused field unwinds to it as an exception.
 */
#include <stdexcept>
#include <string>

#include "platform/ui/WindowRecord.h"

using ui::Find;

namespace ui {
namespace {

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct ExchangeFailure {};

// The open modal windows, outermost first. DoModal pushes at the back, so back() is the innermost;
// the local static is built on first use.
std::vector<HWND>& Modal() {
    static std::vector<HWND> modal;
    return modal;
}

// The owner of a new modal window: the given window's top level, else the
// innermost modal window.
HWND ModalOwner(const CWnd* parent) {
    if (parent != nullptr && Find(parent->m_hWnd) != nullptr) return TopLevelOf(parent->m_hWnd);
    return Modal().empty() ? nullptr : Modal().back();
}

// Optional white space, an optional sign, decimal digits that fit 32 bits,
// optional white space.
bool ParseInteger(CStringView text, int& value) {
    const CStringView trimmed = platform::TrimmedView(text);
    size_t i = !trimmed.empty() && (trimmed[0] == u'-' || trimmed[0] == u'+') ? 1 : 0;
    // Stops both an empty text (i and size are 0) and a lone sign (both are 1).
    if (i == trimmed.size()) return false;
    int64_t magnitude = 0;
    for (; i < trimmed.size(); ++i) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9') return false;
        magnitude = magnitude * 10 + (trimmed[i] - u'0');
        // The limit is one above INT32_MAX so that 2147483648 can pass for the sake of
        // -2147483648. Testing after each digit also keeps the 64-bit sum from overflowing on a
        // long run of digits.
        if (magnitude > int64_t(INT32_MAX) + 1) return false;
    }
    const int64_t signedValue = trimmed[0] == u'-' ? -magnitude : magnitude;
    // Refuses 2147483648 without a minus, which the loop let through. `value` is written only
    // after this, so a failed parse leaves it as it was.
    if (signedValue > INT32_MAX) return false;
    value = int(signedValue);
    return true;
}

// Throws for an id the dialog does not have. UpdateData catches only ExchangeFailure, so this
// exception goes on to UpdateData's caller and is not taken for a refused value.
HWND Control(CDataExchange* exchange, int id) {
    CWnd* control = exchange->m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr) throw std::invalid_argument("no control " + std::to_string(id) + " to exchange with");
    return control->m_hWnd;
}

}  // namespace

// Gives the stack itself, not a copy, so it changes under the caller as dialogs open and close.
const std::vector<HWND>& ModalWindows() { return Modal(); }

// Looks at direct children only, in list order. The one masked comparison wants the tab stop and
// visible bits set and the disabled bit clear; null when no child fits.
HWND FirstTabStop(HWND container) {
    for (HWND child : container->children) {
        if ((child->style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) return child;
    }
    return nullptr;
}

LOGFONT DialogFont(const DialogTemplate& dialogTemplate) {
    LOGFONT font;
    // A negative height asks for the character height, not the cell height. 8 points at 96 dpi
    // give -MulDiv(8, 96, 72) = -11.
    font.lfHeight = -MulDiv(dialogTemplate.fontPoints, ScreenDpi(), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.SetFaceName(dialogTemplate.fontName);
    return font;
}

DialogBaseUnits GetDialogBaseUnits(const LOGFONT& font) {
    const std::unique_ptr<CDC> dc = CreateScreenDC();
    const std::unique_ptr<CFont> made = dc->CreateFontIndirect(font);
    dc->SelectObject(made.get());
    const SIZE letters = dc->GetTextExtent(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // All divisions are in integers: a width of 313 gives 313 / 26 = 12, then (12 + 1) / 2 = 6.
    return DialogBaseUnits{(letters.cx / 26 + 1) / 2, letters.cy};
}

RECT DialogUnitsToPixels(const DialogRect& units, DialogBaseUnits base) {
    const int x = MulDiv(units.x, base.x, 4);
    const int y = MulDiv(units.y, base.y, 8);
    // Scaling the size apart from the position keeps equal sizes equal wherever they stand. With
    // base.x 6, x 5 and cx 5 give 8 and a right edge of 8 + 8 = 16, where mapping the edge 10
    // would give 15.
    return RECT{x, y, x + MulDiv(units.cx, base.x, 4), y + MulDiv(units.cy, base.y, 8)};
}

}  // namespace ui

// ---- CDialog --------------------------------------------------------------------

CDialog::CDialog(const ui::DialogTemplate& dialogTemplate, CWnd* parent)
    : m_pParentWnd(parent), dialogTemplate(dialogTemplate) {}

bool CDialog::CreateFromTemplate(CWnd* parent, bool child) {
    if (Find(m_hWnd) != nullptr) return false;
    const LOGFONT font = ui::DialogFont(dialogTemplate);
    baseUnits = ui::GetDialogBaseUnits(font);
    RECT rect = ui::DialogUnitsToPixels(ui::DialogRect{0, 0, dialogTemplate.cx, dialogTemplate.cy}, baseUnits);
    // The window stays hidden while its controls are made and WM_INITDIALOG runs; DoModal, or the
    // sheet for a page, shows it afterwards.
    DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    HWND parentWindow = parent != nullptr ? Find(parent->m_hWnd) : nullptr;
    if (child) {
        if (parentWindow == nullptr) return false;
        // The same template may describe a top-level dialog, so the frame styles that make no
        // sense inside a sheet are taken out for a page.
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD;
    } else {
        // Centred on the owner, or on the screen.
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parentWindow != nullptr) parent->GetWindowRect(&area);
        // A dialog 300 wide over an owner from 100 to 900 starts at 100 + (800 - 300) / 2 = 350.
        const int x = area.left + (area.Width() - rect.Width()) / 2;
        const int y = area.top + (area.Height() - rect.Height()) / 2;
        rect = RECT{x, y, x + rect.Width(), y + rect.Height()};
    }
    HWND window =
        ui::CreateRecord(ui::WindowKind::Dialog, dialogTemplate.title, style, rect, parentWindow, 0, this);
    window->font = font;
    ui::FinishCreate(window);
    for (const ui::DialogItem& item : dialogTemplate.items) {
        const DWORD itemStyle = item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
        HWND control = ui::CreateRecord(item.kind, item.text, itemStyle,
                                        ui::DialogUnitsToPixels(item.rect, baseUnits), window, item.id, nullptr);
        ui::FinishCreate(control);
        CComboBox entries;  // a view
        entries.m_hWnd = control;
        // Done for items of every kind, not only combo boxes: a property sheet's tab control gets
        // its captions as entries this way.
        for (const CString& entry : item.entries) entries.AddString(entry);
    }
    return true;
}

int CDialog::DoModal() {
    // Must be resolved before this window is pushed on the modal stack, or a dialog without a
    // parent would find itself as its owner.
    CWnd* const owner = FromHandle(ui::ModalOwner(m_pParentWnd));
    if (!CreateFromTemplate(owner, false)) return -1;
    // Kept apart from m_hWnd because handlers may destroy the window; Find(window) then tells
    // whether the record is still there.
    HWND const window = m_hWnd;
    // Remembered so that an owner that was disabled already stays disabled after this dialog
    // closes.
    const bool ownerWasEnabled = owner != nullptr && owner->IsWindowEnabled();
    if (owner != nullptr) owner->EnableWindow(false);
    ui::Modal().push_back(window);
    window->inModalLoop = true;
    // The handler may already call EndDialog here; the test below then skips both showing the
    // window and the loop.
    const bool focusFirst = SendMessage(WM_INITDIALOG) != 0;
    if (Find(window) != nullptr && !window->ended) {
        if (HWND first = focusFirst ? ui::FirstTabStop(window) : nullptr) ui::FocusControl(first);
        ShowWindow(SW_SHOW);
        ui::Backend().runModal(window);
    }
    if (Find(window) != nullptr && !window->ended) {
        // Goes through the command, not straight to EndDialog, so that an overridden OnCancel gets
        // its turn.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        if (Find(window) != nullptr && !window->ended) EndDialog(IDCANCEL);
    }
    // Read before DestroyWindow, as the result lives in the window's record. A window destroyed by
    // a handler counts as cancelled.
    const int result = Find(window) != nullptr ? window->result : IDCANCEL;
    std::erase(ui::Modal(), window);
    // The owner is enabled before the dialog is destroyed. On Windows the reverse order leaves no
    // enabled owner to activate, and another application's window may come to the front.
    if (owner != nullptr) owner->EnableWindow(ownerWasEnabled);
    if (Find(window) != nullptr) {
        window->inModalLoop = false;
        DestroyWindow();
    }
    return result;
}

void CDialog::EndDialog(int result) {
    HWND const window = Find(m_hWnd);
    // The first call wins: a later one cannot replace the stored result.
    if (window == nullptr || window->ended) return;
    // Set before the calls below, so that a handler they trigger which calls EndDialog again
    // returns at once.
    window->ended = true;
    window->result = result;
    ShowWindow(SW_HIDE);
    // inModalLoop is set before WM_INITDIALOG, so endModal can also be called for a dialog whose
    // loop has not started and will not.
    if (window->inModalLoop && ui::Backend().endModal) ui::Backend().endModal(window);
}

// Right and bottom are scaled as edges, not as sizes, so the result can differ by a pixel from
// DialogUnitsToPixels. The base units are 0 until CreateFromTemplate has run, and each edge then
// maps to 0.
void CDialog::MapDialogRect(RECT* rect) const {
    *rect = RECT{MulDiv(rect->left, baseUnits.x, 4), MulDiv(rect->top, baseUnits.y, 8),
                 MulDiv(rect->right, baseUnits.x, 4), MulDiv(rect->bottom, baseUnits.y, 8)};
}

// Nothing is rolled back on failure: members exchanged before the refused field keep their new
// values.
bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const ui::ExchangeFailure&) {
        return false;
    }
    return true;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control != nullptr && Find(control->m_hWnd) != nullptr) ui::FocusControl(control->m_hWnd);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED) return false;
    if (LOWORD(wParam) == IDOK) OnOK();
    else if (LOWORD(wParam) == IDCANCEL) OnCancel();
    else return false;
    return true;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog() ? 1 : 0;
    // Closing the window takes the same path as the Cancel button, so OnCancel decides what
    // happens and the base class does not see the message.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Data exchange --------------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int id) { return lastControl = ui::Control(this, id); }

HWND CDataExchange::PrepareEditCtrl(int id) { return PrepareCtrl(id); }

void CDataExchange::Fail() {
    if (Find(lastControl) != nullptr) ui::FocusControl(lastControl);
    // Unwinds out of DoDataExchange, so the fields after this one are not exchanged.
    throw ui::ExchangeFailure{};
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    CWnd* control = CWnd::FromHandle(exchange->PrepareEditCtrl(id));
    if (exchange->m_bSaveAndValidate) value = control->GetWindowText();
    else control->SetWindowText(value);
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    CWnd* control = CWnd::FromHandle(exchange->PrepareEditCtrl(id));
    if (!exchange->m_bSaveAndValidate) {
        control->SetWindowText(platform::ToString(value));
    } else if (!ui::ParseInteger(control->GetWindowText(), value)) {
        // The box comes before Fail, which throws; the focus is thus set after the box has closed.
        // The member still has its former value.
        AfxMessageBox(u"Please enter an integer.", MB_ICONEXCLAMATION);
        exchange->Fail();
    }
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    CComboBox box;  // a view
    box.m_hWnd = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) index = box.GetCurSel();
    else box.SetCurSel(index);
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    CButton button;  // a view
    button.m_hWnd = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) value = button.GetCheck();
    else button.SetCheck(value);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // DoDataExchange runs for loads and saves alike, so a control attached by an earlier run is
    // left alone.
    if (control.m_hWnd != nullptr) return;
    HWND const window = exchange->PrepareCtrl(id);
    if (!control.SubclassWindow(window)) {
        throw std::invalid_argument("control " + std::to_string(id) + " is already subclassed");
    }
}

// ---- Message box and common dialogs -----------------------------------------------

int AfxMessageBox(CStringView text, UINT type) {
    const auto& backend = ui::Backend();
    // Without a callback the answer is IDCANCEL, whatever buttons `type` asks for.
    return backend.messageBox ? backend.messageBox(ui::ModalOwner(nullptr), text, u"", type) : IDCANCEL;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_cc{flags, initial}, parent(parent) {}

int CColorDialog::DoModal() {
    ui::ColorDialogRequest request;
    request.owner = ui::ModalOwner(parent);
    request.initial = m_cc.rgbResult;
    request.fullOpen = (m_cc.Flags & CC_FULLOPEN) != 0;
    request.anyColor = (m_cc.Flags & CC_ANYCOLOR) != 0;
    // The callback writes to a local, so a cancelled dialog leaves the colour unchanged.
    COLORREF chosen = m_cc.rgbResult;
    if (!ui::Backend().chooseColor || !ui::Backend().chooseColor(request, chosen)) return IDCANCEL;
    m_cc.rgbResult = chosen;
    return IDOK;
}

CFileDialog::CFileDialog(bool open, CStringView defaultExtension, CStringView fileName, DWORD flags,
                         CStringView filter, CWnd* parent)
    : open(open), extension(defaultExtension), path(fileName), flags(flags), filter(filter), parent(parent) {}

int CFileDialog::DoModal() {
    ui::FileDialogRequest request;
    request.owner = ui::ModalOwner(parent);
    request.open = open;
    request.filter = filter;
    // `path` is both the suggestion and the result, so a second DoModal starts from the file
    // chosen last.
    request.fileName = path;
    request.defaultExtension = extension;
    request.hideReadOnly = (flags & OFN_HIDEREADONLY) != 0;
    CString chosen;
    if (!ui::Backend().chooseFile || !ui::Backend().chooseFile(request, chosen)) return IDCANCEL;
    path = chosen;
    return IDOK;
}

CFolderDialog::CFolderDialog(CStringView title, CStringView initialFolder, CWnd* parent)
    : title(title), path(initialFolder), parent(parent) {}

int CFolderDialog::DoModal() {
    const ui::UiBackend& backend = ui::Backend();
    // The version is tested first because a table older than 2 has no chooseFolder member to read.
    if (backend.version < 2 || !backend.chooseFolder) return IDCANCEL;
    ui::FolderDialogRequest request;
    request.owner = ui::ModalOwner(parent);
    request.title = title;
    request.initialFolder = path;
    CString chosen;
    if (!backend.chooseFolder(request, chosen)) return IDCANCEL;
    path = chosen;
    return IDOK;
}
