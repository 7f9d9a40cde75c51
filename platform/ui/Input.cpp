/*
 * Turns input from outside, such as mouse events, keys, typed text and picks in a list, tree or
 * tab, into the messages and notifications that handlers expect. Mouse and ordinary key messages
 * are offered to PreTranslateMessage before they are sent; Enter, Escape and Tab in a dialog's
 * standard controls become commands or focus moves instead. Typed text and picks are dropped
 * unless AcceptsInput allows the window. Handlers can destroy windows during a send, which is why
 * Find is asked again between steps.
 */
#include <algorithm>

#include "platform/ui/WindowRecord.h"

namespace ui::input {
namespace {

// A window without a parent leads on to its owner, so the walk in Deliver goes from a control
// through its dialog to the window that opened it.
HWND Up(HWND window) { return window->parent != nullptr ? window->parent : window->owner; }

// PreTranslateMessage of the target and its parents, then the message.
void Deliver(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{target, message, wParam, lParam, POINT{}};
    // lParam holds client coordinates, while MSG::pt is in screen coordinates. Other messages
    // leave pt at its default.
    if (message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK) {
        msg.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        CWnd::FromHandle(target)->ClientToScreen(&msg.pt);
    }
    for (HWND window = target; Find(window) != nullptr; window = Up(window)) {
        // The first window to return true uses the message up, and the target does not receive it.
        if (CWnd::FromHandle(window)->PreTranslateMessage(&msg)) return;
    }
    ::SendMessage(target, message, wParam, lParam);
}

bool IsGroupBox(HWND window) {
    return window->kind == WindowKind::Button && (window->style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The deepest visible child under the point, the first made winning, as
// the platform's z-order has it; group boxes let the point through.
HWND HitTest(HWND window, POINT& point) {
    // Each pass goes one level down and makes `point` relative to the child found, which the
    // caller relies on: (50, 40) over a child at (30, 25) becomes (20, 15). Disabled children are
    // found too; Mouse sorts them out.
    for (bool descended = true; descended;) {
        descended = false;
        for (HWND child : window->children) {
            if (!(child->style & WS_VISIBLE) || IsGroupBox(child) || !PtInRect(child->rect, point)) continue;
            point.x -= child->rect.left;
            point.y -= child->rect.top;
            window = child;
            descended = true;
            break;
        }
    }
    return window;
}

// Windows of other kinds, such as an application's own, get Enter, Escape and Tab as plain
// WM_KEYDOWN messages even inside a dialog.
bool IsStandardControl(HWND window) {
    switch (window->kind) {
        case WindowKind::Dialog:
        case WindowKind::Button:
        case WindowKind::Static:
        case WindowKind::Edit:
        case WindowKind::ComboBox:
        case WindowKind::TreeView:
        case WindowKind::UpDown:
        case WindowKind::Tab: return true;
        default: return false;
    }
}

// The controls of a dialog, its pages' too, in creation order.
std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> all;
    // A depth-first walk with its own stack. Children go on in reverse so that the first made
    // comes off first: A, a page P holding p1 and p2, then B come out as A, P, p1, p2, B.
    std::vector<HWND> pending(dialog->children.rbegin(), dialog->children.rend());
    while (!pending.empty()) {
        HWND window = pending.back();
        pending.pop_back();
        all.push_back(window);
        pending.insert(pending.end(), window->children.rbegin(), window->children.rend());
    }
    return all;
}

HWND ControlById(HWND dialog, int id) {
    for (HWND control : Controls(dialog)) {
        // Controls also lists the page windows, which are dialogs made with id 0, so they must not
        // match.
        if (control->id == id && control->kind != WindowKind::Dialog) return control;
    }
    return nullptr;
}

// Sends what a click on that button would. Without such a control lParam is 0 but the command
// still goes out, so Escape reaches a dialog that has no Cancel button.
void Command(HWND dialog, int id) {
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), LPARAM(ControlById(dialog, id)));
}

// Check boxes and radio buttons do not count, so Enter on one of them goes to the default button.
bool IsPushButton(HWND window) {
    const DWORD type = window->style & BS_TYPEMASK;
    return window->kind == WindowKind::Button &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
}

void MoveFocus(HWND dialog, HWND from) {
    std::vector<HWND> order;
    for (HWND control : Controls(dialog)) {
        if ((control->style & WS_TABSTOP) && AcceptsInput(control)) order.push_back(control);
    }
    if (order.empty()) return;
    const auto at = std::find(order.begin(), order.end(), from);
    // Moves forward only. From the last control, or from one that is not in the order, it goes to
    // the first.
    FocusControl(at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1));
}

}  // namespace

