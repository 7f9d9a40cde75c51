// Windows on GTK 3: a native peer for every neutral window, kept in step
// with the record (the layer holds all state), and the user's actions fed
// back through ui::input. Top-level windows are GtkWindows whose client
// area is a GtkFixed; children sit in their parent's GtkFixed at the
// record's pixel rectangle. Owner-drawn controls are drawing areas painted
// through the layer's WM_PAINT on a CCairoDC borrowing GTK's Cairo context.
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CairoDC.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/headless/Headless.h"

namespace gtkui {
namespace {

using ui::Find;
using ui::WindowKind;

// Declared ahead because Peer owns one through a unique_ptr. The full type comes further down, and
// ~Peer is defined after it, since deleting through the pointer needs the complete type.
struct ListPopup;

// What holds the pointer and keyboard now: the top-level window that has
// the capture, or an owner-drawn combo box's dropped list.
struct Grabs {
    GtkWidget* capture = nullptr;  // cleared by GTK when the widget goes
    // The number of ListPopup objects alive: the constructor adds one and the destructor takes it
    // away. CheckActive reads it, so an open list still counts as the application being active.
    int lists = 0;
};

// A function-local static keeps one object at a fixed address. SetCapture depends on that: it
// registers the address of the capture field as a GObject weak pointer, which GTK writes null
// through later.
Grabs& TheGrabs() {
    static Grabs grabs;
    return grabs;
}

// One per neutral window, owned through window->peer: CreatePeer makes it and DestroyPeer deletes
// it. Which pointers are set depends on the kind. A plain button has outer equal to main; a tree
// has a scrolled window as outer and the view as main; a top-level window has main equal to fixed.
// A tooltip window leaves them all null, so code that takes any window must test before use.
struct Peer {
    HWND window = nullptr;
    GtkWidget* outer = nullptr;   // the GtkWindow, or what sits in the parent's fixed
    GtkWidget* client = nullptr;  // a top-level window's scrolled area around its fixed
    GtkWidget* fixed = nullptr;   // where the children go
    GtkWidget* main = nullptr;    // shows the content and takes the focus
    GtkWidget* entry = nullptr;   // an editable combo box's field
    // An own reference beside the one the tree view holds. ReleaseWidgets drops it once the view
    // has been destroyed.
    GtkTreeStore* store = nullptr;
    // Each node's row. GtkTreeStore iterators stay valid as long as their row exists, so they may
    // be kept here, but the map has to be cleared together with the store.
    std::unordered_map<const ui::TreeNode*, GtkTreeIter> rows;
    // Images that could not be converted keep a null slot, so positions still match the indexes
    // the nodes carry. The vector owns one reference to each pixbuf.
    std::vector<GdkPixbuf*> icons;  // the tree's image list as pixbufs
    unsigned treeChanges = 0;       // waiting for the idle sync
    // The source id of the pending sync, 0 when none waits. Nonzero also means the rows may be
    // older than the record, which OnTreeSelectionChanged takes into account.
    guint treeIdle = 0;
    guint traceIdle = 0;
    std::vector<GMainLoop*> loops;  // the modal loops running for it, the innermost last
    // A count rather than a flag, because updates nest. Handlers such as OnEntryChanged return at
    // once while it is above 0, so what the record sets on a widget is not reported back as the
    // user's doing.
    int updating = 0;               // > 0 while the peer is set from the record
    // Keeps ConnectTools from connecting the same widget twice. ReleaseWidgets clears it, so a
    // replacement widget gets connected again.
    bool tipsConnected = false;
    std::string fontClass;
    unsigned form = 0;  // FormOf when the widgets were made
    std::unique_ptr<ListPopup> list;
    ~Peer();
};

// The handle is dereferenced only after Find has returned it, so a handle that outlived its window
// gives null instead of a read through a dead pointer.
Peer* PeerOf(HWND window) { return Find(window) != nullptr ? static_cast<Peer*>(window->peer) : nullptr; }

// A window handed to a callback as its data, if it still exists.
HWND Live(gpointer data) {
    HWND window = Find(static_cast<HWND>(data));
    // The peer is tested too because DestroyPeer clears window->peer before it deletes the peer: a
    // signal that fires during the deletion then finds nothing to act on.
    return window != nullptr && window->peer != nullptr ? window : nullptr;
}

// Marks the peer as being set from the record for the length of a scope, early returns included.
// It keeps a bare pointer, so the peer must outlive the scope.
struct Updating {
    explicit Updating(Peer* peer) : peer(peer) { ++peer->updating; }
    ~Updating() { --peer->updating; }
    Peer* peer;
};

bool IsOwnerDrawn(HWND window) {
    // A button's type is a number in the low bits, so it has to be masked out and compared. The
    // combo box's two owner-draw styles below are separate bits, and either one is enough.
    if (window->kind == WindowKind::Button) return (window->style & BS_TYPEMASK) == BS_OWNERDRAW;
    return window->kind == WindowKind::ComboBox && (window->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}

// The low two bits hold a number, not flags: CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3, so a
// plain bit test would take one for the other.
bool IsDropList(HWND window) { return (window->style & 0x3) == CBS_DROPDOWNLIST; }

// What decides the sort of widget a control gets.
unsigned FormOf(HWND window) {
    // 0x100 lies outside both masks used below, so it cannot equal another form. Owner-drawn
    // buttons and combo boxes may share it, since each is given the same sort of drawing area.
    // UpdatePeer compares the result with Peer::form to learn whether the widget must be replaced.
    if (IsOwnerDrawn(window)) return 0x100;
    if (window->kind == WindowKind::Button) return window->style & BS_TYPEMASK;
    if (window->kind == WindowKind::ComboBox) return window->style & 0x3;
    return 0;
}

// "&Name" becomes "_Name", "&&" a plain "&", and a plain "_" is doubled.
std::string Mnemonic(CStringView text) {
    const std::string utf8 = platform::ToUtf8(text);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // An ampersand that ends the text has no letter to mark and falls through to be copied as
        // it is. For example "&A_b && c&" becomes "_A__b & c&".
        if (utf8[i] == '&' && i + 1 < utf8.size()) {
            out += utf8[i + 1] == '&' ? "&" : "_";
            if (utf8[i + 1] == '&') ++i;
        } else if (utf8[i] == '_') {
            out += "__";
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// ---- Styles: compact controls that fit the templates' rectangles, and the
// records' fonts as classes ----------------------------------------------------

struct Styles {
    GtkCssProvider* provider = nullptr;
    // The rules of all the font classes made so far. They are kept because a load into the
    // provider replaces what it held.
    std::string rules;
    // Fonts already given a class, with its name. Entries are not removed, so the length gives the
    // next unused number.
    std::vector<std::pair<LOGFONT, std::string>> fonts;
};

Styles& TheStyles() {
    static Styles styles;
    return styles;
}

// Each selector starts at .glidebar, the class MakeTopLevel puts on its windows, so GTK's own
// dialogs keep the theme's sizes. The minimum sizes have to go because a GtkFixed does not make a
// child smaller than its minimum, and controls would then outgrow the record's rectangles.
constexpr const char* kBaseRules =
    ".glidebar button { padding: 0 4px; min-height: 0; min-width: 0; }\n"
    ".glidebar entry { padding: 0 3px; min-height: 0; min-width: 0; }\n"
    ".glidebar combobox button { padding: 0 2px; min-height: 0; }\n"
    ".glidebar checkbutton { padding: 0; min-height: 0; }\n"
    ".glidebar checkbutton check { margin: 0 4px 0 0; min-width: 12px; min-height: 12px; }\n"
    ".glidebar notebook tab { padding: 1px 6px; min-height: 0; min-width: 0; }\n"
    ".glidebar frame > border { border-radius: 0; }\n";

void LoadRules() {
    Styles& styles = TheStyles();
    // The provider is made once and attached to the default screen, so a display must be open
    // before the first call. Later calls only reload its text.
    if (styles.provider == nullptr) {
        styles.provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(styles.provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    // Loading discards the provider's earlier content, so the base rules and the collected font
    // rules go in together. Passing just the newest rule would strip the fonts from widgets
    // already styled.
    const std::string all = kBaseRules + styles.rules;
    gtk_css_provider_load_from_data(styles.provider, all.c_str(), -1, nullptr);
}

// The class that gives a widget and what it holds the font.
std::string FontClass(const LOGFONT& font) {
    Styles& styles = TheStyles();
    // A font seen before returns its class without a reload. The first new font becomes
    // glidebar-font-0, the next glidebar-font-1, and so on.
    for (const auto& [known, name] : styles.fonts) {
        if (known == font) return name;
    }
    const std::string name = "glidebar-font-" + std::to_string(styles.fonts.size());
    std::string family;
    // The family name is placed between quotes in the style sheet. A quote, backslash or line
    // break inside it would end or bend the string and spoil the rule, so those characters are
    // left out.
    for (const char c : platform::ToUtf8(font.FaceName())) {
        if (c != '"' && c != '\\' && c != '\n') family += c;
    }
    std::string rule = "." + name + " {";
    if (!family.empty()) rule += " font-family: \"" + family + "\", sans-serif;";
    // The em size is what a negative height gives; a cell height holds
    // about a fifth more.
    if (font.lfHeight < 0) rule += " font-size: " + std::to_string(-font.lfHeight) + "px;";
    // A cell height of 18 gives 18 * 5 / 6 = 15 pixels. A height of 1 would round down to 0, which
    // the lower bound of 1 prevents. A height of 0 adds no size, and the inherited one applies.
    if (font.lfHeight > 0) rule += " font-size: " + std::to_string(std::max(1, font.lfHeight * 5 / 6)) + "px;";
    if (font.lfWeight != FW_DONTCARE)
        rule += " font-weight: " + std::to_string(std::clamp(int(font.lfWeight), 100, 900)) + ";";
    if (font.lfItalic) rule += " font-style: italic;";
    rule += " }\n";
    styles.rules += rule;
    styles.fonts.emplace_back(font, name);
    // Loaded before the name is returned, so the class already means something when ApplyFont adds
    // it to a widget.
    LoadRules();
    return name;
}

// Sets the class on the outer widget; the font properties are inherited by what it holds. The old
// class is taken off first: with two font classes present, the rule that stands later in the sheet
// would win, not the font set last.
void ApplyFont(Peer* peer) {
    GtkWidget* widget = peer->outer;
    if (widget == nullptr) return;
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    const std::string name = FontClass(peer->window->font);
    if (name == peer->fontClass) return;
    if (!peer->fontClass.empty()) gtk_style_context_remove_class(context, peer->fontClass.c_str());
    gtk_style_context_add_class(context, name.c_str());
    peer->fontClass = name;
}

// ---- The trace the X tests read -------------------------------------------

const char* TracePath() {
    const char* path = std::getenv("GLIDEBAR_UI_TRACE");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// Appends one record in one write, so records of processes sharing the
// file do not interleave.
void AppendTrace(const std::string& text) {
    const char* path = TracePath();
    // Without a trace file nothing happens, so most callers need no test of their own.
    if (path == nullptr) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// A widget that is null, not yet realized or not on X11 gives "0x0". The id has to be read before
// the widget is destroyed, which is why the "closed" lines are written ahead of
// gtk_widget_destroy.
std::string XidOf(GtkWidget* widget) {
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    unsigned long xid = 0;
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) xid = GDK_WINDOW_XID(window);
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", xid);
    return text;
}

// Where the record's client area lies on the root window.
POINT RootOrigin(GtkWidget* widget) {
    int x = 0;
    int y = 0;
    // An unrealized widget has no GdkWindow and yields (0,0). The origin is that of the GdkWindow,
    // so it is the widget's own corner only for widgets with a window of their own, such as the
    // drawing areas and the fixed containers given one below.
    if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_get_origin(window, &x, &y);
    return POINT{x, y};
}

gboolean TraceMapped(gpointer data) {
    HWND window = Live(data);
    if (window == nullptr) return G_SOURCE_REMOVE;
    Peer* peer = PeerOf(window);
    // Cleared first, because returning G_SOURCE_REMOVE ends this source. A stale id would block
    // later traces and make ~Peer remove a source that no longer exists.
    peer->traceIdle = 0;
    const POINT origin = RootOrigin(peer->fixed);
    // The difference between where the client area really is and where the record puts it. If the
    // record says left 100 and the window manager's frame pushed the client area to 104, the x
    // offset is 4.
    const POINT offset{origin.x - window->rect.left, origin.y - window->rect.top};
    AppendTrace("mapped " + XidOf(peer->outer) + "\n" + headless::Dump(window, offset) + "end\n");
    return G_SOURCE_REMOVE;
}

// Once GTK has laid the window out.
void ScheduleTrace(Peer* topLevel) {
    // One trace waits at a time, however often this is called. An idle source of default priority
    // runs after GTK's resize work, so the rectangles are settled by then.
    if (TracePath() != nullptr && topLevel->traceIdle == 0) {
        topLevel->traceIdle = g_idle_add(Guard<TraceMapped>::Call, topLevel->window);
    }
}

// ---- Placement ---------------------------------------------------------------

// The fixed a child goes into, and where its parent's client area lies in
// it (a child of a control goes into the nearest container).
GtkWidget* ContainerOf(HWND window, POINT& offset) {
    offset = POINT{0, 0};
    // Walks outward until a parent has a fixed, adding up the positions of the parents that have
    // none. A child at (10,5) in a control at (20,30) with no fixed gets the offset (20,30), so
    // PlaceChild puts it at (30,35). With no container found the result is null.
    for (HWND parent = window->parent; parent != nullptr; parent = parent->parent) {
        Peer* peer = PeerOf(parent);
        if (peer != nullptr && peer->fixed != nullptr) return peer->fixed;
        offset.x += parent->rect.left;
        offset.y += parent->rect.top;
    }
    return nullptr;
}

void PlaceChild(HWND window) {
    Peer* peer = PeerOf(window);
    POINT offset;
    GtkWidget* container = ContainerOf(window, offset);
    if (peer == nullptr || peer->outer == nullptr || container == nullptr) return;
    const RECT& r = window->rect;
    // The first placement hands the widget to the container, which then owns it; later ones just
    // move it. Putting it in a second time would be an error, as it already has a parent.
    if (gtk_widget_get_parent(peer->outer) == nullptr) {
        gtk_fixed_put(GTK_FIXED(container), peer->outer, r.left + offset.x, r.top + offset.y);
    } else {
        gtk_fixed_move(GTK_FIXED(container), peer->outer, r.left + offset.x, r.top + offset.y);
    }
    // The request is a lower bound, and a GtkFixed gives its child the larger of this and the
    // child's own minimum. Empty or inverted rectangles are raised to 1, because GTK rejects sizes
    // below -1 and reads -1 as unset.
    gtk_widget_set_size_request(peer->outer, std::max(1, int(r.Width())), std::max(1, int(r.Height())));
}

void PlaceTopLevel(HWND window) {
    Peer* peer = PeerOf(window);
    const RECT& r = window->rect;
    const int cx = std::max(1, int(r.Width()));
    const int cy = std::max(1, int(r.Height()));
    gtk_window_move(GTK_WINDOW(peer->outer), r.left, r.top);
    // A resizable window must not have its client area's minimum tied to the present size, or the
    // user could not make it smaller. A fixed-size one needs the request, since GTK sizes a
    // non-resizable window from what its content asks for and not from gtk_window_resize.
    if (window->style & WS_THICKFRAME) {
        gtk_widget_set_size_request(peer->client, -1, -1);
    } else {
        gtk_widget_set_size_request(peer->client, cx, cy);
    }
    gtk_widget_set_size_request(peer->fixed, cx, cy);
    gtk_window_resize(GTK_WINDOW(peer->outer), cx, cy);
}

// ---- Events -----------------------------------------------------------------

UINT VirtualKey(guint keyval) {
    // 0 stands for a key without a mapping here. OnKeyPress leaves such a key to GTK, while
    // OnListKey swallows it.
    switch (keyval) {
        case GDK_KEY_BackSpace: return VK_BACK;
        case GDK_KEY_Tab: return VK_TAB;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter: return VK_RETURN;
        case GDK_KEY_Escape: return VK_ESCAPE;
        case GDK_KEY_space: return VK_SPACE;
        case GDK_KEY_Page_Up: return VK_PRIOR;
        case GDK_KEY_Page_Down: return VK_NEXT;
        case GDK_KEY_End: return VK_END;
        case GDK_KEY_Home: return VK_HOME;
        case GDK_KEY_Left: return VK_LEFT;
        case GDK_KEY_Up: return VK_UP;
        case GDK_KEY_Right: return VK_RIGHT;
        case GDK_KEY_Down: return VK_DOWN;
        case GDK_KEY_Delete: return VK_DELETE;
        default: return 0;
    }
}

// The focus as the layer records it, which can differ from GTK's for a moment, for instance while
// OnFocusIn is passing a change on.
HWND LayerFocus() { return Find(CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->m_hWnd : nullptr); }

// Keys the layer handles itself: the dialog keys, and every key of the
// windows GTK does not draw (owner-drawn controls, popups), and the arrows
// of a spin button's buddy.
// Ctrl+Page Down and Ctrl+Tab show a sheet's next page, Ctrl+Page Up and
// Ctrl+Shift+Tab the one before, wherever the focus is in the sheet.
bool TurnPage(HWND top, const GdkEventKey& event) {
    if (!(event.state & GDK_CONTROL_MASK) || top == nullptr) return false;
    // Shift with Tab usually arrives on X as the separate key ISO_Left_Tab, so that key means back
    // by itself; plain Tab with Shift held is accepted as well.
    const bool back = event.keyval == GDK_KEY_Page_Up || event.keyval == GDK_KEY_ISO_Left_Tab ||
                      (event.keyval == GDK_KEY_Tab && (event.state & GDK_SHIFT_MASK));
    const bool forward = event.keyval == GDK_KEY_Page_Down || (event.keyval == GDK_KEY_Tab && !back);
    if (!back && !forward) return false;
    // Looks at the direct children of the top-level window and takes the first tab control.
    // Without one, or with one that has no pages, the key goes on to the other handling.
    const auto tab = std::find_if(top->children.begin(), top->children.end(),
                                  [](HWND child) { return child->kind == WindowKind::Tab; });
    if (tab == top->children.end() || (*tab)->entries.empty()) return false;
    const int count = int((*tab)->entries.size());
    // Going back adds count - 1 instead of subtracting 1, so the remainder cannot be negative.
    // With 4 pages, back from page 0 gives (0 + 3) % 4 = 3, and forward from page 3 gives (3 + 1)
    // % 4 = 0.
    ui::input::SelectTab(*tab, ((*tab)->selection + (back ? count - 1 : 1)) % count);
    return true;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    if (TurnPage(Live(data), *event)) return true;
    const UINT key = VirtualKey(event->keyval);
    // Keys held with Control, Alt or Shift stay with GTK. Num Lock and Caps Lock are not in the
    // mask and so do not keep a key from the layer.
    if (key == 0 || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK))) return false;
    HWND focus = LayerFocus();
    const bool dialogKey = key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB;
    const bool layerDrawn = focus != nullptr && (IsOwnerDrawn(focus) || focus->kind == WindowKind::Window ||
                                                 focus->kind == WindowKind::UpDown);
    const bool spinArrow = focus != nullptr && (key == VK_UP || key == VK_DOWN) && ui::SpinOfBuddy(focus) != nullptr;
    // The handler sits on the top-level window and runs before GTK passes the key to the focused
    // widget. Returning false lets an entry or a tree use its arrows and Home or End; returning
    // true would take them away. Enter, Escape and Tab go to the layer even when such a widget has
    // the focus.
    if (!dialogKey && !layerDrawn && !spinArrow) return false;
    ui::input::KeyDown(key);
    return true;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    if (HWND window = Live(data)) ::SendMessage(window, WM_CLOSE);
    return true;  // the layer decides whether the window goes
}

gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    HWND window = Live(data);
    // The comparison with LayerFocus ends the round trip: when the layer moves the focus itself,
    // the widget's focus-in signal comes back here and finds nothing left to do. Returning false
    // lets the widget's own handler run as well.
    if (window != nullptr && LayerFocus() != window && ui::AcceptsInput(window)) CWnd::FromHandle(window)->SetFocus();
    return false;
}

// The point in the window's client coordinates, from the root position, so
// events a grab reports on another window land right too.
POINT ClientPoint(HWND window, double xRoot, double yRoot) {
    Peer* peer = PeerOf(window);
    GtkWidget* widget = peer->fixed != nullptr ? peer->fixed : peer->main;
    // With the pointer at root x 340.7 and the widget's origin at 300, the result is 340 - 300 =
    // 40. During a grab the point may be negative or beyond the window's size, and it is passed on
    // as such.
    const POINT origin = RootOrigin(widget);
    return POINT{int(xRoot) - origin.x, int(yRoot) - origin.y};
}

gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr || event->button != 1) return false;
    // GDK adds a separate event for a double and for a triple press. The double one becomes
    // WM_LBUTTONDBLCLK below; the triple one is swallowed, as its plain press has been reported
    // already.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_2BUTTON_PRESS) return true;
    // A drawing area does not take the focus by itself when clicked. It is moved before the mouse
    // message goes out, so the window's handler already finds the focus in place.
    if (gtk_widget_get_can_focus(widget) && !gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
    const POINT point = ClientPoint(window, event->x_root, event->y_root);
    ui::input::Mouse(window, event->type == GDK_2BUTTON_PRESS ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, point);
    // An owner-drawn combo box drops its list on a press.
    if (Find(window) != nullptr && window->kind == WindowKind::ComboBox && ui::AcceptsInput(window)) {
        CComboBox view;
        view.m_hWnd = window;
        view.SetFocus();
        // Both the mouse message and SetFocus run handlers that may destroy the window, hence the
        // fresh Find after each before the record is read. The argument toggles: a press on a box
        // whose list is down closes it.
        if (Find(window) != nullptr) view.ShowDropDown(!window->dropped);
    }
    return true;
}

gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr || event->button != 1) return false;
    ui::input::Mouse(window, WM_LBUTTONUP, ClientPoint(window, event->x_root, event->y_root));
    return true;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr) return false;
    ui::input::Mouse(window, WM_MOUSEMOVE, ClientPoint(window, event->x_root, event->y_root));
    return true;
}

void ListenToMouse(GtkWidget* widget, HWND window) {
    // The window is the data of all three connections, and ReleaseWidgets finds the handlers again
    // by that value. A handler connected with other data would survive that pass.
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    Connect<OnButtonPress>(widget, "button-press-event", window);
    Connect<OnButtonRelease>(widget, "button-release-event", window);
    Connect<OnMotion>(widget, "motion-notify-event", window);
}

// ---- Painting -----------------------------------------------------------------

// A combo box's drop button, drawn as the theme draws one.
void DrawDropButton(GtkWidget* widget, cairo_t* cr, const RECT& rect, bool pressed) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    // The save and restore keep the button class and state off the widget's own context, which is
    // used again for the frame drawn after this.
    gtk_style_context_save(context);
    gtk_style_context_add_class(context, GTK_STYLE_CLASS_BUTTON);
    gtk_style_context_set_state(context, pressed ? GTK_STATE_FLAG_ACTIVE : GTK_STATE_FLAG_NORMAL);
    RenderArrowButton(context, cr, rect, G_PI);
    gtk_style_context_restore(context);
}

