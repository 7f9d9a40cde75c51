// The seam between the window layer and a back-end (the headless one, later
// the screen's), in two directions:
//  - down: one versioned table of entries the layer calls, only through the
//    wrappers in namespace ui below and in the classes of Window.h;
//  - up: ui::input, the calls a back-end makes when the user acts, which
//    the layer turns into messages exactly as for a native event.
//
// Adding an entry: append the field at the end of UiBackend (never reorder
// or remove one), raise kUiBackendVersion, and have its wrapper check
// `version` first and give the neutral answer for older tables.
//
// The process chooses its back-end (the command-line host and the tests do)
// before its first window; one that chose nothing gets the provider's
// (asked once, when the layer first needs a back-end), else the headless one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/ui/Controls.h"

namespace ui {

struct Theme;
using HTHEME = Theme*;

struct ColorDialogRequest {
    HWND owner = nullptr;
    COLORREF initial = 0;
    bool fullOpen = false;
    bool anyColor = false;
};

struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;
    CString filter;  // "Text (*.txt)|*.txt|All Files (*.*)|*.*||"
    CString fileName;
    CString defaultExtension;
    bool hideReadOnly = false;
};

struct FolderDialogRequest {
    HWND owner = nullptr;
    CString title;
    CString initialFolder;  // may be empty
};

// What updatePeer reports as changed.
enum PeerChange : unsigned {
    kPeerText = 1u << 0,
    kPeerStyle = 1u << 1,
    kPeerContent = 1u << 2,    // entries, nodes, check state, range
    kPeerSelection = 1u << 3,  // selected entry or node, expansion
    kPeerFont = 1u << 4,
};

constexpr int kUiBackendVersion = 2;

struct UiBackend {
    int version = kUiBackendVersion;
    const char* name = "";

    // ---- version 1
    // A native peer for a new window, after its record is complete; and
    // its end, before the record goes.
    void (*createPeer)(HWND window) = nullptr;
    void (*destroyPeer)(HWND window) = nullptr;
    void (*updatePeer)(HWND window, unsigned changes) = nullptr;
    void (*setBounds)(HWND window, const RECT& rect) = nullptr;
    void (*show)(HWND window, bool visible) = nullptr;
    void (*enable)(HWND window, bool enabled) = nullptr;
    void (*invalidate)(HWND window, const RECT* rect) = nullptr;  // null: all of it
    void (*update)(HWND window) = nullptr;  // paint what is invalid now
    void (*setFocus)(HWND window) = nullptr;
    void (*setCapture)(HWND window) = nullptr;  // null releases it
    // Runs until endModal is called for the dialog (or, headless, until
    // the script has no more to do); dialogs nest.
    void (*runModal)(HWND dialog) = nullptr;
    void (*endModal)(HWND dialog) = nullptr;
    int (*messageBox)(HWND owner, CStringView text, CStringView caption, UINT type) = nullptr;
    // Setting replaces everything the clipboard held.
    bool (*setClipboard)(UINT format, const std::vector<uint8_t>& data) = nullptr;
    bool (*getClipboard)(UINT format, std::vector<uint8_t>& data) = nullptr;
    bool (*isClipboardFormatAvailable)(UINT format) = nullptr;
    bool (*openDocument)(CStringView path) = nullptr;
    bool (*chooseColor)(const ColorDialogRequest& request, COLORREF& chosen) = nullptr;
    bool (*chooseFile)(const FileDialogRequest& request, CString& path) = nullptr;
    int (*systemMetric)(int index) = nullptr;
    COLORREF (*systemColor)(int index) = nullptr;
    int (*screenDpi)() = nullptr;
    LOGFONT (*messageFont)() = nullptr;
    // A context on the window (null: the screen) at the screen's dpi.
    std::unique_ptr<CDC> (*createDC)(HWND window) = nullptr;
    bool (*isAppThemed)() = nullptr;
    HTHEME (*openTheme)(HWND window, CStringView classList) = nullptr;
    int (*drawThemeBackground)(HTHEME theme, CDC& dc, int part, int state, const RECT& rect,
                               const RECT* clip) = nullptr;
    int (*closeTheme)(HTHEME theme) = nullptr;