void Mouse(HWND window, UINT message, POINT point) {
    HWND target = Find(CWnd::GetCapture() ? CWnd::GetCapture()->m_hWnd : nullptr);
    // A window with the capture gets the message wherever the pointer is, without a hit test; the
    // point goes through screen coordinates into its own client area.
    if (target != nullptr) {
        CWnd::FromHandle(window)->ClientToScreen(&point);
        CWnd::FromHandle(target)->ScreenToClient(&point);
    } else {
        if (!AcceptsInput(window)) return;
        target = HitTest(window, point);
        // Asked again for the child found, so that a click on a disabled child is dropped and does
        // not fall through to its parent.
        if (!AcceptsInput(target)) return;
    }
    Deliver(target, message, 0, MAKELPARAM(point.x, point.y));
}

void Click(HWND button) {
    if (!AcceptsInput(button)) return;
    const POINT middle{button->rect.Width() / 2, button->rect.Height() / 2};
    Deliver(button, WM_LBUTTONDOWN, 0, MAKELPARAM(middle.x, middle.y));
    // The handler of the button-down message may have destroyed the button.
    if (Find(button) != nullptr) Deliver(button, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
}

void KeyDown(UINT key) {
    HWND target = Find(CWnd::GetFocus() ? CWnd::GetFocus()->m_hWnd : nullptr);
    // With no focus the key goes to the innermost modal window, so Enter and Escape still work
    // there.
    if (target == nullptr && !ModalWindows().empty()) target = ModalWindows().back();
    if (target == nullptr || !AcceptsInput(target)) return;
    HWND const dialog = TopLevelOf(target);
    const bool dialogKey = key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB;
    if (!dialogKey || dialog->kind != WindowKind::Dialog || !IsStandardControl(target)) {
        Deliver(target, WM_KEYDOWN, key, MAKELPARAM(1, 0));
        return;
    }
    if (key == VK_TAB) {
        MoveFocus(dialog, target);
    } else if (key == VK_ESCAPE) {
        Command(dialog, IDCANCEL);
    } else if (IsPushButton(target)) {
        Command(dialog, target->id);
    } else {
        const int id = DefaultId(dialog);
        HWND const button = ControlById(dialog, id);
        // A default button that cannot take input swallows Enter. An id without any control is
        // still sent, since a handler can deal with IDOK without having a button for it.
        if (button == nullptr || AcceptsInput(button)) Command(dialog, id);
    }
}

void TypeText(HWND window, CStringView text) {
    if (!AcceptsInput(window)) return;
    if (window->kind == WindowKind::Edit && !(window->style & ES_READONLY)) {
        FocusControl(window);
        // Replaces the whole text; nothing is inserted at a caret.
        CWnd::FromHandle(window)->SetWindowText(text);
    } else if (window->kind == WindowKind::ComboBox && (window->style & 0x3) != CBS_DROPDOWNLIST) {
        CWnd::FromHandle(window)->SetFocus();
        window->text = CString(text);
        // Typed text is not a picked entry, so the selection is cleared. Both fields are set
        // before CBN_EDITCHANGE so that its handler reads the new state.
        window->selection = -1;
        PeerChanged(window, kPeerText | kPeerSelection);
        NotifyCommand(window, CBN_EDITCHANGE);
    }
}

void SelectEntry(HWND box, int index) {
    if (!AcceptsInput(box) || box->kind != WindowKind::ComboBox || index < 0 || index >= int(box->entries.size()))
        return;
    CWnd::FromHandle(box)->SetFocus();
    ComboSelect(box, index);
    // Sent even when the entry was already selected, unlike SelectTab, which ignores a pick of the
    // current tab.
    NotifyCommand(box, CBN_SELCHANGE);
}

void SelectTreeItem(HWND tree, HTREEITEM item) {
    if (!AcceptsInput(tree) || !tree->nodes.Find(item)) return;
    CWnd::FromHandle(tree)->SetFocus();
    TreeSelect(tree, item, TVC_BYMOUSE);
}

void ExpandTreeItem(HWND tree, HTREEITEM item, UINT code) {
    if (AcceptsInput(tree)) TreeExpand(tree, item, code, true);
}

void DoubleClickTreeItem(HWND tree, HTREEITEM item) {
    if (!AcceptsInput(tree) || !tree->nodes.Find(item)) return;
    SelectTreeItem(tree, item);
    NMHDR header;
    // Selecting and notifying both run handlers that may remove the item or the tree, so each is
    // looked up again. A nonzero answer to NM_DBLCLK suppresses the toggle.
    if (Find(tree) != nullptr && tree->nodes.Find(item) && NotifyParent(tree, header, NM_DBLCLK) == 0 &&
        Find(tree) != nullptr) {
        TreeExpand(tree, item, TVE_TOGGLE, true);
    }
}

void SelectTab(HWND tab, int index) {
    if (!AcceptsInput(tab) || index < 0 || index >= int(tab->entries.size()) || index == tab->selection) return;
    NMHDR header;
    // Sent while `selection` still names the old tab; a nonzero answer refuses the change.
    // CPropertySheet saves the page being left at this point.
    if (NotifyParent(tab, header, TCN_SELCHANGING) != 0 || Find(tab) == nullptr) return;
    tab->selection = index;
    PeerChanged(tab, kPeerSelection);
    NotifyParent(tab, header, TCN_SELCHANGE);
}

void Spin(HWND spin, int delta) {
    if (AcceptsInput(spin)) SpinStep(spin, delta);
}

void Resize(HWND window, int cx, int cy, UINT sizeType) {
    if (Find(window) == nullptr || window->parent != nullptr) return;
    MINMAXINFO limits;
    limits.ptMinTrackSize = POINT{1, 1};
    limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ::SendMessage(window, WM_GETMINMAXINFO, 0, LPARAM(&limits));
    if (Find(window) == nullptr) return;
    // A handler can raise the minimum: with ptMinTrackSize.x at 320, a request for 200 becomes
    // 320. The rectangle is stored before WM_SIZE, so the handler finds the new size in place.
    cx = std::max(cx, int(limits.ptMinTrackSize.x));
    cy = std::max(cy, int(limits.ptMinTrackSize.y));
    window->rect = RECT{window->rect.left, window->rect.top, window->rect.left + cx, window->rect.top + cy};
    if (Backend().setBounds) Backend().setBounds(window, window->rect);
    ::SendMessage(window, WM_SIZE, sizeType, MAKELPARAM(cx, cy));
}

void ActivateApp(bool active) {
    const std::vector<HWND> windows = TopLevelWindows();  // handlers may close some
    for (HWND window : windows) ::SendMessage(window, WM_ACTIVATEAPP, active ? 1 : 0);
}

void DrawListItem(HWND box, int index, CDC& dc, const RECT& rect, UINT state) {
    if (Find(box) == nullptr || index < 0 || index >= int(box->entries.size())) return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = UINT(box->id);
    item.itemID = UINT(index);
    item.itemState = state;
    item.hwndItem = box;
    item.pDC = &dc;
    item.rcItem = rect;
    item.itemData = box->entries[size_t(index)].data;
    ::SendMessage(box->parent, WM_DRAWITEM, WPARAM(box->id), LPARAM(&item));
}

}  // namespace ui::input

namespace ui {
// The first default button in creation order wins, those on pages included; IDOK stands in when
// there is none.
int DefaultId(HWND dialog) {
    for (HWND control : input::Controls(dialog)) {
        if (control->kind == WindowKind::Button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return control->id;
    }
    return IDOK;
}
}  // namespace ui