// A spin button's two arrows, up above down.
void DrawSpin(GtkWidget* widget, cairo_t* cr, int cx, int cy) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    gtk_style_context_save(context);
    gtk_style_context_add_class(context, GTK_STYLE_CLASS_BUTTON);
    // The halves meet at cy / 2, rounded down: at height 21 the upper arrow gets rows 0 to 9 and
    // the lower one the remaining 11. Angle 0 points up and G_PI down.
    RenderArrowButton(context, cr, RECT{0, 0, cx, cy / 2}, 0);
    RenderArrowButton(context, cr, RECT{0, cy / 2, cx, cy}, G_PI);
    gtk_style_context_restore(context);
}

// The size grip's three diagonal ridges in the corner, in the theme's text
// colour half faded: GTK 3 themes draw no handle for a plain widget.
void DrawGrip(GtkWidget* widget, cairo_t* cr, int cx, int cy) {
    GdkRGBA ink;
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), GTK_STATE_FLAG_NORMAL, &ink);
    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, ink.alpha / 2);
    cairo_set_line_width(cr, 1.5);
    const double side = std::min(cx, cy);
    // The ridges cut the corner at one, two and three quarters of the shorter side. On a 16 by 16
    // area the first runs from (12,16) to (16,12), the second from (8,16) to (16,8) and the third
    // from (4,16) to (16,4).
    for (int ridge = 1; ridge <= 3; ++ridge) {
        cairo_move_to(cr, cx - side * ridge / 4, cy);
        cairo_line_to(cr, cx, cy - side * ridge / 4);
    }
    cairo_stroke(cr);
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr) return false;
    const int cx = gtk_widget_get_allocated_width(widget);
    const int cy = gtk_widget_get_allocated_height(widget);
    if (window->kind == WindowKind::UpDown) {
        DrawSpin(widget, cr, cx, cy);
        return false;
    }
    if (window->kind == WindowKind::ScrollBar) {
        DrawGrip(widget, cr, cx, cy);
        return false;
    }
    // The context object lives just for this statement, so the borrowed Cairo context has been
    // given back before the theme drawing below uses it. Returning false at the end matters for
    // containers: GTK then goes on to draw the children over what was painted here.
    if (std::unique_ptr<CCairoDC> dc = CCairoDC::Borrow(cr, cx, cy, Dpi())) ui::input::Paint(window, dc.get());
    if (Find(window) != nullptr && window->kind == WindowKind::ComboBox) {
        const int edge = GetSystemMetrics(SM_CXEDGE);
        const int button = GetSystemMetrics(SM_CXVSCROLL);
        // Painting runs handlers, so the window was looked up again before this. The button sits
        // inside the edge: with a width of 120, an edge of 2 and a button of 16, it covers x from
        // 102 to 118.
        DrawDropButton(widget, cr, RECT{cx - edge - button, edge, cx - edge, cy - edge}, window->dropped);
        GtkStyleContext* context = gtk_widget_get_style_context(widget);
        gtk_style_context_save(context);
        gtk_style_context_add_class(context, GTK_STYLE_CLASS_FRAME);
        gtk_render_frame(context, cr, 0, 0, cx, cy);
        gtk_style_context_restore(context);
    }
    return false;
}

