// The window layer: windows as neutral objects with the platform's message
// numbers, under a back-end that mirrors them on a screen (or on nothing, in
// the headless back-end). Free of any toolkit.
//
// Ownership: the layer owns every window's state (its record, reached
// through the opaque HWND). A CWnd object is a view of one record that also
// receives its messages. A window the layer creates on its own (the controls
// of a dialog template) gets a stand-in object of its kind, owned by the
// record, until a caller's object subclasses it (DDX_Control); GetDlgItem
// returns that object, so casting it to the control class of the window's
// kind is safe. A caller's object that created or subclassed a window
// destroys the window when it dies first; a destroyed window leaves its
// object with a null m_hWnd. A local object that is only given an m_hWnd is
// a plain view: it neither receives messages nor destroys the window.
// ~CWnd runs after a derived class's members are gone, so a class whose
// handlers use its members (its controls reporting their last deletions,
// say) destroys its window in its own destructor.
//
// Coordinates: a child's rectangle is in its parent's client coordinates, a
// top-level window's in screen coordinates; a rectangle is always the client
// area (native frames lie outside it). All sizes are pixels.
//
// Everything runs on the one user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/String.h"

namespace ui {
struct WindowRecord;
struct Access;  // the layer's own code
enum class WindowKind { Window, Dialog, Button, Static, Edit, ComboBox, TreeView, UpDown, ScrollBar, ToolTip, Tab };
// "Button", "ComboBox", ...: the kind's name in dumps and class lookups.
const char* KindName(WindowKind kind);
}  // namespace ui

using HWND = ui::WindowRecord*;
using UINT = uint32_t;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) { return WPARAM((low & 0xFFFF) | ((high & 0xFFFF) << 16)); }
constexpr LPARAM MAKELPARAM(int low, int high) { return LPARAM(uint32_t((low & 0xFFFF) | ((high & 0xFFFF) << 16))); }
constexpr unsigned LOWORD(uintptr_t value) { return unsigned(value & 0xFFFF); }
constexpr unsigned HIWORD(uintptr_t value) { return unsigned((value >> 16) & 0xFFFF); }
// Mouse coordinates are signed 16-bit halves of lParam.
constexpr int GET_X_LPARAM(LPARAM value) { return int16_t(value & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM value) { return int16_t((value >> 16) & 0xFFFF); }

inline bool PtInRect(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// ---- Messages -----------------------------------------------------------
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;  // wParam SIZE_*, lParam MAKELPARAM(cx, cy)
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;  // wParam: the window that gets the focus
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ACTIVATEAPP = 0x001C;    // wParam: 1 activated, 0 deactivated
constexpr UINT WM_GETMINMAXINFO = 0x0024;  // lParam: MINMAXINFO*
constexpr UINT WM_DRAWITEM = 0x002B;       // wParam: control id, lParam: DRAWITEMSTRUCT*
constexpr UINT WM_MEASUREITEM = 0x002C;    // wParam: control id, lParam: MEASUREITEMSTRUCT*
constexpr UINT WM_NOTIFY = 0x004E;         // wParam: control id, lParam: NMHDR*
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;  // wParam: virtual key
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;  // wParam MAKEWPARAM(id, code), lParam: the control's HWND
constexpr UINT WM_MOUSEMOVE = 0x0200;  // lParam MAKELPARAM(x, y) in client coordinates
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
// Messages of the program's own start here; the layer passes them on
// untouched (the colour picker's 2025..2029 are WM_USER + 1001..1005).
constexpr UINT WM_USER = 0x0400;

constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// Command notification codes (HIWORD of WM_COMMAND's wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT EN_CHANGE = 0x0300;

// WM_NOTIFY codes (the wide-text forms).
constexpr UINT NM_CLICK = UINT(-2);
constexpr UINT NM_DBLCLK = UINT(-3);
constexpr UINT TVN_SELCHANGING = UINT(-450);   // nonzero result vetoes
constexpr UINT TVN_SELCHANGED = UINT(-451);
constexpr UINT TVN_ITEMEXPANDING = UINT(-454);  // nonzero result vetoes
constexpr UINT TVN_ITEMEXPANDED = UINT(-455);
constexpr UINT TVN_DELETEITEM = UINT(-458);
constexpr UINT TCN_SELCHANGE = UINT(-551);
constexpr UINT TCN_SELCHANGING = UINT(-552);  // nonzero result vetoes
constexpr UINT UDN_DELTAPOS = UINT(-722);     // nonzero result vetoes

struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    UINT code = 0;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;  // smallest size the user may drag the window to
    POINT ptMaxTrackSize;
};

// Owner drawing: the request a control's parent reflects to the control.
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;  // drawing the selection field

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = UINT(-1);  // the entry; -1 for an empty list
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* pDC = nullptr;  // the drawing layer's context; not the callee's to keep
    RECT rcItem;
    uintptr_t itemData = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = UINT(-1);  // -1: the selection field
    UINT itemWidth = 0;
    UINT itemHeight = 0;  // in: the default; out: the height wanted
    uintptr_t itemData = 0;
};

