#include <algorithm>
#include <utility>
#include <unordered_set>

#include "platform/ui/WindowRecord.h"

namespace ui {
namespace {

struct Desktop {
    // CreateRecord adds a record here and DestroyWindow takes it out just before deleting it.
    // Membership is tested by address, so asking about a deleted window reads no freed memory.
    std::unordered_set<const WindowRecord*> live;
    // Windows made without WS_CHILD, whether or not they have an owner, in the order CreateRecord
    // appended them.
    std::vector<HWND> topLevel;
    HWND focus = nullptr;
    HWND capture = nullptr;
};

Desktop& TheDesktop() {
    static Desktop* desktop = new Desktop;  // outlives every static window object
    return *desktop;
}

struct Message {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The messages being handled, the innermost last, for CWnd::Default.
std::vector<Message>& Handling() {
    static std::vector<Message> stack;
    return stack;
}

// Kinds without a case of their own, such as Dialog and Tab, get a plain CWnd. A new control class
// needs a case here, or FromHandle hands out an object of the wrong type for casting.
std::unique_ptr<CWnd> MakeStandIn(WindowKind kind) {
    switch (kind) {
        case WindowKind::Button: return std::make_unique<CButton>();
        case WindowKind::Static: return std::make_unique<CStatic>();
        case WindowKind::Edit: return std::make_unique<CEdit>();
        case WindowKind::ComboBox: return std::make_unique<CComboBox>();
        case WindowKind::TreeView: return std::make_unique<CTreeCtrl>();
        case WindowKind::UpDown: return std::make_unique<CSpinButtonCtrl>();
        case WindowKind::ScrollBar: return std::make_unique<CScrollBar>();
        case WindowKind::ToolTip: return std::make_unique<CToolTipCtrl>();
        default: return std::make_unique<CWnd>();
    }
}

CWnd* ObjectOf(WindowRecord* record) {
    if (record->object == nullptr) {
        if (!record->standIn) {
            record->standIn = MakeStandIn(record->kind);
            record->standIn->m_hWnd = record;
        }
        record->object = record->standIn.get();
    }
    return record->object;
}

// Does nothing when the window is not in the list; DestroyWindow relies on this when it removes
// child windows from the top-level list as well.
void Erase(std::vector<HWND>& list, HWND window) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// A button's type is a number under BS_TYPEMASK, so it is compared whole; testing single bits
// would confuse types that share them. The combo box styles are separate flags, and either one is
// enough.
bool IsOwnerDrawn(const WindowRecord& record) {
    if (record.kind == WindowKind::Button) return (record.style & BS_TYPEMASK) == BS_OWNERDRAW;
    return record.kind == WindowKind::ComboBox && (record.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}

// Owner-drawn buttons and combo boxes paint by asking their parent.
void PaintOwnerDrawn(HWND window, CDC& dc) {
    DRAWITEMSTRUCT item;
    item.CtlID = UINT(window->id);
    item.hwndItem = window;
    item.pDC = &dc;
    item.rcItem = RECT{0, 0, window->rect.Width(), window->rect.Height()};
    if (!CWnd::FromHandle(window)->IsWindowEnabled()) item.itemState |= ODS_DISABLED;
    if (TheDesktop().focus == window) item.itemState |= ODS_FOCUS;
    if (window->kind == WindowKind::Button) {
        item.CtlType = ODT_BUTTON;
        item.itemID = 0;
        if (window->pressed) item.itemState |= ODS_SELECTED;
        if ((window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) item.itemState |= ODS_DEFAULT;
    } else {
        item.CtlType = ODT_COMBOBOX;
        item.itemID = UINT(window->selection);
        item.itemState |= ODS_COMBOBOXEDIT;
        if (item.itemState & ODS_FOCUS) item.itemState |= ODS_SELECTED;
        // A selection of -1 means no entry: itemID then becomes UINT(-1), and the index must not
        // be used, so itemData keeps its initial value.
        if (window->selection >= 0) item.itemData = window->entries[size_t(window->selection)].data;
        // The field left of the drop button, inside the edge.
        const int edge = GetSystemMetrics(SM_CXEDGE);
        // With an edge of 2 and a scroll bar width of 16, a box of 100 by 24 gives the field {2,
        // 2, 82, 22}: the right side is 100 - 2 - 16 and the bottom is 24 - 2.
        item.rcItem = RECT{edge, edge, item.rcItem.right - edge - GetSystemMetrics(SM_CXVSCROLL),
                           item.rcItem.bottom - edge};
    }
    // The parent's WindowProc passes this back to the control's OnChildNotify, which ends in
    // DrawItem. The item lives on this stack frame, which is enough because the send returns only
    // after the drawing is done.
    SendMessage(window->parent, WM_DRAWITEM, WPARAM(window->id), LPARAM(&item));
}

// The check mark changes before the parent hears of the click, so a BN_CLICKED handler reads the
// new state. The notification comes last because its handler may destroy the button. Group boxes
// ignore clicks.
void ClickButton(HWND button) {
    const DWORD type = button->style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return;
    if (type == BS_AUTOCHECKBOX) {
        button->check = button->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        PeerChanged(button, kPeerContent);
    }
    NotifyCommand(button, BN_CLICKED);
}

}  // namespace

const char* KindName(WindowKind kind) {
    switch (kind) {
        case WindowKind::Window: return "Window";
        case WindowKind::Dialog: return "Dialog";
        case WindowKind::Button: return "Button";
        case WindowKind::Static: return "Static";
        case WindowKind::Edit: return "Edit";
        case WindowKind::ComboBox: return "ComboBox";
        case WindowKind::TreeView: return "SysTreeView32";
        case WindowKind::UpDown: return "msctls_updown32";
        case WindowKind::ScrollBar: return "ScrollBar";
        case WindowKind::ToolTip: return "tooltips_class32";
        case WindowKind::Tab: return "SysTabControl32";
    }
    return "Window";
}

// Compares against KindName, so both directions share one table of names. A new kind must also
// join this list; until then its class name, like any unknown one, yields a plain Window.
WindowKind KindFromClassName(CStringView className) {
    for (const WindowKind kind : {WindowKind::Dialog, WindowKind::Button, WindowKind::Static, WindowKind::Edit,
                                  WindowKind::ComboBox, WindowKind::TreeView, WindowKind::UpDown,
                                  WindowKind::ScrollBar, WindowKind::ToolTip, WindowKind::Tab}) {
        if (platform::EqualsNoCase(className, platform::FromUtf8(KindName(kind)))) return kind;
    }
    return WindowKind::Window;
}

// Returns the handle itself when it is live and null otherwise, so callers can test and use the
// result in one step. Null input is accepted.
WindowRecord* Find(HWND window) {
    return window != nullptr && TheDesktop().live.count(window) ? window : nullptr;
}

const std::vector<HWND>& TopLevelWindows() { return TheDesktop().topLevel; }

// The low two style bits hold the combo box type, and 1 is the simple type, which keeps its full
// height. For the others a field height of 16 gives a rectangle 22 high, measured from an
// unchanged top.
RECT FittedComboRect(HWND box) {
    RECT rect = box->rect;
    constexpr int kFrame = 6;  // the field's edge and border, above and below
    if ((box->style & 0x3) != 0x1) rect.bottom = rect.top + box->fieldHeight + kFrame;  // simple boxes show their list
    return rect;
}

// The whole text of an edit control is selected before the focus moves, so focus handlers and the
// backend already see the final selection.
void FocusControl(HWND control) {
    if (control->kind == WindowKind::Edit) {
        control->selStart = 0;
        control->selEnd = int(control->text.size());
    }
    CWnd::FromHandle(control)->SetFocus();
}

int TextHeight(const LOGFONT& font) {
    const std::unique_ptr<CDC> dc = CreateScreenDC();
    const std::unique_ptr<CFont> made = dc->CreateFontIndirect(font);
    dc->SelectObject(made.get());
    return dc->GetTextExtent(u"").cy;
}

// Links a new record into the tree without sending a message or making a peer, which leaves the
// caller free to fill in more fields before FinishCreate. With WS_CHILD the parent must be a live
// window, since it is read without a check; otherwise it is an optional owner. The object's handle
// is set here, so it is valid when the first message arrives.
HWND CreateRecord(WindowKind kind, CStringView text, DWORD style, const RECT& rect, HWND parentOrOwner, int id,
                  CWnd* object) {
    auto* record = new WindowRecord;
    TheDesktop().live.insert(record);
    record->kind = kind;
    record->text = CString(text);
    record->style = style;
    record->rect = rect;
    record->id = id;
    if (style & WS_CHILD) {
        record->parent = parentOrOwner;
        parentOrOwner->children.push_back(record);
        // The font is copied, so a later SetFont on the parent does not reach children that
        // already exist.
        record->font = parentOrOwner->font;
    } else {
        record->owner = parentOrOwner;
        if (parentOrOwner != nullptr) parentOrOwner->owned.push_back(record);
        TheDesktop().topLevel.push_back(record);
        record->font = GetMessageFont();
    }
    if (object != nullptr) {
        record->object = object;
        object->m_hWnd = record;
    }
    return record;
}

// Settles the sizes that depend on style, font or siblings, and makes the backend peer last so
// that it starts from the final rectangle.
void FinishCreate(HWND window) {
    if (window->kind == WindowKind::ComboBox) {
        window->itemHeight = TextHeight(window->font);
        window->fieldHeight = window->itemHeight + 2;
        if (window->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            // Item -1 asks for the height of the closed field and item 0 for that of a list row.
            // Each question starts from the text height, so with a text height of 16 and a parent
            // that changes nothing, the field height goes from 18 to 16.
            for (const UINT item : {UINT(-1), UINT(0)}) {
                MEASUREITEMSTRUCT measure;
                measure.CtlType = ODT_COMBOBOX;
                measure.CtlID = UINT(window->id);
                measure.itemID = item;
                measure.itemHeight = UINT(window->itemHeight);
                SendMessage(window->parent, WM_MEASUREITEM, WPARAM(window->id), LPARAM(&measure));
                (item == UINT(-1) ? window->fieldHeight : window->itemHeight) = int(measure.itemHeight);
            }
        }
        // The height given at creation includes the dropped list. It has to be saved before the
        // next line shrinks the rectangle to the closed field.
        window->listHeight = window->rect.Height();
        window->rect = FittedComboRect(window);
    } else if (window->kind == WindowKind::UpDown && (window->style & UDS_AUTOBUDDY) && window->parent) {
        const std::vector<HWND>& siblings = window->parent->children;
        const auto self = std::find(siblings.begin(), siblings.end(), window);
        // The buddy is the sibling created just before the spin control, so creation order
        // matters. A spin control that is the first child gets none.
        if (self != siblings.begin()) AttachBuddy(window, *(self - 1));
    } else if (window->kind == WindowKind::ScrollBar && (window->style & SBS_SIZEBOXBOTTOMRIGHTALIGN)) {
        const RECT& r = window->rect;
        // Moves the size box into the bottom right corner of the given rectangle. With both
        // metrics at 17, {0, 0, 200, 100} becomes {183, 83, 200, 100}.
        window->rect = RECT{r.right - GetSystemMetrics(SM_CXVSCROLL), r.bottom - GetSystemMetrics(SM_CYHSCROLL),
                            r.right, r.bottom};
    }
    if (Backend().createPeer) Backend().createPeer(window);
}

// While redrawing is off, the change bits are merged in the record, and SetRedraw(true) sends them
// on as one update. Code that alters a record must report it here, or the peer keeps showing the
// old state.
void PeerChanged(HWND window, unsigned changes) {
    if (!window->redraw) {
        window->pendingPeerChanges |= changes;
        return;
    }
    if (Backend().updatePeer) Backend().updatePeer(window, changes);
}

// The low word of wParam carries the control's id and the high word the code. A window without a
// parent sends nothing, even if it has an owner; NotifyParent differs in that.
void NotifyCommand(HWND control, UINT code) {
    if (control->parent == nullptr) return;
    SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(unsigned(control->id), code), LPARAM(control));
}

// Fills in the header, so callers need to prepare only the fields that follow it. The owner stands
// in for a missing parent, and the handler's result comes back to the caller.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    header.hwndFrom = control;
    header.idFrom = uintptr_t(control->id);
    header.code = code;
    HWND const target = control->parent != nullptr ? control->parent : control->owner;
    return SendMessage(target, WM_NOTIFY, WPARAM(control->id), LPARAM(&header));
}

// Follows parents but not owners, so an owned dialog is its own top level. The handle is not
// looked up first, so it must be null or live.
HWND TopLevelOf(HWND window) {
    while (window != nullptr && window->parent != nullptr) window = window->parent;
    return window;
}

// One disabled or hidden ancestor is enough to block input. IsWindowEnabled, by contrast, looks at
// the window's own style alone.
bool AcceptsInput(HWND window) {
    if (Find(window) == nullptr) return false;
    for (HWND w = window; w != nullptr; w = w->parent) {
        if ((w->style & WS_DISABLED) || !(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

// A window that is gone answers 0. The message is pushed for Default to find, and the Pop
// destructor removes it even if a handler throws. After WindowProc returns, neither the object nor
// the record is touched, because the handler may have destroyed both.
LRESULT Access::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND record = Find(window);
    if (record == nullptr) return 0;
    CWnd* object = ObjectOf(record);
    Handling().push_back(Message{window, message, wParam, lParam});
    struct Pop {
        ~Pop() { Handling().pop_back(); }
    } pop;
    return object->WindowProc(message, wParam, lParam);
}

}  // namespace ui

using ui::Find;
using ui::TheDesktop;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::Access::Dispatch(window, message, wParam, lParam);
}

bool IsWindow(HWND window) { return Find(window) != nullptr; }

// The capture is cleared before the backend is told, so a call back from there already sees no
// capture. The result is true even when nothing was captured.
bool ReleaseCapture() {
    HWND const had = TheDesktop().capture;
    TheDesktop().capture = nullptr;
    if (had != nullptr && ui::Backend().setCapture) ui::Backend().setCapture(nullptr);
    return true;
}

CWnd::CWnd() = default;

// Messages sent from here reach CWnd's own handlers, because the derived part of the object is
// already gone. A derived class that needs its OnDestroy to run must destroy the window earlier.
// An object that is no longer the attached one leaves the window alone.
CWnd::~CWnd() {
    if (Find(m_hWnd) != nullptr && m_hWnd->object == this) DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND window) {
    HWND record = Find(window);
    return record != nullptr ? ui::ObjectOf(record) : nullptr;
}

ui::WindowKind CWnd::GetKind() const { return Find(m_hWnd) ? m_hWnd->kind : ui::WindowKind::Window; }

// Fails if this object already has a window, or if a child style comes without a live parent. The
// extended style is stored before FinishCreate so that the backend can see it when making the
// peer.
bool CWnd::CreateEx(DWORD exStyle, CStringView className, CStringView text, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
    if (Find(m_hWnd) != nullptr) return false;
    HWND const parentWindow = parent != nullptr ? parent->m_hWnd : nullptr;
    if ((style & WS_CHILD) && Find(parentWindow) == nullptr) return false;
    HWND window =
        ui::CreateRecord(ui::KindFromClassName(className), text, style, rect, parentWindow, int(id), this);
    window->exStyle = exStyle;
    ui::FinishCreate(window);
    PreSubclassWindow();
    SendMessage(WM_CREATE);
    // A WM_CREATE handler may have destroyed the window, so the handle is looked up again. The
    // handler's return value plays no part.
    return Find(window) != nullptr;
}

// Destroys the window with everything below it or owned by it. A window already being destroyed is
// refused, which stops a handler from starting the same destruction again. PostNcDestroy may
// delete this object, so the code after the messages works from locals and not from members.
bool CWnd::DestroyWindow() {
    HWND const root = m_hWnd;
    if (Find(root) == nullptr || root->destroying) return false;
    // The window, its children and owned windows, parents first, collected
    // without recursion.
    std::vector<HWND> order{root};
    // The list grows while it is walked, so it is indexed; iterators would not survive push_back.
    // If A has child B and owns D, and B has child C, the order is A, B, D, C.
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->destroying = true;
        for (HWND child : order[i]->children) order.push_back(child);
        for (HWND owned : order[i]->owned) {
            if (!owned->destroying) order.push_back(owned);
        }
    }
    // All the collected windows are told before the first record is freed, so a WM_DESTROY handler
    // can still read its children.
    for (HWND window : order) ::SendMessage(window, WM_DESTROY);
    // Going backwards frees descendants before their parents, so the parent and owner records read
    // below still exist.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        HWND window = *it;
        if (TheDesktop().focus == window) TheDesktop().focus = nullptr;
        if (TheDesktop().capture == window) ReleaseCapture();
        if (ui::Backend().destroyPeer) ui::Backend().destroyPeer(window);
        if (window->parent != nullptr) ui::Erase(window->parent->children, window);
        if (window->owner != nullptr) ui::Erase(window->owner->owned, window);
        ui::Erase(TheDesktop().topLevel, window);
        ::SendMessage(window, WM_NCDESTROY);
        TheDesktop().live.erase(window);
        if (window->standIn) window->standIn->m_hWnd = nullptr;
        delete window;
    }
    return true;
}

bool CWnd::SubclassWindow(HWND window) {
    HWND record = Find(window);
    if (Find(m_hWnd) != nullptr || record == nullptr) return false;
    if (record->object != nullptr && record->object != record->standIn.get()) return false;
    record->object = this;
    m_hWnd = window;
    PreSubclassWindow();
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* item = parent != nullptr ? parent->GetDlgItem(int(id)) : nullptr;
    return item != nullptr && SubclassWindow(item->m_hWnd);
}

// Detaches without destroying: the window lives on, and this object can then be deleted or
// attached elsewhere. Returns null if this object is not the one attached.
HWND CWnd::UnsubclassWindow() {
    HWND const window = m_hWnd;
    if (Find(window) == nullptr || window->object != this) return nullptr;
    window->object = nullptr;  // the stand-in takes over when next needed
    m_hWnd = nullptr;
    return window;
}

CWnd* CWnd::GetParent() const {
    if (Find(m_hWnd) == nullptr) return nullptr;
    return FromHandle(m_hWnd->parent != nullptr ? m_hWnd->parent : m_hWnd->owner);
}

// Searches direct children, not deeper ones. When ids repeat, the first child in the list is
// returned.
CWnd* CWnd::GetDlgItem(int id) const {
    if (Find(m_hWnd) == nullptr) return nullptr;
    for (HWND child : m_hWnd->children) {
        if (child->id == id) return FromHandle(child);
    }
    return nullptr;
}

CWnd* CWnd::GetWindow(UINT relation) const {
    if (Find(m_hWnd) == nullptr) return nullptr;
    if (relation == GW_CHILD) return m_hWnd->children.empty() ? nullptr : FromHandle(m_hWnd->children.front());
    if (relation == GW_OWNER) return FromHandle(m_hWnd->owner);
    // Next and previous exist among the children of one parent, so a top-level window gets null,
    // as does an unsupported relation.
    if (m_hWnd->parent == nullptr || (relation != GW_HWNDNEXT && relation != GW_HWNDPREV)) return nullptr;
    const std::vector<HWND>& siblings = m_hWnd->parent->children;
    const auto self = std::find(siblings.begin(), siblings.end(), m_hWnd);
    if (relation == GW_HWNDNEXT) return self + 1 == siblings.end() ? nullptr : FromHandle(*(self + 1));
    return self == siblings.begin() ? nullptr : FromHandle(*(self - 1));
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(ui::TopLevelOf(m_hWnd)); }

bool CWnd::IsChild(const CWnd* window) const {
    if (window == nullptr || Find(m_hWnd) == nullptr || Find(window->m_hWnd) == nullptr) return false;
    // Starts at the parent, so a window is not its own child. Any depth counts, but ownership does
    // not.
    for (HWND w = window->m_hWnd->parent; w != nullptr; w = w->parent) {
        if (w == m_hWnd) return true;
    }
    return false;
}

int CWnd::GetDlgCtrlID() const { return Find(m_hWnd) ? m_hWnd->id : 0; }

void CWnd::SetWindowText(CStringView text) {
    if (Find(m_hWnd) == nullptr) return;
    if (m_hWnd->kind == ui::WindowKind::ComboBox && (m_hWnd->style & 0x3) == CBS_DROPDOWNLIST) return;
    // Equal text ends here without a notification. An EN_CHANGE handler that writes back a
    // corrected text therefore settles instead of calling itself for ever.
    if (m_hWnd->text == text) return;
    m_hWnd->text = CString(text);
    ui::PeerChanged(m_hWnd, ui::kPeerText);
    if (m_hWnd->kind == ui::WindowKind::Edit) ui::NotifyCommand(m_hWnd, EN_CHANGE);
}

CString CWnd::GetWindowText() const {
    if (Find(m_hWnd) == nullptr) return {};
    // A drop-down list has no text of its own: it shows the selected entry, or nothing when the
    // selection is -1. SetWindowText ignores this type for the same reason.
    if (m_hWnd->kind == ui::WindowKind::ComboBox && (m_hWnd->style & 0x3) == CBS_DROPDOWNLIST) {
        return m_hWnd->selection >= 0 ? m_hWnd->entries[size_t(m_hWnd->selection)].text : CString();
    }
    return m_hWnd->text;
}

void CWnd::SetDlgItemText(int id, CStringView text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

CString CWnd::GetDlgItemText(int id) const {
    const CWnd* item = GetDlgItem(id);
    return item != nullptr ? item->GetWindowText() : CString();
}

DWORD CWnd::GetStyle() const { return Find(m_hWnd) ? m_hWnd->style : 0; }
DWORD CWnd::GetExStyle() const { return Find(m_hWnd) ? m_hWnd->exStyle : 0; }

bool CWnd::ModifyStyle(DWORD remove, DWORD add) {
    if (Find(m_hWnd) == nullptr) return false;
    // Bits in both masks end up set, because adding comes second: style 0x12 with remove 0x3 and
    // add 0x1 gives 0x11.
    const DWORD style = (m_hWnd->style & ~remove) | add;
    if (style == m_hWnd->style) return false;
    m_hWnd->style = style;
    ui::PeerChanged(m_hWnd, ui::kPeerStyle);
    return true;
}

// Returns whether the window was disabled before, not whether the call succeeded. The style bit
// can be flipped with XOR because the early return has ruled out an unchanged state. Disabling the
// focused window drops the focus without sending WM_KILLFOCUS.
bool CWnd::EnableWindow(bool enable) {
    if (Find(m_hWnd) == nullptr) return false;
    const bool wasDisabled = (m_hWnd->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled;
    m_hWnd->style ^= WS_DISABLED;
    if (!enable && TheDesktop().focus == m_hWnd) TheDesktop().focus = nullptr;
    if (ui::Backend().enable) ui::Backend().enable(m_hWnd, enable);
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const { return Find(m_hWnd) && !(m_hWnd->style & WS_DISABLED); }

// Any command except SW_HIDE counts as showing. The result is the earlier visibility, taken from
// the window's own style and not from its ancestors.
bool CWnd::ShowWindow(int command) {
    if (Find(m_hWnd) == nullptr) return false;
    const bool wasVisible = (m_hWnd->style & WS_VISIBLE) != 0;
    const bool visible = command != SW_HIDE;
    if (wasVisible == visible) return wasVisible;
    m_hWnd->style ^= WS_VISIBLE;
    if (ui::Backend().show) ui::Backend().show(m_hWnd, visible);
    return wasVisible;
}

bool CWnd::IsWindowVisible() const {
    if (Find(m_hWnd) == nullptr) return false;
    for (HWND w = m_hWnd; w != nullptr; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

// There is no separate frame: the window rectangle is the client rectangle moved to screen
// coordinates. A dead window gives an empty one.
void CWnd::GetWindowRect(RECT* rect) const {
    *rect = RECT{};
    if (Find(m_hWnd) == nullptr) return;
    GetClientRect(rect);
    ClientToScreen(rect);
}

void CWnd::GetClientRect(RECT* rect) const {
    *rect = Find(m_hWnd) ? RECT{0, 0, m_hWnd->rect.Width(), m_hWnd->rect.Height()} : RECT{};
}

// The record and the backend have the new bounds before WM_SIZE goes out, so a handler that lays
// out children reads current values. A plain move sends no WM_SIZE.
void CWnd::MoveWindow(const RECT& rect, bool repaint) {
    if (Find(m_hWnd) == nullptr) return;
    const bool resized = rect.Width() != m_hWnd->rect.Width() || rect.Height() != m_hWnd->rect.Height();
    m_hWnd->rect = rect;
    if (ui::Backend().setBounds) ui::Backend().setBounds(m_hWnd, rect);
    if (resized) SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
    if (repaint) Invalidate();
}

// The window to insert after is ignored, and of the flags just SWP_NOMOVE and SWP_NOSIZE matter.
// With SWP_NOMOVE, {10, 10, 110, 60} and a size of 50 by 20 become {10, 10, 60, 30}.
bool CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    if (Find(m_hWnd) == nullptr) return false;
    RECT rect = m_hWnd->rect;
    if (!(flags & SWP_NOMOVE)) rect = RECT{x, y, x + rect.Width(), y + rect.Height()};
    if (!(flags & SWP_NOSIZE)) rect = RECT{rect.left, rect.top, rect.left + cx, rect.top + cy};
    MoveWindow(rect, false);
    return true;
}

// Child rectangles are relative to their parent, so the origins are added up to the top level. For
// a child at (5, 5) in a window at (100, 50), point (1, 1) becomes (106, 56). A dead window leaves
// the point unchanged.
void CWnd::ClientToScreen(POINT* point) const {
    for (HWND w = Find(m_hWnd); w != nullptr; w = w->parent) {
        point->x += w->rect.left;
        point->y += w->rect.top;
    }
}

void CWnd::ClientToScreen(RECT* rect) const {
    POINT origin;
    ClientToScreen(&origin);
    *rect = RECT{rect->left + origin.x, rect->top + origin.y, rect->right + origin.x, rect->bottom + origin.y};
}

void CWnd::ScreenToClient(POINT* point) const {
    POINT origin;
    ClientToScreen(&origin);
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(RECT* rect) const {
    POINT origin;
    ClientToScreen(&origin);
    *rect = RECT{rect->left - origin.x, rect->top - origin.y, rect->right - origin.x, rect->bottom - origin.y};
}

// The new focus is recorded before WM_KILLFOCUS, so GetFocus in that handler already names the new
// window. The earlier window is looked up again for the result, which is null if a handler
// destroyed it. Neither the enabled nor the visible state is checked here.
CWnd* CWnd::SetFocus() {
    HWND const previous = TheDesktop().focus;
    if (Find(m_hWnd) == nullptr || previous == m_hWnd) return FromHandle(previous);
    TheDesktop().focus = m_hWnd;
    if (previous != nullptr) ::SendMessage(previous, WM_KILLFOCUS, WPARAM(m_hWnd));
    if (ui::Backend().setFocus) ui::Backend().setFocus(m_hWnd);
    SendMessage(WM_SETFOCUS, WPARAM(previous));
    return FromHandle(previous);
}

CWnd* CWnd::GetFocus() { return FromHandle(TheDesktop().focus); }

CWnd* CWnd::SetCapture() {
    HWND const previous = TheDesktop().capture;
    if (Find(m_hWnd) == nullptr) return FromHandle(previous);
    TheDesktop().capture = m_hWnd;
    if (ui::Backend().setCapture) ui::Backend().setCapture(m_hWnd);
    return FromHandle(previous);
}

CWnd* CWnd::GetCapture() { return FromHandle(TheDesktop().capture); }

void CWnd::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

// A null rectangle means the whole window. Requests made while redrawing is off are dropped, not
// stored; SetRedraw(true) makes up for them by invalidating everything.
void CWnd::InvalidateRect(const RECT* rect, bool) {
    if (Find(m_hWnd) == nullptr || !m_hWnd->redraw) return;
    if (ui::Backend().invalidate) ui::Backend().invalidate(m_hWnd, rect);
}

void CWnd::UpdateWindow() {
    if (Find(m_hWnd) != nullptr && m_hWnd->redraw && ui::Backend().update) ui::Backend().update(m_hWnd);
}

bool CWnd::RedrawWindow(const RECT* rect, UINT flags) {
    if (Find(m_hWnd) == nullptr) return false;
    std::vector<HWND> windows{m_hWnd};
    for (size_t i = 0; (flags & RDW_ALLCHILDREN) && i < windows.size(); ++i) {
        windows.insert(windows.end(), windows[i]->children.begin(), windows[i]->children.end());
    }
    for (HWND window : windows) {
        // The rectangle is in this window's coordinates and would be wrong for its descendants, so
        // those are invalidated whole.
        if (flags & RDW_INVALIDATE) FromHandle(window)->InvalidateRect(window == m_hWnd ? rect : nullptr);
        if (flags & RDW_UPDATENOW) FromHandle(window)->UpdateWindow();
    }
    return true;
}

void CWnd::SetRedraw(bool redraw) {
    if (Find(m_hWnd) == nullptr || m_hWnd->redraw == redraw) return;
    // The flag must change before the pending bits are sent, because PeerChanged would otherwise
    // store them again.
    m_hWnd->redraw = redraw;
    if (!redraw) return;
    const unsigned pending = std::exchange(m_hWnd->pendingPeerChanges, 0u);
    if (pending != 0) ui::PeerChanged(m_hWnd, pending);
    Invalidate();
}

void CWnd::SetFont(const LOGFONT& font) {
    if (Find(m_hWnd) == nullptr) return;
    m_hWnd->font = font;
    ui::PeerChanged(m_hWnd, ui::kPeerFont);
}

LOGFONT CWnd::GetFont() const { return Find(m_hWnd) ? m_hWnd->font : LOGFONT{}; }

// Other backend hooks are tested before use, but createDC is called directly, so a backend has to
// supply it. It receives null when this object has no live window.
std::unique_ptr<CDC> CWnd::GetDC() const { return ui::Backend().createDC(Find(m_hWnd)); }

namespace {
CDC*& PaintTarget() {
    static CDC* target = nullptr;  // set by ui::input::Paint for its WM_PAINT
    return target;
}
}  // namespace

// Inside ui::input::Paint the handler borrows the caller's context; otherwise one is made and
// owned by the paint structure. The area to paint is reported as the whole client area in both
// cases.
CDC* CWnd::BeginPaint(PAINTSTRUCT* paint) {
    GetClientRect(&paint->rcPaint);
    paint->dc = PaintTarget();
    if (paint->dc == nullptr) {
        paint->owned = GetDC();
        paint->dc = paint->owned.get();
    }
    return paint->dc;
}

// Frees just a context that BeginPaint made itself; a borrowed one stays with the caller of
// ui::input::Paint.
void CWnd::EndPaint(PAINTSTRUCT* paint) {
    paint->dc = nullptr;
    paint->owned.reset();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::PreTranslateMessage(MSG*) { return false; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
        case WM_COMMAND: {
            // The control that sent the message may handle it first through OnChildNotify, and the
            // parent's OnCommand is asked if it declines. A null lParam yields no control and goes
            // straight to the parent.
            CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
            if (control != nullptr && control != this && control->OnChildNotify(message, wParam, lParam, &result))
                return result;
            return OnCommand(wParam, lParam) ? 0 : Default();
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            CWnd* control = FromHandle(header->hwndFrom);
            if (control != nullptr && control != this && control->OnChildNotify(message, wParam, lParam, &result))
                return result;
            return OnNotify(wParam, lParam, &result) ? result : Default();
        }
        case WM_DRAWITEM:
        case WM_MEASUREITEM: {
            // A measure request carries no window handle, so the control is found by its id among
            // the children. Two children with the same id would both be measured by the first.
            CWnd* control = message == WM_DRAWITEM
                                ? FromHandle(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem)
                                : GetDlgItem(int(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
            if (control != nullptr) control->OnChildNotify(message, wParam, lParam, &result);
            return 1;
        }
        case WM_SIZE: OnSize(UINT(wParam), int(LOWORD(uintptr_t(lParam))), int(HIWORD(uintptr_t(lParam)))); return 0;
        case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
        case WM_PAINT: OnPaint(); return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK: {
            // The coordinates are read as signed words: a captured mouse may be left of or above
            // the window, and -5 must not turn into 65531.
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (message == WM_MOUSEMOVE) OnMouseMove(UINT(wParam), point);
            if (message == WM_LBUTTONDOWN) OnLButtonDown(UINT(wParam), point);
            if (message == WM_LBUTTONUP) OnLButtonUp(UINT(wParam), point);
            if (message == WM_LBUTTONDBLCLK) OnLButtonDblClk(UINT(wParam), point);
            return 0;
        }
        case WM_KEYDOWN: OnKeyDown(UINT(wParam), LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam))); return 0;
        case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
        case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
        case WM_ACTIVATEAPP: OnActivateApp(wParam != 0, uint32_t(lParam)); return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        case WM_NCDESTROY:
            // The handle is cleared first so that PostNcDestroy may delete the object: the
            // destructor then finds no window to destroy. Nothing after that call may use a
            // member.
            m_hWnd = nullptr;
            PostNcDestroy();
            return 0;
        default: return DefWindowProc(message, wParam, lParam);
    }
}

// Repeats the innermost message with its original parameters, so values a handler changed in its
// own arguments have no effect. Messages sent and finished inside the handler are already off the
// stack. Outside message handling the result is 0.
LRESULT CWnd::Default() {
    const auto& stack = ui::Handling();
    if (stack.empty()) return 0;
    const auto& current = stack.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND const window = Find(m_hWnd);
    if (window == nullptr) return 0;
    switch (message) {
        case WM_PAINT:
            if (ui::IsOwnerDrawn(*window)) {
                PAINTSTRUCT paint;
                ui::PaintOwnerDrawn(window, *BeginPaint(&paint));
                EndPaint(&paint);
            }
            return 0;
        case WM_LBUTTONDOWN:
            if (window->kind == ui::WindowKind::Button) {
                window->pressed = true;
                SetFocus();
                Invalidate();
            }
            return 0;
        case WM_LBUTTONUP:
            if (window->kind == ui::WindowKind::Button && window->pressed) {
                // The pressed state ends wherever the button is released, but a release outside
                // the client area cancels the click. The click comes last because its handler may
                // destroy the window.
                window->pressed = false;
                Invalidate();
                RECT client;
                GetClientRect(&client);
                if (PtInRect(client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) ui::ClickButton(window);
            }
            return 0;
        case WM_KEYDOWN:
            if (window->kind == ui::WindowKind::Button && wParam == VK_SPACE) {
                ui::ClickButton(window);
            } else if (window->kind == ui::WindowKind::ComboBox && (wParam == VK_UP || wParam == VK_DOWN)) {
                // With three entries, Down moves from -1 to 0 but not beyond 2, and Up stops at 0.
                // A step outside the list changes nothing and sends no notification.
                const int next = window->selection + (wParam == VK_DOWN ? 1 : -1);
                if (next >= 0 && next < int(window->entries.size())) {
                    ui::ComboSelect(window, next);
                    ui::NotifyCommand(window, CBN_SELCHANGE);
                }
            } else if (HWND spin = ui::SpinOfBuddy(window); spin && (wParam == VK_UP || wParam == VK_DOWN)) {
                ui::SpinStep(spin, wParam == VK_UP ? 1 : -1);
            }
            return 0;
        case WM_DESTROY:
            // The tree reports every node going, so owners free what the
            // nodes carry, even when a deletion's report destroys it.
            if (window->kind == ui::WindowKind::TreeView) {
                window->deletingNodes = false;
                ui::TreeDelete(window, TVI_ROOT);
            }
            return 0;
        default: return 0;
    }
}

bool CWnd::OnCommand(WPARAM, LPARAM) { return false; }
bool CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return false; }

// Covers drawing and measuring. Other messages return false, which lets the parent handle them; an
// override that returns true keeps them from the parent's OnCommand or OnNotify.
bool CWnd::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    else if (message == WM_MEASUREITEM) MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    else return false;
    *result = 1;
    return true;
}

void CWnd::DrawItem(DRAWITEMSTRUCT*) {}
void CWnd::MeasureItem(MEASUREITEMSTRUCT*) {}
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}
// These handlers pass the message on to Default. An override that leaves out the base call also
// drops the built-in behaviour: without it, OnLButtonDown would not mark a button as pressed.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnMouseMove(UINT, POINT) { Default(); }
void CWnd::OnLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnLButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivateApp(bool, uint32_t) { Default(); }
// For a tree view, Default is where the remaining nodes are deleted, so an override there still
// has to call this.
void CWnd::OnDestroy() { Default(); }

namespace ui::input {
// Lends the context to BeginPaint while WM_PAINT is handled. The earlier target is put back
// afterwards, so a paint started inside another one does not lose the outer context. A window with
// redrawing off is skipped.
void Paint(HWND window, CDC* dc) {
    if (Find(window) == nullptr || !window->redraw) return;
    CDC* const previous = std::exchange(PaintTarget(), dc);
    ::SendMessage(window, WM_PAINT);
    PaintTarget() = previous;
}
}  // namespace ui::input