gboolean OnSpinPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    HWND spin = Live(data);
    // The second press of a double click also arrives as a plain press, so taking the double-press
    // event too would count it twice. Each accepted press makes one step, 1 in the upper half and
    // -1 in the lower.
    if (spin == nullptr || event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
    ui::input::Spin(spin, event->y < gtk_widget_get_allocated_height(widget) / 2.0 ? 1 : -1);
    return true;
}

gboolean OnGripPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    // gtk_widget_get_toplevel returns the outermost ancestor even when that is no window, hence
    // the test. The drag itself is the window manager's; the new sizes come back through
    // OnClientAllocated.
    if (GTK_IS_WINDOW(top)) {
        gtk_window_begin_resize_drag(GTK_WINDOW(top), GDK_WINDOW_EDGE_SOUTH_EAST, int(event->button),
                                     int(event->x_root), int(event->y_root), event->time);
    }
    return true;
}

GtkWidget* NewDrawingArea(HWND window) {
    GtkWidget* area = gtk_drawing_area_new();
    // The grip and the spin arrows refuse the focus, so a click on an arrow leaves the keyboard in
    // the field beside it.
    gtk_widget_set_can_focus(area, window->kind != WindowKind::ScrollBar && window->kind != WindowKind::UpDown);
    gtk_widget_add_events(area, GDK_FOCUS_CHANGE_MASK);
    Connect<OnDraw>(area, "draw", window);
    return area;
}

// ---- The owner-drawn combo box's dropped list ------------------------------------

struct ListPopup {
    HWND box = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkAdjustment* scroll = nullptr;
    // Holds one number more than there are entries, so entry i spans tops[i] to tops[i + 1]. Three
    // rows of 18 pixels give 0, 18, 36, 54. OpenList makes the values strictly ascending, which
    // the binary search in At needs.
    std::vector<int> tops;  // each entry's top in the whole list, and the end
    // The highlighted entry, or -1. It follows the pointer and the keys without touching the
    // record; the selection changes when ChooseFromList passes the entry on.
    int hot = -1;
    ListPopup() { ++TheGrabs().lists; }
    ~ListPopup() {
        --TheGrabs().lists;
        if (window != nullptr) {
            // The handlers carry a pointer to this object, so those on the area and the window are
            // cut before the window goes. The grabs and the trace line come next, while the window
            // and its X id still exist, and the destruction comes last.
            g_signal_handlers_disconnect_matched(area, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
            g_signal_handlers_disconnect_matched(window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
            gtk_grab_remove(window);
            if (GdkDisplay* display = gdk_display_get_default()) gdk_seat_ungrab(gdk_display_get_default_seat(display));
            AppendTrace("closed " + XidOf(window) + "\n");
            gtk_widget_destroy(window);
        }
    }

    int At(double y) const {
        // Turns a height in the visible part into an entry. With tops 0, 18, 36, 54 and the list
        // scrolled by 20, y = 10 is position 30; the first top beyond it is 36 at index 2, so the
        // entry is 1. Positions before the first entry or past the end give -1.
        const int position = int(y + gtk_adjustment_get_value(scroll));
        const auto it = std::upper_bound(tops.begin(), tops.end(), position);
        const int index = int(it - tops.begin()) - 1;
        return index >= 0 && index + 1 < int(tops.size()) ? index : -1;
    }

    void Show(int index) {
        if (index < 0) return;
        const double value = gtk_adjustment_get_value(scroll);
        const double page = gtk_adjustment_get_page_size(scroll);
        // Scrolls as little as possible: an entry above the view is put at its top edge, one below
        // at its bottom edge. With a page of 54 and the view at 0, the entry from 54 to 72 moves
        // the view to 72 - 54 = 18. An entry already in view changes nothing.
        if (tops[size_t(index)] < value)
            gtk_adjustment_set_value(scroll, tops[size_t(index)]);
        else if (tops[size_t(index) + 1] > value + page)
            gtk_adjustment_set_value(scroll, tops[size_t(index) + 1] - page);
    }
};

ListPopup* ListOf(gpointer data) { return static_cast<ListPopup*>(data); }

// Only the entries in the part being drawn: lists hold thousands.
gboolean OnListDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    ListPopup* list = ListOf(data);
    if (Find(list->box) == nullptr) return false;
    const int cx = gtk_widget_get_allocated_width(widget);
    const int cy = gtk_widget_get_allocated_height(widget);
    std::unique_ptr<CCairoDC> dc = CCairoDC::Borrow(cr, cx, cy, Dpi());
    if (!dc) return false;
    dc->FillSolidRect(RECT{0, 0, cx, cy}, GetSysColor(COLOR_WINDOW));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    const int offset = int(gtk_adjustment_get_value(list->scroll));
    // At returns -1 when the clip starts outside the entries; the loop then begins at 0 and still
    // ends at the last entry or at the clip's lower edge.
    const int first = std::max(0, list->At(y1));
    HWND box = list->box;
    for (int i = first; i + 1 < int(list->tops.size()) && list->tops[size_t(i)] - offset < y2; ++i) {
        const RECT rect{0, list->tops[size_t(i)] - offset, cx, list->tops[size_t(i) + 1] - offset};
        ui::input::DrawListItem(box, i, *dc, rect, i == list->hot ? ODS_SELECTED : 0);
        // Drawing an item runs the box's own handler, which may destroy the box or close the list.
        // Both are checked before the loop touches the list again, since its memory may be gone.
        if (Find(box) == nullptr || PeerOf(box)->list.get() != list) break;
    }
    return false;
}

void CloseList(HWND box) {
    CComboBox view;
    view.m_hWnd = box;
    // Goes through the layer instead of deleting the popup here: Mirror releases peer->list when
    // it is told of a selection change and finds the record no longer dropped.
    view.ShowDropDown(false);
}

// Chooses the entry and closes; nothing of the list is touched after, as
// the box's handlers may take it down.
void ChooseFromList(ListPopup* list, int index) {
    // Copied out because SelectEntry can bring the list down, and its box field with it. An index
    // of -1 skips the choice and simply closes.
    HWND box = list->box;
    if (index >= 0) ui::input::SelectEntry(box, index);
    if (Find(box) != nullptr) CloseList(box);
}

gboolean OnListMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    ListPopup* list = ListOf(data);
    const int index = list->At(event->y);
    // Past the entries the highlight stays where it was. Comparing with the current one avoids a
    // repaint for each small move within a row.
    if (index >= 0 && index != list->hot) {
        list->hot = index;
        gtk_widget_queue_draw(list->area);
    }
    return true;
}