// ---- Window styles --------------------------------------------------------
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;  // top-level windows only
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;

// GetWindow relations.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Virtual keys.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;

// Dialog and message-box results, and the ids of the standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    POINT pt;  // screen coordinates
};

// The paint in progress: the context to draw on and the part to repaint.
struct PAINTSTRUCT {
    CDC* dc = nullptr;
    RECT rcPaint;
    std::unique_ptr<CDC> owned;  // when the back-end's paint brought none
};

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object that receives the window's messages; null for a window
    // that does not exist (any more).
    static CWnd* FromHandle(HWND window);
    HWND GetSafeHwnd() const { return m_hWnd; }
    ui::WindowKind GetKind() const;

    // Creates a window of the class's kind ("Button", "ComboBox", ... or any
    // other name for a plain window). A WS_CHILD window needs a parent; the
    // parent of a top-level window is its owner, which takes it down with it.
    bool CreateEx(DWORD exStyle, CStringView className, CStringView text, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id);
    bool Create(CStringView className, CStringView text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, className, text, style, rect, parent, id);
    }
    // Destroys the window, its children and the windows it owns.
    bool DestroyWindow();
    // Makes this object the receiver of an existing window's messages; false
    // when this object already has a window or another caller's object has
    // that one.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    CWnd* GetParent() const;  // for a top-level window: its owner
    CWnd* GetDlgItem(int id) const;
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetTopLevelParent() const;
    bool IsChild(const CWnd* window) const;  // at any depth
    int GetDlgCtrlID() const;

    void SetWindowText(CStringView text);
    CString GetWindowText() const;
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    void SetDlgItemText(int id, CStringView text);
    CString GetDlgItemText(int id) const;

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    bool ModifyStyle(DWORD remove, DWORD add);

    // Returns whether the window was disabled before.
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    // Returns whether the window was visible before.
    bool ShowWindow(int command);
    // Visible itself and every parent.
    bool IsWindowVisible() const;

    void GetWindowRect(RECT* rect) const;  // screen coordinates
    void GetClientRect(RECT* rect) const;
    // In the parent's client coordinates (screen for a top-level window).
    void MoveWindow(const RECT& rect, bool repaint = true);
    bool SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;

    CWnd* SetFocus();  // returns the window that had the focus
    static CWnd* GetFocus();
    CWnd* SetCapture();  // returns the window that had the capture
    static CWnd* GetCapture();

    void Invalidate(bool erase = true);
    void InvalidateRect(const RECT* rect, bool erase = true);
    void UpdateWindow();
    bool RedrawWindow(const RECT* rect = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Suspends (false) and resumes (true) mirroring and painting; resuming
    // brings the back-end up to date at once.
    void SetRedraw(bool redraw = true);

    // The font description the window draws its text with; a dialog's
    // controls get the dialog's font.
    void SetFont(const LOGFONT& font);
    LOGFONT GetFont() const;

    // A context for measuring or drawing on this window outside a paint.
    std::unique_ptr<CDC> GetDC() const;
    // Inside WM_PAINT: the paint's context (see PAINTSTRUCT).
    CDC* BeginPaint(PAINTSTRUCT* paint);
    void EndPaint(PAINTSTRUCT* paint);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Called before a mouse or key message is dispatched, for the target
    // and each of its parents in turn; true consumes the message.
    virtual bool PreTranslateMessage(MSG* message);

    HWND m_hWnd = nullptr;

protected:
    friend struct ui::Access;

    // Dispatches to the handlers below; messages it does not know go to
    // DefWindowProc. Override to see every message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The built-in behaviour of the window's kind.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the message being handled.
    LRESULT Default();

    // WM_COMMAND and WM_NOTIFY after the control itself declined them
    // (OnChildNotify); true when handled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Messages the parent reflects to the control that sent them: commands,
    // notifications, draw and measure requests. True stops the parent's own
    // handling. The default passes WM_DRAWITEM and WM_MEASUREITEM to
    // DrawItem and MeasureItem.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item);
    // After a caller's object subclassed an existing window.
    virtual void PreSubclassWindow();
    // After the window is gone; m_hWnd is already null.
    virtual void PostNcDestroy();

    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual void OnPaint();
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnLButtonDblClk(UINT flags, POINT point);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnSetFocus(CWnd* previous);
    virtual void OnKillFocus(CWnd* next);
    virtual void OnActivateApp(bool active, uint32_t threadId);
    virtual void OnDestroy();
};

// Sends a message to a window's object; 0 for a window that does not exist.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool IsWindow(HWND window);
bool ReleaseCapture();