    // ---- version 2
    bool (*chooseFolder)(const FolderDialogRequest& request, CString& path) = nullptr;
};

// The table must outlive every window; null goes back to the default.
void UseBackend(const UiBackend* backend);
const UiBackend& Backend();
// The default back-end's source, for a process that chose none: consulted
// once, on the first need; its null answer means headless. Setting a
// provider forgets an earlier provider's answer.
void SetBackendProvider(const UiBackend* (*provider)());

// ---- Services --------------------------------------------------------------
// Clipboard formats by name, numbered as the window system numbers them:
// from 0xC000 up, the same name the same number within the process; 0 for
// an empty name.
UINT RegisterClipboardFormat(CStringView name);
// The name a registered format was given; empty for any other number.
CString ClipboardFormatName(UINT format);
bool SetClipboardData(UINT format, const std::vector<uint8_t>& data);
bool GetClipboardData(UINT format, std::vector<uint8_t>& data);
bool IsClipboardFormatAvailable(UINT format);
// Opens a file with the desktop's default application: through the
// back-end's entry, or, when it has none, platform::OpenWithDefaultApplication.
bool OpenDocument(CStringView path);
std::unique_ptr<CDC> CreateScreenDC();
int ScreenDpi();
// The system's message font (the non-client metrics' one).
LOGFONT GetMessageFont();
// Visual styles; without them (the headless back-end) no theme opens.
bool IsAppThemed();
HTHEME OpenThemeData(HWND window, CStringView classList);
// 0 when drawn, as the platform's result code.
int DrawThemeBackground(HTHEME theme, CDC& dc, int part, int state, const RECT& rect, const RECT* clip);
int CloseThemeData(HTHEME theme);

// The modal dialogs on top of each other, the innermost last.
const std::vector<HWND>& ModalWindows();

// ---- Input: what a back-end reports the user did ----------------------------
// Each call ignores a window that is disabled, hidden or inside a disabled
// top-level window, as the screen would. Mouse points are in the target's
// client coordinates; with the capture set the captured window gets them.
namespace input {
void Mouse(HWND window, UINT message, POINT point);
// A press and release in the middle of a button.
void Click(HWND button);
// A key pressed in the focused window. In a dialog's standard controls
// Enter clicks the default button, Escape sends IDCANCEL and Tab moves the
// focus; other keys, and every key in other windows, arrive as WM_KEYDOWN.
void KeyDown(UINT key);
// The user replaced an edit box's or an editable combo box's text.
void TypeText(HWND window, CStringView text);
void SelectEntry(HWND comboBox, int index);
void SelectTreeItem(HWND tree, HTREEITEM item);
// TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE, with the veto.
void ExpandTreeItem(HWND tree, HTREEITEM item, UINT code);
// Selects, sends NM_DBLCLK and, unless that returns nonzero, toggles.
void DoubleClickTreeItem(HWND tree, HTREEITEM item);
void SelectTab(HWND tab, int index);
// One step of a spin button's arrows (+1 up, -1 down).
void Spin(HWND spin, int delta);
// The user resized a top-level window's client area; WM_GETMINMAXINFO
// limits it, WM_SIZE reports it.
void Resize(HWND window, int cx, int cy, UINT sizeType = SIZE_RESTORED);
void ActivateApp(bool active);
// WM_PAINT for a window, drawing on `dc` (null: a context of the
// back-end's createDC).
void Paint(HWND window, CDC* dc);
// An owner-drawn combo box's entry in its dropped list.
void DrawListItem(HWND comboBox, int index, CDC& dc, const RECT& rect, UINT state);
}  // namespace input

}  // namespace ui

// ---- Metrics and colours, with the platform's indexes -----------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
COLORREF GetSysColor(int index);