gboolean OnListPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    ListPopup* list = ListOf(data);
    // The plain press of a double click has been handled already, so the extra double-press event
    // is swallowed.
    if (event->type != GDK_BUTTON_PRESS) return true;
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(list->area), &x, &y);
    const double cx = gtk_widget_get_allocated_width(list->area);
    const double cy = gtk_widget_get_allocated_height(list->area);
    const double px = event->x_root - x;
    const double py = event->y_root - y;
    // The popup holds the pointer, so presses from anywhere on the screen arrive here. Root
    // coordinates are used because the event's own x and y belong to whichever window it was
    // reported on.
    const bool inside = px >= 0 && py >= 0 && px < cx && py < cy;
    int widthWithBar = 0, heightWithBar = 0;
    gdk_window_get_origin(gtk_widget_get_window(list->window), &x, &y);
    gtk_window_get_size(GTK_WINDOW(list->window), &widthWithBar, &heightWithBar);
    const bool onBar = !inside && event->x_root >= x && event->y_root >= y && event->x_root < x + widthWithBar &&
                       event->y_root < y + heightWithBar;
    if (onBar) return false;  // the scroll bar's own
    // A press outside the popup closes the list without a choice, and so does one inside it below
    // the last entry, where At gives -1.
    ChooseFromList(list, inside ? list->At(py) : -1);
    return true;
}

gboolean OnListKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    ListPopup* list = ListOf(data);
    const int count = int(list->tops.size()) - 1;
    const double page = gtk_adjustment_get_page_size(list->scroll);
    // Paging counts in rows of the first entry's height, which is tops[1] because tops[0] is 0. A
    // page of 90 with rows of 18 moves 5 entries. The outer bound keeps the step at 1 or more when
    // a row is taller than the page.
    const int rowsPerPage = std::max(1, int(page) / std::max(1, list->tops.size() > 1 ? list->tops[1] : 1));
    // Worked out on a copy, because the steps below can leave a meaningless value when the list is
    // empty; it is stored only if there are entries. From -1, Down gives 0, and Up gives 0 as
    // well.
    int hot = list->hot;
    switch (VirtualKey(event->keyval)) {
        case VK_UP: hot = std::max(0, hot - 1); break;
        case VK_DOWN: hot = std::min(count - 1, hot + 1); break;
        case VK_PRIOR: hot = std::max(0, hot - rowsPerPage); break;
        case VK_NEXT: hot = std::min(count - 1, hot + rowsPerPage); break;
        case VK_HOME: hot = 0; break;
        case VK_END: hot = count - 1; break;
        case VK_RETURN: ChooseFromList(list, list->hot); return true;
        case VK_ESCAPE:
        case VK_TAB: ChooseFromList(list, -1); return true;
        // Other keys are taken too, so nothing typed while the list is down reaches the windows
        // beneath.
        default: return true;
    }
    if (count > 0) {
        list->hot = hot;
        list->Show(hot);
        gtk_widget_queue_draw(list->area);
    }
    return true;
}

gboolean OnListScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    ListPopup* list = ListOf(data);
    double dx = 0, dy = 0;
    // The step increment is the row height set in OpenList, so one notch moves three rows, 54
    // pixels for rows of 18. Smooth scrolling scales this by its fractional delta. The adjustment
    // clamps the result to its range.
    const double step = gtk_adjustment_get_step_increment(list->scroll) * 3;
    if (event->direction == GDK_SCROLL_UP)
        dy = -1;
    else if (event->direction == GDK_SCROLL_DOWN)
        dy = 1;
    else if (event->direction == GDK_SCROLL_SMOOTH)
        gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
    gtk_adjustment_set_value(list->scroll, gtk_adjustment_get_value(list->scroll) + dy * step);
    return true;
}

void OnListScrolled(GtkAdjustment*, gpointer data) { gtk_widget_queue_draw(ListOf(data)->area); }

gboolean OnListMapped(GtkWidget* widget, GdkEvent*, gpointer data) {
    ListPopup* list = ListOf(data);
    GdkDisplay* display = gtk_widget_get_display(widget);
    // A seat grab needs a window that is already viewable, so it is taken here and not in
    // OpenList.
    gdk_seat_grab(gdk_display_get_default_seat(display), gtk_widget_get_window(widget), GDK_SEAT_CAPABILITY_ALL, true,
                  nullptr, nullptr, nullptr, nullptr);
    int x = 0, y = 0, cx = 0, cy = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    gtk_window_get_size(GTK_WINDOW(widget), &cx, &cy);
    AppendTrace("list " + XidOf(widget) + " of " + std::to_string(list->box->id) + " (" + std::to_string(x) + "," +
                std::to_string(y) + ")-(" + std::to_string(x + cx) + "," + std::to_string(y + cy) + ") rows=" +
                std::to_string(list->tops.size() - 1) + " top=" + std::to_string(std::max(0, list->At(0))) + "\n");
    return false;
}

void OpenList(HWND box) {
    Peer* peer = PeerOf(box);
    auto list = std::make_unique<ListPopup>();
    list->box = box;
    list->tops.reserve(box->entries.size() + 1);
    int top = 0;
    list->tops.push_back(0);
    for (const ui::ComboEntry& entry : box->entries) {
        // Variable boxes use the entry's own height if it has one; otherwise the common height
        // applies. Fallback heights are at least 1, so no two entries start at the same place.
        top += (box->style & CBS_OWNERDRAWVARIABLE) && entry.height > 0 ? entry.height : std::max(1, box->itemHeight);
        list->tops.push_back(top);
    }
    const int rowHeight = std::max(1, box->itemHeight);
    // The list height includes the field. With 200 in total, a field of 24 and 1000 pixels of
    // entries, 176 are visible; with 90 pixels of entries, 90. At least one row shows, even for an
    // empty list. The upper limit is raised to a row too, because std::clamp requires it not to
    // lie below the lower one.
    const int visible = std::clamp(box->listHeight - box->rect.Height(), rowHeight, std::max(rowHeight, top));
    const int cx = std::max(1, int(box->rect.Width()));

    list->window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(list->window), GDK_WINDOW_TYPE_HINT_COMBO);
    if (GtkWindow* owner = NativeWindowOf(box)) gtk_window_set_transient_for(GTK_WINDOW(list->window), owner);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    list->area = gtk_drawing_area_new();
    // The scroll bar takes its width from the entries, not from the popup, so the list stays as
    // wide as the field.
    gtk_widget_set_size_request(list->area, cx - (top > visible ? GetSystemMetrics(SM_CXVSCROLL) : 0), visible);
    gtk_widget_add_events(list->area,
                          GDK_BUTTON_PRESS_MASK | GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    list->scroll = gtk_adjustment_new(0, 0, top, rowHeight, visible, visible);
    gtk_box_pack_start(GTK_BOX(row), list->area, true, true, 0);
    if (top > visible) {
        GtkWidget* bar = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, list->scroll);
        gtk_box_pack_start(GTK_BOX(row), bar, false, false, 0);
    }
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(frame), row);
    gtk_container_add(GTK_CONTAINER(list->window), frame);
    // Moving the unique_ptr into the peer further down does not move the object, so this pointer
    // stays good as the handlers' data.
    ListPopup* raw = list.get();
    Connect<OnListDraw>(list->area, "draw", raw);
    Connect<OnListMotion>(list->area, "motion-notify-event", raw);
    Connect<OnListScroll>(list->area, "scroll-event", raw);
    Connect<OnListPress>(list->window, "button-press-event", raw);
    Connect<OnListKey>(list->window, "key-press-event", raw);
    Connect<OnListMapped>(list->window, "map-event", raw);
    Connect<OnListScrolled>(list->scroll, "value-changed", raw);
    gtk_widget_add_events(list->window, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);

    // Below the field, or above it when the screen ends first.
    const POINT origin = RootOrigin(peer->main);
    int y = origin.y + box->rect.Height();
    // The 2 leaves room for the frame around the list. On a screen 1080 high, a field at 1000 with
    // height 24 and a list of 176 would end at 1202, so the list goes to 1000 - 176 - 2 = 822, but
    // not above 0.
    if (y + visible + 2 > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, int(origin.y) - visible - 2);
    gtk_window_move(GTK_WINDOW(list->window), origin.x, y);
    list->hot = box->selection;
    list->Show(list->hot);
    // Handed to the peer before the window is shown, because OnListDraw compares the peer's list
    // with its own and would stop after one entry if they differed.
    peer->list = std::move(list);
    gtk_widget_show_all(raw->window);
    gtk_grab_add(raw->window);
}

// ---- Trees --------------------------------------------------------------------

enum TreeColumn { kColumnNode, kColumnText, kColumnIcon, kColumnCount };

// Returns a new pixbuf the caller owns, or null if it could not be allocated. The source packs
// alpha in the top byte, while a pixbuf wants the bytes red, green, blue, alpha: 0x80FF0000
// becomes FF, 00, 00, 80.
GdkPixbuf* PixbufOf(const IconImage& image) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, image.width, image.height);
    if (pixbuf == nullptr) return nullptr;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t argb = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            // Rows are found by the row stride, which may be larger than four times the width.
            guchar* out = pixels + y * stride + x * 4;
            out[0] = guchar(argb >> 16);
            out[1] = guchar(argb >> 8);
            out[2] = guchar(argb);
            out[3] = guchar(argb >> 24);
        }
    }
    return pixbuf;
}

void ReleaseIcons(Peer* peer) {
    for (GdkPixbuf* icon : peer->icons) {
        if (icon != nullptr) g_object_unref(icon);
    }
    peer->icons.clear();
}

GdkPixbuf* IconOf(Peer* peer, const ui::TreeNode& node) {
    const int index = node.state & TVIS_SELECTED ? node.selectedImage : node.image;
    // An index outside the image list gives null, and the row then shows no picture.
    return index >= 0 && index < int(peer->icons.size()) ? peer->icons[size_t(index)] : nullptr;
}

// Expands, without asking the layer, every node whose flag says so and
// whose ancestors are all expanded; walked with a stack.
void ExpandAsRecorded(Peer* peer, const ui::TreeNode* first) {
    // Callers hold an Updating, or GTK's expansion signals would come back as the user's. Each
    // node's row must already be in the store, as the lookup throws for an unknown one.
    GtkTreeView* view = GTK_TREE_VIEW(peer->main);
    std::vector<const ui::TreeNode*> pending;
    for (const ui::TreeNode* node = first; node != nullptr; node = node->next) pending.push_back(node);
    while (!pending.empty()) {
        const ui::TreeNode* node = pending.back();
        pending.pop_back();
        if (!(node->state & TVIS_EXPANDED) || node->firstChild == nullptr) continue;
        GtkTreeIter iter = peer->rows.at(node);
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(peer->store), &iter);
        // A row can be expanded only when its parent is, so a node's children are pushed after the
        // node itself has been opened. Nodes under a collapsed parent are not visited.
        gtk_tree_view_expand_row(view, path, false);
        gtk_tree_path_free(path);
        for (const ui::TreeNode* child = node->firstChild; child != nullptr; child = child->next)
            pending.push_back(child);
    }
}

void RebuildTree(Peer* peer) {
    HWND tree = peer->window;
    ReleaseIcons(peer);
    if (tree->imageList != nullptr) {
        for (int i = 0; i < tree->imageList->GetImageCount(); ++i)
            peer->icons.push_back(PixbufOf(*tree->imageList->GetImage(i)));
    }
    // The map and the store are emptied together: iterators of cleared rows are invalid, and the
    // map must not hand them out.
    peer->rows.clear();
    gtk_tree_store_clear(peer->store);
    // Pre-order with a stack of nodes whose parent row already exists.
    std::vector<const ui::TreeNode*> pending;
    // Siblings are pushed from last to first, so the first one is popped first. For roots A and B
    // with children A1 and A2 the rows are made in the order A, A1, A2, B: a parent's row exists
    // before its children need it, and appending keeps siblings in the record's order.
    for (const ui::TreeNode* node = tree->lastRoot; node != nullptr; node = node->prev) pending.push_back(node);
    while (!pending.empty()) {
        const ui::TreeNode* node = pending.back();
        pending.pop_back();
        GtkTreeIter iter;
        GtkTreeIter* parent = node->parent != nullptr ? &peer->rows.at(node->parent) : nullptr;
        const std::string text = platform::ToUtf8(node->text);
        // The node's address goes into a hidden column, from which NodeAt reads it back. The store
        // copies the text and takes its own reference to the pixbuf.
        gtk_tree_store_insert_with_values(peer->store, &iter, parent, -1, kColumnNode, node, kColumnText, text.c_str(),
                                          kColumnIcon, IconOf(peer, *node), -1);
        peer->rows.emplace(node, iter);
        for (const ui::TreeNode* child = node->lastChild; child != nullptr; child = child->prev)
            pending.push_back(child);
    }
}

void SyncTreeSelection(Peer* peer) {
    HWND tree = peer->window;
    GtkTreeView* view = GTK_TREE_VIEW(peer->main);
    ExpandAsRecorded(peer, tree->firstRoot);
    // Collapse what the record has collapsed.
    for (const auto& [node, iter] : peer->rows) {
        // Nodes without children have no expansion to undo. The walk can take the map in any
        // order, since collapsing rows is independent of their sequence here.
        if ((node->state & TVIS_EXPANDED) || node->firstChild == nullptr) continue;
        GtkTreeIter copy = iter;
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(peer->store), &copy);
        if (gtk_tree_view_row_expanded(view, path)) gtk_tree_view_collapse_row(view, path);
        gtk_tree_path_free(path);
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    // A plain find, not at(): with nothing selected, or a selected node that has no row, the
    // view's selection is cleared.
    const auto found = tree->selected != nullptr ? peer->rows.find(tree->selected) : peer->rows.end();
    if (found == peer->rows.end()) {
        gtk_tree_selection_unselect_all(selection);
        return;
    }
    GtkTreeIter iter = found->second;
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(peer->store), &iter);
    gtk_tree_view_set_cursor(view, path, nullptr, false);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_view_scroll_to_cell(view, path, nullptr, false, 0, 0);
    gtk_tree_path_free(path);
}

// Changes reach the tree view once per turn of the loop: a handler that
// inserts a thousand nodes rebuilds the store once.
gboolean SyncTree(gpointer data) {
    HWND tree = Live(data);
    if (tree == nullptr) return G_SOURCE_REMOVE;
    Peer* peer = PeerOf(tree);
    // Cleared before the work, so a change made from here on can schedule another pass. The
    // collected bits are taken and reset in the same way on the next line.
    peer->treeIdle = 0;
    const unsigned changes = std::exchange(peer->treeChanges, 0u);
    // Held over the whole pass. Rebuilding, expanding and selecting all emit signals, and without
    // this the handlers would report them to the layer as the user's actions.
    const Updating updating(peer);
    // New text rebuilds the store just as new content does. For a change of selection or expansion
    // the rows are kept and the next call is enough.
    if (changes & (ui::kPeerContent | ui::kPeerText)) RebuildTree(peer);
    SyncTreeSelection(peer);
    return G_SOURCE_REMOVE;
}

void ScheduleTreeSync(Peer* peer, unsigned changes) {
    // Bits from several calls in one turn are merged, so inserting nodes and then selecting one
    // ends in a single pass that does both. The high idle priority runs ahead of GTK's layout and
    // painting, so the view is not drawn from the old rows.
    peer->treeChanges |= changes;
    if (peer->treeIdle == 0)
        peer->treeIdle = g_idle_add_full(G_PRIORITY_HIGH_IDLE, Guard<SyncTree>::Call, peer->window, nullptr);
}

const ui::TreeNode* NodeAt(Peer* peer, GtkTreeIter* iter) {
    gpointer node = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(peer->store), iter, kColumnNode, &node, -1);
    return static_cast<const ui::TreeNode*>(node);
}

void OnTreeSelectionChanged(GtkTreeSelection* selection, gpointer data) {
    HWND tree = Live(data);
    // While a sync is pending the rows may still point at nodes the record has deleted, so NodeAt
    // could not be trusted and the signal is ignored. The pending pass sets the selection from the
    // record anyway.
    if (tree == nullptr || PeerOf(tree)->updating != 0 || PeerOf(tree)->treeIdle != 0) return;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(selection, nullptr, &iter)) return;
    HTREEITEM node = const_cast<HTREEITEM>(NodeAt(PeerOf(tree), &iter));
    if (node != tree->selected) ui::input::SelectTreeItem(tree, node);
    // A vetoed change goes back to the record's selection.
    if (Live(tree) != nullptr && tree->selected != node) ScheduleTreeSync(PeerOf(tree), ui::kPeerSelection);
}

// The user expands or collapses: the layer may veto, and its record says
// what became of it.
gboolean OnTreeTestExpand(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data, UINT code) {
    HWND tree = Live(data);
    if (tree == nullptr || PeerOf(tree)->updating != 0) return false;
    HTREEITEM node = const_cast<HTREEITEM>(NodeAt(PeerOf(tree), iter));
    ui::input::ExpandTreeItem(tree, node, code);
    // The layer's handlers may have destroyed the tree or deleted this node. GTK is then told to
    // do nothing, as the row it is about to expand has no node behind it.
    if (Live(tree) == nullptr || !tree->nodes.Find(node)) return true;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    // In these signals true stops GTK and false lets it go on. If an expansion was vetoed, the
    // record still says collapsed, which differs from what was asked, and true keeps the row as it
    // is.
    return expanded == (code == TVE_EXPAND) ? false : true;
}

gboolean OnTreeTestExpandRow(GtkTreeView* view, GtkTreeIter* iter, GtkTreePath* path, gpointer data) {
    return OnTreeTestExpand(view, iter, path, data, TVE_EXPAND);
}

gboolean OnTreeTestCollapseRow(GtkTreeView* view, GtkTreeIter* iter, GtkTreePath* path, gpointer data) {
    return OnTreeTestExpand(view, iter, path, data, TVE_COLLAPSE);
}

// GTK forgets a subtree's expansion when it collapses; the record keeps it.
void OnTreeRowExpanded(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data) {
    HWND tree = Live(data);
    if (tree == nullptr || PeerOf(tree)->updating != 0) return;
    Peer* peer = PeerOf(tree);
    const Updating updating(peer);
    const ui::TreeNode* node = NodeAt(peer, iter);
    // Suppose A holds B and both are expanded. After the user closes and reopens A, GTK shows B
    // closed while the record still has it open; this opens B again. The Updating keeps the nested
    // row-expanded signals from starting the same work.
    ExpandAsRecorded(peer, node->firstChild);
}

void OnTreeRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
    HWND tree = Live(data);
    if (tree == nullptr) return;
    GtkTreeIter iter;
    if (!gtk_tree_model_get_iter(GTK_TREE_MODEL(PeerOf(tree)->store), &iter, path)) return;
    ui::input::DoubleClickTreeItem(tree, const_cast<HTREEITEM>(NodeAt(PeerOf(tree), &iter)));
    // The double click's handler may have changed the selection or the expansion, so the view is
    // brought back in line with the record.
    if (Live(tree) != nullptr) ScheduleTreeSync(PeerOf(tree), ui::kPeerSelection);
}

GtkWidget* NewTree(Peer* peer) {
    HWND tree = peer->window;
    // The column types follow the order of TreeColumn: the node's address, its text, its picture.
    // The two have to change together.
    peer->store = gtk_tree_store_new(kColumnCount, G_TYPE_POINTER, G_TYPE_STRING, GDK_TYPE_PIXBUF);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(peer->store));
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), false);
    // Otherwise typing in the tree would open GTK's own search field.
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view), false);
    gtk_tree_view_set_show_expanders(GTK_TREE_VIEW(view), (tree->style & TVS_HASBUTTONS) != 0);
    gtk_tree_view_set_enable_tree_lines(GTK_TREE_VIEW(view), (tree->style & TVS_HASLINES) != 0);
    GtkTreeViewColumn* column = gtk_tree_view_column_new();
    GtkCellRenderer* icon = gtk_cell_renderer_pixbuf_new();
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    gtk_tree_view_column_pack_start(column, icon, false);
    gtk_tree_view_column_pack_start(column, text, true);
    gtk_tree_view_column_add_attribute(column, icon, "pixbuf", kColumnIcon);
    gtk_tree_view_column_add_attribute(column, text, "text", kColumnText);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    // The signal belongs to the selection object, not to the view, so ReleaseWidgets has to
    // disconnect it separately.
    Connect<OnTreeSelectionChanged>(selection, "changed", tree);
    Connect<OnTreeTestExpandRow>(view, "test-expand-row", tree);
    Connect<OnTreeTestCollapseRow>(view, "test-collapse-row", tree);
    Connect<OnTreeRowExpanded>(view, "row-expanded", tree);
    Connect<OnTreeRowActivated>(view, "row-activated", tree);
    return view;
}

// ---- Combo boxes, edits, buttons, tabs ------------------------------------------

void OnComboChanged(GtkComboBox* combo, gpointer data) {
    HWND box = Live(data);
    if (box == nullptr || PeerOf(box)->updating != 0) return;
    const int index = gtk_combo_box_get_active(combo);
    // An index of -1 means the user is typing in the field, which OnEntryChanged reports instead.
    if (index >= 0 && index != box->selection) ui::input::SelectEntry(box, index);
}

void OnEntryChanged(GtkEditable* editable, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr || PeerOf(window)->updating != 0) return;
    Peer* peer = PeerOf(window);
    // Choosing from the list also writes the entry's text into the field. The active index is then
    // 0 or more and OnComboChanged reports the choice, so the text is not sent a second time as
    // typing. Real typing resets the index to -1.
    if (window->kind == WindowKind::ComboBox && gtk_combo_box_get_active(GTK_COMBO_BOX(peer->main)) >= 0) return;
    gchar* text = gtk_editable_get_chars(editable, 0, -1);
    const CString typed = platform::FromUtf8(text);
    g_free(text);
    if (typed != window->text) ui::input::TypeText(window, typed);
}

void OnClicked(GtkButton*, gpointer data) {
    HWND button = Live(data);
    // Setting a toggle button's state in code emits "clicked" too. Without the test on updating,
    // the correction below would start this handler again.
    if (button == nullptr || PeerOf(button)->updating != 0) return;
    ui::input::Click(button);
    // A check box shows what the record holds, toggled or not.
    if (Live(button) != nullptr && GTK_IS_TOGGLE_BUTTON(PeerOf(button)->main)) {
        Peer* peer = PeerOf(button);
        const Updating updating(peer);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(peer->main), button->check == BST_CHECKED);
    }
}

void OnSwitchPage(GtkNotebook* notebook, GtkWidget*, guint index, gpointer data) {
    HWND tab = Live(data);
    if (tab == nullptr || PeerOf(tab)->updating != 0) return;
    ui::input::SelectTab(tab, int(index));
    // GTK changes the page in the signal's default handler, which runs after this one. Stopping
    // the emission therefore leaves the old page up when the layer refused the change or the tab
    // is gone.
    if (Live(tab) == nullptr || tab->selection != int(index)) g_signal_stop_emission_by_name(notebook, "switch-page");
}

void FillCombo(Peer* peer) {
    HWND box = peer->window;
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(peer->main);
    // Emptying the list also resets the active entry and emits "changed", so this runs under the
    // caller's Updating, and Mirror sets the active entry again afterwards.
    gtk_combo_box_text_remove_all(combo);
    for (const ui::ComboEntry& entry : box->entries)
        gtk_combo_box_text_append_text(combo, platform::ToUtf8(entry.text).c_str());
}

void FillTabs(Peer* peer) {
    HWND tab = peer->window;
    GtkNotebook* notebook = GTK_NOTEBOOK(peer->main);
    while (gtk_notebook_get_n_pages(notebook) > 0) gtk_notebook_remove_page(notebook, -1);
    for (const ui::ComboEntry& entry : tab->entries) {
        GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        // Each page is an empty box, there so that the notebook has a tab to show. It must be
        // visible, because a notebook does not switch to a page whose child is hidden.
        gtk_widget_show(page);
        GtkWidget* label = gtk_label_new_with_mnemonic(Mnemonic(entry.text).c_str());
        gtk_notebook_append_page(notebook, page, label);
    }
}

void SetEditableText(GtkWidget* editable, CStringView text) {
    const std::string utf8 = platform::ToUtf8(text);
    // Setting the text sends the cursor back to the start. Typing comes back here from the layer
    // with the same text, and the comparison leaves the cursor where the user has it.
    if (utf8 != gtk_entry_get_text(GTK_ENTRY(editable))) gtk_entry_set_text(GTK_ENTRY(editable), utf8.c_str());
}

// The record's state onto the peer.
void Mirror(Peer* peer, unsigned changes) {
    HWND window = peer->window;
    const Updating updating(peer);
    if (changes & ui::kPeerFont) ApplyFont(peer);
    // What the layer paints needs no state copied onto a widget, just a repaint; an owner-drawn
    // combo box also opens or closes its list to match the record's dropped flag. The return keeps
    // these away from the calls below, which expect GTK's own controls.
    if (IsOwnerDrawn(window) || window->kind == WindowKind::Window || window->kind == WindowKind::UpDown) {
        if (peer->main != nullptr) gtk_widget_queue_draw(peer->main);
        if (window->kind == WindowKind::ComboBox && (changes & ui::kPeerSelection)) {
            if (window->dropped && !peer->list) OpenList(window);
            if (!window->dropped && peer->list) peer->list.reset();
            if (peer->list) gtk_widget_queue_draw(peer->list->area);
        }
        if (window->kind == WindowKind::UpDown && window->buddy != nullptr) PlaceChild(window->buddy);
        return;
    }
    switch (window->kind) {
        case WindowKind::Dialog:
            if ((changes & ui::kPeerText) && window->parent == nullptr) {
                gtk_window_set_title(GTK_WINDOW(peer->outer), platform::ToUtf8(window->text).c_str());
            }
            break;
        case WindowKind::Button: {
            const DWORD type = window->style & BS_TYPEMASK;
            if (changes & ui::kPeerText) {
                if (type == BS_GROUPBOX) {
                    gtk_label_set_text_with_mnemonic(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(peer->main))),
                                                     Mnemonic(window->text).c_str());
                } else {
                    gtk_button_set_label(GTK_BUTTON(peer->main), Mnemonic(window->text).c_str());
                }
            }
            // Done for any kind of change, not just a certain bit, so the box shows the record's
            // check state after each update.
            if (GTK_IS_TOGGLE_BUTTON(peer->main)) {
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(peer->main), window->check == BST_CHECKED);
            }
            break;
        }
        case WindowKind::Static:
            if (changes & ui::kPeerText)
                gtk_label_set_text_with_mnemonic(GTK_LABEL(peer->main), Mnemonic(window->text).c_str());
            if (changes & ui::kPeerStyle) {
                const DWORD align = window->style & 0x3;
                gtk_label_set_xalign(GTK_LABEL(peer->main), align == SS_CENTER  ? 0.5f
                                                            : align == SS_RIGHT ? 1.0f
                                                                                : 0.0f);
            }
            break;
        case WindowKind::Edit:
            // The text goes in before the selection further down, since setting an entry's text
            // drops its selection.
            if (changes & ui::kPeerText) SetEditableText(peer->main, window->text);
            if (changes & ui::kPeerStyle)
                gtk_editable_set_editable(GTK_EDITABLE(peer->main), !(window->style & ES_READONLY));
            if (changes & ui::kPeerSelection) {
                gtk_editable_select_region(GTK_EDITABLE(peer->main), window->selStart, window->selEnd);
            }
            break;
        case WindowKind::ComboBox:
            if (changes & ui::kPeerContent) FillCombo(peer);
            if (changes & (ui::kPeerContent | ui::kPeerSelection | ui::kPeerText)) {
                // The order matters for a box with a field: making an entry active writes its text
                // into the field, and the record's text, which may be something typed, has to come
                // after. A selection of -1 means no active entry.
                gtk_combo_box_set_active(GTK_COMBO_BOX(peer->main), window->selection);
                if (peer->entry != nullptr) SetEditableText(peer->entry, window->text);
            }
            if (changes & ui::kPeerSelection) {
                if (window->dropped)
                    gtk_combo_box_popup(GTK_COMBO_BOX(peer->main));
                else
                    gtk_combo_box_popdown(GTK_COMBO_BOX(peer->main));
            }
            break;
        // Trees are not set here but in an idle pass, so this function's Updating has ended by
        // then and SyncTree takes its own.
        case WindowKind::TreeView: ScheduleTreeSync(peer, changes); break;
        case WindowKind::Tab:
            if (changes & ui::kPeerContent) FillTabs(peer);
            // Comes after the pages have been refilled, since the index refers to the new ones.
            if (window->selection >= 0) gtk_notebook_set_current_page(GTK_NOTEBOOK(peer->main), window->selection);
            break;
        default: break;
    }
}

// Tooltips: the tool windows ask the tooltip windows that list them.
gboolean OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data) {
    HWND window = Live(data);
    // Tips asked for from the keyboard carry no pointer position to test, so they are refused.
    if (window == nullptr || keyboard) return false;
    for (HWND tips : ui::TopLevelWindows()) {
        if (tips->kind != WindowKind::ToolTip) continue;
        CToolTipCtrl view;
        view.m_hWnd = tips;
        CString text;
        // The first tooltip window that has a non-empty text for this point wins; a hit with an
        // empty text lets the search go on.
        if (view.HitTest(CWnd::FromHandle(window), POINT{x, y}, &text) && !text.empty()) {
            gtk_tooltip_set_text(tooltip, platform::ToUtf8(text).c_str());
            return true;
        }
    }
    return false;
}

void ConnectTools(HWND tips) {
    for (const ui::Tool& tool : tips->tools) {
        Peer* peer = PeerOf(tool.window);
        // A tool window without a peer yet is passed over. UpdatePeer calls this at each change of
        // the tooltip window, so a later change picks it up.
        if (peer == nullptr || peer->tipsConnected) continue;
        GtkWidget* widget = peer->main != nullptr ? peer->main : peer->fixed;
        if (widget == nullptr) continue;
        gtk_widget_set_has_tooltip(widget, true);
        Connect<OnQueryTooltip>(widget, "query-tooltip", tool.window);
        peer->tipsConnected = true;
    }
}

// ---- Top-level windows -------------------------------------------------------------

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr) return false;
    Peer* peer = PeerOf(window);
    // Without a window manager nothing gives a new window the keyboard.
    if (window->style & WS_CAPTION) gdk_window_focus(gtk_widget_get_window(widget), GDK_CURRENT_TIME);
    // Completes a capture taken before the window was on screen: SetCapture makes the seat grab
    // only for a mapped window and leaves the rest to this point.
    if (CWnd::GetCapture() != nullptr && ui::TopLevelOf(CWnd::GetCapture()->m_hWnd) == window) {
        gdk_seat_grab(gdk_display_get_default_seat(gtk_widget_get_display(widget)), gtk_widget_get_window(widget),
                      GDK_SEAT_CAPABILITY_ALL, false, nullptr, nullptr, nullptr, nullptr);
    }
    ScheduleTrace(peer);
    return false;
}

// The user resized the window.
void OnClientAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data) {
    HWND window = Live(data);
    if (window == nullptr || PeerOf(window)->updating != 0 || !(window->style & WS_THICKFRAME)) return;
    // A size set from the record also ends in an allocation, often after the Updating has ended.
    // It then equals the record's size and is not reported. The scrolled area is measured because
    // the fixed inside it has a size request of its own and may stay larger.
    if (allocation->width != window->rect.Width() || allocation->height != window->rect.Height()) {
        ui::input::Resize(window, allocation->width, allocation->height);
    }
}

// Whether one of the application's windows has the focus, told to the
// layer when it changes.
gboolean CheckActive(gpointer) {
    // Remembers what the layer was last told, so several calls queued by one change of focus lead
    // to at most one message per real change.
    static bool active = false;
    // A grab of the application's own takes the focus from its windows
    // without the application losing it.
    bool now = TheGrabs().capture != nullptr || TheGrabs().lists > 0;
    for (HWND window : ui::TopLevelWindows()) {
        Peer* peer = PeerOf(window);
        if (peer != nullptr && peer->outer != nullptr && GTK_IS_WINDOW(peer->outer) &&
            gtk_window_is_active(GTK_WINDOW(peer->outer)))
            now = true;
    }
    if (now != active) {
        active = now;
        ui::input::ActivateApp(now);
    }
    return G_SOURCE_REMOVE;
}

// Put off to an idle call because, when the focus moves between two of the application's windows,
// the first goes inactive before the second becomes active. By the time the check runs both have
// settled, and no false loss of activity is reported.
void OnActiveChanged(GObject*, GParamSpec*, gpointer) { g_idle_add(Guard<CheckActive>::Call, nullptr); }

void MakeTopLevel(Peer* peer) {
    HWND window = peer->window;
    // Windows without a caption become popup windows, which the window manager neither decorates
    // nor focuses; SetCapture uses the same test to decide who gets a grab.
    const bool popup = !(window->style & WS_CAPTION);
    GtkWidget* top = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(top), "glidebar");
    gtk_window_set_title(GTK_WINDOW(top), platform::ToUtf8(window->text).c_str());
    gtk_window_set_resizable(GTK_WINDOW(top), (window->style & WS_THICKFRAME) != 0);
    if (window->kind == WindowKind::Dialog) gtk_window_set_type_hint(GTK_WINDOW(top), GDK_WINDOW_TYPE_HINT_DIALOG);
    if (GtkWindow* owner = window->owner != nullptr ? NativeWindowOf(window->owner) : nullptr) {
        gtk_window_set_transient_for(GTK_WINDOW(top), owner);
    }
    // A scrolled area that never scrolls lets the window shrink below its
    // children's extent, as a resizable dialog's must before it moves them.
    peer->client = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(peer->client), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
    peer->fixed = gtk_fixed_new();
    // Gives the fixed its own GdkWindow, whose origin is then exactly the client area's corner;
    // RootOrigin and with it the mouse coordinates depend on that.
    gtk_widget_set_has_window(peer->fixed, true);
    gtk_container_add(GTK_CONTAINER(peer->client), peer->fixed);
    // A fixed cannot scroll by itself, so the scrolled window has wrapped it in a viewport. That
    // viewport's shadow would take pixels from the client area.
    if (GtkWidget* viewport = gtk_bin_get_child(GTK_BIN(peer->client)); GTK_IS_VIEWPORT(viewport)) {
        gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
    }
    gtk_container_add(GTK_CONTAINER(top), peer->client);
    peer->outer = top;
    peer->main = peer->fixed;
    Connect<OnDraw>(peer->fixed, "draw", window);
    // A popup's grab reports outside clicks on its top-level window, so that is where it listens.
    // Other windows listen on the client area.
    ListenToMouse(popup ? top : peer->fixed, window);
    gtk_widget_add_events(top, GDK_KEY_PRESS_MASK | GDK_STRUCTURE_MASK);
    Connect<OnKeyPress>(top, "key-press-event", window);
    Connect<OnDelete>(top, "delete-event", window);
    Connect<OnMapped>(top, "map-event", window);
    Connect<OnClientAllocated>(peer->client, "size-allocate", window);
    Connect<OnActiveChanged>(top, "notify::is-active", window);
    // Shows the content but not the window itself, which appears through CreatePeer or Show.
    gtk_widget_show_all(peer->client);
    PlaceTopLevel(window);
}

// The label just before a control names it: its mnemonic focuses the control.
void LinkMnemonic(HWND control, GtkWidget* target) {
    // Only the direct predecessor among the parent's children counts, and it must have its peer
    // already, so a label has to be created before the control it names.
    HWND parent = control->parent;
    const auto self = std::find(parent->children.begin(), parent->children.end(), control);
    if (self == parent->children.begin()) return;
    Peer* label = PeerOf(*(self - 1));
    if (label != nullptr && (*(self - 1))->kind == WindowKind::Static) {
        gtk_label_set_mnemonic_widget(GTK_LABEL(label->main), target);
    }
}

void MakeChild(Peer* peer) {
    HWND window = peer->window;
    // Recorded on each build, so UpdatePeer can tell later whether a style change calls for
    // another sort of widget.
    peer->form = FormOf(window);
    // Three roles are filled in below: widget goes into the container, peer->main shows the
    // content, and focusable reports the focus to the layer. For many kinds they are one and the
    // same; focusable stays null for kinds that do not report it.
    GtkWidget* widget = nullptr;
    GtkWidget* focusable = nullptr;
    if (IsOwnerDrawn(window) || window->kind == WindowKind::UpDown || window->kind == WindowKind::ScrollBar) {
        widget = NewDrawingArea(window);
        peer->main = widget;
        if (window->kind == WindowKind::UpDown) {
            gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
            Connect<OnSpinPress>(widget, "button-press-event", window);
        } else if (window->kind == WindowKind::ScrollBar) {
            gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
            Connect<OnGripPress>(widget, "button-press-event", window);
        } else {
            ListenToMouse(widget, window);
            focusable = widget;
        }
    } else {
        switch (window->kind) {
            case WindowKind::Dialog:
            case WindowKind::Window:
                peer->fixed = gtk_fixed_new();
                gtk_widget_set_has_window(peer->fixed, true);
                Connect<OnDraw>(peer->fixed, "draw", window);
                ListenToMouse(peer->fixed, window);
                widget = peer->main = peer->fixed;
                break;
            case WindowKind::Button: {
                const DWORD type = window->style & BS_TYPEMASK;
                if (type == BS_GROUPBOX) {
                    widget = peer->main = gtk_frame_new(nullptr);
                    // The label is given as a widget instead of a string so that it can carry a
                    // mnemonic. Mirror later changes its text and expects it to be there.
                    gtk_frame_set_label_widget(GTK_FRAME(widget),
                                               gtk_label_new_with_mnemonic(Mnemonic(window->text).c_str()));
                    break;
                }
                const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
                widget = check ? gtk_check_button_new_with_mnemonic(Mnemonic(window->text).c_str())
                               : gtk_button_new_with_mnemonic(Mnemonic(window->text).c_str());
                peer->main = focusable = widget;
                Connect<OnClicked>(widget, "clicked", window);
                if (check) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), window->check == BST_CHECKED);
                break;
            }
            case WindowKind::Static:
                widget = peer->main = gtk_label_new_with_mnemonic(Mnemonic(window->text).c_str());
                gtk_label_set_line_wrap(GTK_LABEL(widget), true);
                gtk_label_set_yalign(GTK_LABEL(widget), 0);
                break;
            case WindowKind::Edit:
                widget = peer->main = focusable = gtk_entry_new();
                // An entry otherwise asks for a width of many characters, which would make a
                // narrow field outgrow its rectangle.
                gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
                // Set before the signal is connected, so the initial text is not reported as
                // typing.
                gtk_entry_set_text(GTK_ENTRY(widget), platform::ToUtf8(window->text).c_str());
                Connect<OnEntryChanged>(widget, "changed", window);
                LinkMnemonic(window, widget);
                break;
            case WindowKind::ComboBox:
                widget = peer->main =
                    IsDropList(window) ? gtk_combo_box_text_new() : gtk_combo_box_text_new_with_entry();
                if (!IsDropList(window)) {
                    // The field is the combo box's child and takes the focus in its place.
                    // SetFocus and the text updates go to it through peer->entry.
                    peer->entry = focusable = gtk_bin_get_child(GTK_BIN(widget));
                    gtk_entry_set_width_chars(GTK_ENTRY(peer->entry), 1);
                    Connect<OnEntryChanged>(peer->entry, "changed", window);
                } else {
                    focusable = widget;
                }
                gtk_combo_box_set_popup_fixed_width(GTK_COMBO_BOX(widget), true);
                Connect<OnComboChanged>(widget, "changed", window);
                LinkMnemonic(window, focusable);
                break;
            case WindowKind::TreeView:
                // The tree sits in a scrolled window, which is what gets placed, shown and hidden;
                // the view inside does the rest.
                widget = gtk_scrolled_window_new(nullptr, nullptr);
                gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(widget), GTK_SHADOW_IN);
                peer->main = focusable = NewTree(peer);
                gtk_container_add(GTK_CONTAINER(widget), peer->main);
                gtk_widget_show(peer->main);
                break;
            case WindowKind::Tab:
                widget = peer->main = focusable = gtk_notebook_new();
                Connect<OnSwitchPage>(widget, "switch-page", window);
                break;
            default: return;  // tooltips show through their tool windows
        }
    }
    peer->outer = widget;
    if (focusable != nullptr) Connect<OnFocusIn>(focusable, "focus-in-event", window);
    gtk_widget_set_sensitive(widget, !(window->style & WS_DISABLED));
    // An inner part is shown once and stays so. Whether the control can be seen is then decided by
    // the outer widget alone, which follows WS_VISIBLE.
    if (peer->main != widget) gtk_widget_show(peer->main);
    if (GtkWidget* inner = GTK_IS_FRAME(widget) ? gtk_frame_get_label_widget(GTK_FRAME(widget)) : nullptr)
        gtk_widget_show(inner);
    if (GTK_IS_BIN(widget) && !GTK_IS_FRAME(widget) && gtk_bin_get_child(GTK_BIN(widget)) != nullptr) {
        gtk_widget_show(gtk_bin_get_child(GTK_BIN(widget)));
    }
    gtk_widget_set_visible(widget, (window->style & WS_VISIBLE) != 0);
    PlaceChild(window);
}

// ---- The table's entries -------------------------------------------------------------

void CreatePeer(HWND window) {
    auto* peer = new Peer;
    peer->window = window;
    // Stored before any widget is made, because placement, signal handlers and mnemonic links all
    // find the peer through the window.
    window->peer = peer;
    // A tooltip window has no widget; OnQueryTooltip reads its record when a tool window asks for
    // a tip.
    if (window->kind == WindowKind::ToolTip) return;
    if (window->parent == nullptr)
        MakeTopLevel(peer);
    else
        MakeChild(peer);
    // The widgets start out bare, so every part of the record is copied once.
    Mirror(peer, ui::kPeerText | ui::kPeerStyle | ui::kPeerContent | ui::kPeerSelection | ui::kPeerFont);
    if (window->kind == WindowKind::UpDown && window->buddy != nullptr) PlaceChild(window->buddy);
    // A popup made visible shows at once; a dialog waits for its controls.
    if (window->parent == nullptr && (window->style & WS_VISIBLE)) gtk_widget_show(peer->outer);
}

// Cuts the widgets' signals, so nothing they emit while they go reaches
// the layer, and destroys them.
void ReleaseWidgets(Peer* peer) {
    if (peer->outer == nullptr) return;
    HWND window = peer->window;
    if (GTK_IS_TREE_VIEW(peer->main)) {
        g_signal_handlers_disconnect_matched(gtk_tree_view_get_selection(GTK_TREE_VIEW(peer->main)),
                                             G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, window);
    }
    // Some of these are the same widget. A second pass over one finds no handlers left and does no
    // harm.
    for (GtkWidget* widget : {peer->outer, peer->main, peer->entry, peer->fixed, peer->client}) {
        if (widget != nullptr)
            g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, window);
    }
    if (GTK_IS_WINDOW(peer->outer) && gtk_widget_get_mapped(peer->outer))
        AppendTrace("closed " + XidOf(peer->outer) + "\n");
    // Destroying the outer widget takes its descendants along, so all the pointers are cleared
    // next.
    gtk_widget_destroy(peer->outer);
    peer->outer = peer->main = peer->entry = peer->fixed = peer->client = nullptr;
    peer->tipsConnected = false;
    // Forgotten so that ApplyFont does not take a new widget for one that already has the class.
    peer->fontClass.clear();
    if (peer->store != nullptr) g_object_unref(peer->store);
    peer->store = nullptr;
    peer->rows.clear();
}

Peer::~Peer() {
    // The list goes first, while the rest of the peer is intact. The pending idle calls are
    // removed next, since their ids would be lost with the peer.
    list.reset();
    if (treeIdle != 0) g_source_remove(treeIdle);
    if (traceIdle != 0) g_source_remove(traceIdle);
    // A dialog destroyed while it runs must not leave its modal loops turning. RunModal holds the
    // references, so the loops are merely asked to stop here.
    for (GMainLoop* loop : loops) g_main_loop_quit(loop);
    ReleaseIcons(this);
    ReleaseWidgets(this);
}

void DestroyPeer(HWND window) {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    // The children's widgets go with their container's; their peers are
    // destroyed first, so every signal of theirs is cut already.
    const bool shown = window->parent == nullptr && peer->outer != nullptr && gtk_widget_get_mapped(peer->outer);
    // Cleared ahead of the delete, so any callback that fires meanwhile is turned away by Live.
    // Whether the window was on screen was worked out above, as its widgets are gone afterwards.
    window->peer = nullptr;
    delete peer;
    if (shown && window->owner != nullptr) GiveFocusBack(NativeWindowOf(window->owner));
}

void UpdatePeer(HWND window, unsigned changes) {
    if (Peer* peer = PeerOf(window)) {
        // A control that became owner-drawn (a colour picker subclassing a
        // template's button) needs a widget of the other sort.
        if ((changes & ui::kPeerStyle) && window->parent != nullptr && FormOf(window) != peer->form) {
            peer->list.reset();
            ReleaseWidgets(peer);
            MakeChild(peer);
            // The new widget knows nothing of the record, so the update is widened from what
            // changed to everything.
            changes = ui::kPeerText | ui::kPeerStyle | ui::kPeerContent | ui::kPeerSelection | ui::kPeerFont;
        }
        Mirror(peer, changes);
        if (window->kind == WindowKind::ToolTip) ConnectTools(window);
    }
}

// The rectangle passed in is not read: placement uses window->rect, which must hold the new bounds
// when this is called.
void SetBounds(HWND window, const RECT&) {
    Peer* peer = PeerOf(window);
    if (peer == nullptr || peer->outer == nullptr) return;
    const Updating updating(peer);
    if (window->parent == nullptr) {
        PlaceTopLevel(window);
    } else {
        PlaceChild(window);
        // Children of a child placed in an outer container move with it.
        for (HWND child : window->children) {
            // Children of a window with a fixed move with that fixed. Without one they sit in an
            // outer container at positions that include this window's own, so they have to be
            // placed anew.
            if (peer->fixed == nullptr) PlaceChild(child);
        }
    }
}

void Show(HWND window, bool visible) {
    Peer* peer = PeerOf(window);
    if (peer == nullptr || peer->outer == nullptr) return;
    if (window->parent == nullptr && visible) {
        gtk_widget_show(peer->outer);
        gtk_window_present(GTK_WINDOW(peer->outer));
    } else if (window->parent == nullptr) {
        // Hiding a window that is not on screen writes no line, so the trace has a "closed" only
        // for one that was mapped.
        if (gtk_widget_get_mapped(peer->outer)) AppendTrace("closed " + XidOf(peer->outer) + "\n");
        gtk_widget_hide(peer->outer);
        if (window->owner != nullptr) GiveFocusBack(NativeWindowOf(window->owner));
    } else {
        gtk_widget_set_visible(peer->outer, visible);
        // A page shown in a sheet: the tree changed under the same window.
        Peer* top = PeerOf(ui::TopLevelOf(window));
        // Tested for being mapped because a window still to be mapped gets its trace from
        // OnMapped.
        if (visible && window->kind == WindowKind::Dialog && top != nullptr && gtk_widget_get_mapped(top->outer)) {
            ScheduleTrace(top);
        }
    }
}

// A disabled top-level window is one under a modal dialog: the modal grab
// keeps the user out, and it keeps its look.
void Enable(HWND window, bool enabled) {
    Peer* peer = PeerOf(window);
    if (peer != nullptr && peer->outer != nullptr && window->parent != nullptr)
        gtk_widget_set_sensitive(peer->outer, enabled);
}

void Invalidate(HWND window, const RECT* rect) {
    Peer* peer = PeerOf(window);
    GtkWidget* widget = peer != nullptr ? peer->main : nullptr;
    if (widget == nullptr) return;
    // The rectangle is in the window's client coordinates; null repaints the whole widget.
    if (rect != nullptr)
        gtk_widget_queue_draw_area(widget, rect->left, rect->top, rect->Width(), rect->Height());
    else
        gtk_widget_queue_draw(widget);
}

void SetFocus(HWND window) {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    GtkWidget* widget = peer->entry != nullptr ? peer->entry : peer->main;
    // Stopping when the widget already has the focus keeps this and OnFocusIn from calling each
    // other in circles.
    if (widget == nullptr || !gtk_widget_get_can_focus(widget) || gtk_widget_has_focus(widget)) return;
    if (GTK_IS_ENTRY(widget)) {
        // The usual way of giving an entry the focus selects all its text, which would override
        // the selection the record asks for.
        gtk_entry_grab_focus_without_selecting(GTK_ENTRY(widget));
        // As the layer selected it (all of it when a dialog's focus moves in).
        if (window->kind == WindowKind::Edit)
            gtk_editable_select_region(GTK_EDITABLE(widget), window->selStart, window->selEnd);
    } else {
        gtk_widget_grab_focus(widget);
    }
}

// The capture of a popup window holds the pointer and the keyboard: a click
// anywhere on the screen reaches it.
void SetCapture(HWND window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = gdk_display_get_default_seat(display);
    HWND top = window != nullptr ? ui::TopLevelOf(window) : nullptr;
    Peer* peer = PeerOf(top);
    const bool popup = peer != nullptr && peer->outer != nullptr && !(top->style & WS_CAPTION);
    // A reference to the stored pointer itself, because its address is registered below so that
    // GTK sets it to null if the widget is destroyed.
    GtkWidget*& grabbed = TheGrabs().capture;
    // Taking the same capture again keeps the grab instead of dropping and retaking it.
    if (popup && grabbed == peer->outer) return;
    if (grabbed != nullptr) {
        gtk_grab_remove(grabbed);
        // The registration is undone while the pointer still names the old widget. Left in place,
        // the old widget's end would later clear a capture that belongs to another window.
        g_object_remove_weak_pointer(G_OBJECT(grabbed), reinterpret_cast<gpointer*>(&grabbed));
        grabbed = nullptr;
        gdk_seat_ungrab(seat);
    }
    // Windows with a caption get no grab of their own, and neither does a null window, which is
    // how a capture is released.
    if (!popup) return;
    grabbed = peer->outer;
    g_object_add_weak_pointer(G_OBJECT(grabbed), reinterpret_cast<gpointer*>(&grabbed));
    gtk_grab_add(grabbed);
    if (gtk_widget_get_mapped(grabbed)) {
        gdk_seat_grab(seat, gtk_widget_get_window(grabbed), GDK_SEAT_CAPABILITY_ALL, false, nullptr, nullptr, nullptr,
                      nullptr);
    }
}

void RunModal(HWND dialog) {
    Peer* peer = PeerOf(dialog);
    if (peer == nullptr) return;
    gtk_window_set_modal(GTK_WINDOW(peer->outer), true);
    GMainLoop* loop = g_main_loop_new(nullptr, false);
    // Kept on the peer so that EndModal and ~Peer can stop the loop from outside. A nested call
    // for the same dialog adds another, and EndModal stops the last one.
    peer->loops.push_back(loop);
    g_main_loop_run(loop);
    // The dialog may have been destroyed while the loop ran, so its peer is looked up again. The
    // loop itself is still valid, as this function holds its reference until the next line.
    if (Peer* still = PeerOf(dialog)) std::erase(still->loops, loop);
    g_main_loop_unref(loop);
}

void EndModal(HWND dialog) {
    Peer* peer = PeerOf(dialog);
    if (peer != nullptr && !peer->loops.empty()) g_main_loop_quit(peer->loops.back());
}

}  // namespace

void NoteCallbackFailure(const char* what) noexcept {
    std::fprintf(stderr, "glidebar: a window handler failed: %s\n", what);
}

GtkWindow* NativeWindowOf(HWND window) {
    // Accepts any window of a tree and answers for its top-level one. The result is null when that
    // has no GTK window, so callers test it or pass it to GiveFocusBack, which takes null.
    Peer* peer = PeerOf(ui::TopLevelOf(window));
    return peer != nullptr && peer->outer != nullptr && GTK_IS_WINDOW(peer->outer) ? GTK_WINDOW(peer->outer) : nullptr;
}

namespace {

gboolean OnNativeMapped(GtkWidget* widget, GdkEvent*, gpointer kind) {
    GdkWindow* window = gtk_widget_get_window(widget);
    gdk_window_focus(window, GDK_CURRENT_TIME);
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    const int cx = gdk_window_get_width(window);
    const int cy = gdk_window_get_height(window);
    const char* title = gtk_window_get_title(GTK_WINDOW(widget));
    if (TracePath() != nullptr) AppendTrace("native " + XidOf(widget) + " " + static_cast<const char*>(kind) + " \"" +
                (title != nullptr ? title : "") + "\" (" + std::to_string(x) + "," + std::to_string(y) + ")-(" +
                std::to_string(x + cx) + "," + std::to_string(y + cy) + ")\n");
    return false;
}

void OnNativeUnmapped(GtkWidget* widget, gpointer) { AppendTrace("closed " + XidOf(widget) + "\n"); }

}  // namespace

void GiveFocusBack(GtkWindow* window) {
    // Presenting a hidden window would show it, so one that is not on screen is left alone.
    if (window != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window))) gtk_window_present(window);
}

void TraceNativeDialog(GtkWidget* dialog, const char* kind) {
    gtk_widget_add_events(dialog, GDK_STRUCTURE_MASK);
    // The text is kept as a bare pointer until the dialog is mapped, so it has to live that long,
    // as a string literal does.
    Connect<OnNativeMapped>(dialog, "map-event", const_cast<char*>(kind));
    Connect<OnNativeUnmapped>(dialog, "unmap", nullptr);
}

void AddWindowEntries(ui::UiBackend& table) {
    // Attaches the style sheet to the default screen, so the display must be open before the table
    // is filled.
    LoadRules();
    table.createPeer = CreatePeer;
    table.destroyPeer = DestroyPeer;
    table.updatePeer = UpdatePeer;
    table.setBounds = SetBounds;
    table.show = Show;
    table.enable = Enable;
    table.invalidate = Invalidate;
    // GTK 3 paints at the next frame; nothing of it paints on demand.
    table.update = [](HWND) {};
    table.setFocus = SetFocus;
    table.setCapture = SetCapture;
    table.runModal = RunModal;
    table.endModal = EndModal;
}

}  // namespace gtkui
