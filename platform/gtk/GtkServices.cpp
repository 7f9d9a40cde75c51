// The GTK back-end's start and its services: the clipboard, the common
// dialogs, message boxes, the screen's metrics, colours and font, and the
// theme's drawing of a combo box's drop button.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CairoDC.h"
#include "platform/Desktop.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/gtk/GtkUi.h"
#include "platform/headless/Headless.h"

namespace ui {
// An open theme: the kind of control whose parts it draws.
struct Theme {
    // DrawThemeBackground refuses a theme where this is false; OpenTheme sets it when it makes
    // one.
    bool comboBox = false;
};
}  // namespace ui

namespace gtkui {
namespace {

// ---- The clipboard: the CLIPBOARD selection, a registered format's name as
// its target ---------------------------------------------------------------------

GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// GDK_NONE stands for a format whose name is empty, and the three clipboard entries answer false
// on it. The false passed to gdk_atom_intern lets it create the atom when no one has used the name
// before.
GdkAtom TargetOf(UINT format) {
    const CString name = ui::ClipboardFormatName(format);
    return name.empty() ? GDK_NONE : gdk_atom_intern(platform::ToUtf8(name).c_str(), false);
}

// What SetClipboard has put on the clipboard: its own copy of the bytes, since other programs ask
// for them long after the caller's vector may be gone. The toolkit holds the only pointer to it
// once the clipboard is set.
struct Offer {
    GdkAtom target;
    std::vector<uint8_t> data;
};

// Runs each time someone asks for the contents, so it only reads the offer and leaves it in place
// for the next request. The 8 is the width of a unit in bits, which makes the length a count of
// bytes.
void GiveClipboard(GtkClipboard*, GtkSelectionData* selection, guint, gpointer data) {
    const auto* offer = static_cast<const Offer*>(data);
    gtk_selection_data_set(selection, offer->target, 8, offer->data.data(), int(offer->data.size()));
}

// The toolkit calls this when the contents are replaced or cleared, which ends the offer's life.
// It is the counterpart of the new in SetClipboard.
void DropOffer(GtkClipboard*, gpointer data) { delete static_cast<Offer*>(data); }

// Offers the bytes under one target and hands them over lazily: GTK calls GiveClipboard for each
// request and DropOffer at the end. Returns false, with the clipboard untouched, for a format
// without a name or for data too long for the int length GiveClipboard has to pass.
bool SetClipboard(UINT format, const std::vector<uint8_t>& data) {
    const GdkAtom target = TargetOf(format);
    if (target == GDK_NONE || data.size() > size_t(G_MAXINT)) return false;
    // The entry only borrows this string, so it must live until gtk_clipboard_set_with_data has
    // returned; it is a copy from GLib's allocator and goes back with g_free.
    gchar* name = gdk_atom_name(target);
    GtkTargetEntry entry{name, 0, 0};
    auto* offer = new Offer{target, data};
    const bool set =
        gtk_clipboard_set_with_data(Clipboard(), &entry, 1, Guard<GiveClipboard>::Call, Guard<DropOffer>::Call, offer);
    g_free(name);
    // GTK takes over the offer only on success. After a failure DropOffer is not called, so the
    // offer is deleted here; doing so after a success would free it twice.
    if (!set) delete offer;
    return set;
}

// Waits for the clipboard's owner to answer, and GTK runs the main loop meanwhile, so other
// callbacks can run before this returns. `data` is replaced on success and keeps its old contents
// on failure.
bool GetClipboard(UINT format, std::vector<uint8_t>& data) {
    const GdkAtom target = TargetOf(format);
    if (target == GDK_NONE) return false;
    GtkSelectionData* selection = gtk_clipboard_wait_for_contents(Clipboard(), target);
    if (selection == nullptr) return false;
    const int length = gtk_selection_data_get_length(selection);
    const guchar* bytes = gtk_selection_data_get_data(selection);
    // A length of -1 means the owner could not deliver the target. Zero bytes are a valid answer
    // even with a null pointer, and then leave `data` empty.
    const bool got = length >= 0 && (bytes != nullptr || length == 0);
    if (got) data.assign(bytes, bytes + length);
    gtk_selection_data_free(selection);
    return got;
}

// Like GetClipboard this asks the clipboard's owner and can run the main loop while it waits.
bool IsClipboardFormatAvailable(UINT format) {
    const GdkAtom target = TargetOf(format);
    return target != GDK_NONE && gtk_clipboard_wait_is_target_available(Clipboard(), target);
}

// ---- Message boxes and the common dialogs ---------------------------------------

GtkWindow* OwnerOf(HWND owner) { return owner != nullptr ? NativeWindowOf(owner) : nullptr; }

// Shows a modal box and blocks in a nested main loop until it is answered. `type` packs two
// choices: the low four bits pick the buttons, the next four the icon. MB_YESNO | MB_ICONQUESTION
// thus gives a question box with Yes and No; an icon value not tested for falls to the information
// kind.
int MessageBox(HWND owner, CStringView text, CStringView caption, UINT type) {
    const UINT icon = type & 0xF0;
    const GtkMessageType kind = icon == MB_ICONERROR         ? GTK_MESSAGE_ERROR
                                : icon == MB_ICONQUESTION    ? GTK_MESSAGE_QUESTION
                                : icon == MB_ICONEXCLAMATION ? GTK_MESSAGE_WARNING
                                                             : GTK_MESSAGE_INFO;
    // The text goes in as an argument of "%s", so a percent sign in it is shown as it is and not
    // read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(OwnerOf(owner), GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s",
                                               platform::ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), platform::ToUtf8(caption).c_str());
    // A button's `id` doubles as its GTK response, so the dialog's answer can be returned without
    // a translation.
    struct Choice {
        int id;
        const char* label;
    };
    std::vector<Choice> choices;
    switch (type & 0xF) {
        case MB_OKCANCEL: choices = {{IDOK, "_OK"}, {IDCANCEL, "_Cancel"}}; break;
        case MB_YESNOCANCEL: choices = {{IDYES, "_Yes"}, {IDNO, "_No"}, {IDCANCEL, "_Cancel"}}; break;
        case MB_YESNO: choices = {{IDYES, "_Yes"}, {IDNO, "_No"}}; break;
        default: choices = {{IDOK, "_OK"}}; break;
    }
    for (const Choice& choice : choices) gtk_dialog_add_button(GTK_DIALOG(dialog), choice.label, choice.id);
    // The first choice is the default button. `choices` is never empty here, since every case of
    // the switch fills it.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), choices.front().id);
    TraceNativeDialog(dialog, "message");
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // The owner is looked up again from its handle, so no GtkWindow pointer is carried across the
    // nested main loop. The dialog is destroyed first, because the focus can go back only once it
    // is out of the way.
    GiveFocusBack(OwnerOf(owner));
    // The ids of the buttons are positive and GTK's own responses, such as closing the window, are
    // negative, so the sign tells a click from a dismissal.
    if (response > 0) return response;
    // Closed: as the headless back-end answers a box nobody clicked.
    const UINT buttons = type & 0xF;
    // A box with only OK answers IDOK when closed, and a Yes/No box answers IDNO as it has no
    // Cancel to report.
    return buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
}

// Keeps empty parts, so n separators always give n + 1 parts: "a||" becomes "a", "" and "". An
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "Text (*.txt)|*.txt|All Files (*.*)|*.*||": names and pattern lists in
// turn, patterns separated by ';'.
void AddFilters(GtkFileChooser* chooser, CStringView filter) {
    const std::vector<std::string> parts = Split(platform::ToUtf8(filter), '|');
    // Takes two parts at a time and ignores a last name without patterns. The example above splits
    // into six parts: the pairs at 0 and 2 become filters, and the empty name at 4, left by the
    // closing "||", ends the list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;
        GtkFileFilter* each = gtk_file_filter_new();
        gtk_file_filter_set_name(each, parts[i].c_str());
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            // "*.*" means every file in such lists, but as a GTK glob it would hide names without
            // a dot, hence the plain "*".
            gtk_file_filter_add_pattern(each, pattern == "*.*" ? "*" : pattern.c_str());
        }
        // The chooser takes ownership of the new filter, so nothing is released here.
        gtk_file_chooser_add_filter(chooser, each);
    }
}

// Runs the chooser modally and returns true only when a file was accepted; `path` is left alone
// otherwise.
bool ChooseFile(const ui::FileDialogRequest& request, CString& path) {
    const GtkFileChooserAction action = request.open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.open ? "Open" : "Save As", OwnerOf(request.owner), action,
                                                    "_Cancel", GTK_RESPONSE_CANCEL, request.open ? "_Open" : "_Save",
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    TraceNativeDialog(dialog, "file");
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, true);
    AddFilters(chooser, request.filter);
    if (!request.fileName.empty()) {
        const std::string name = platform::ToUtf8(request.fileName);
        // gtk_file_chooser_set_filename points the chooser at a file in its folder. A bare name
        // for saving may belong to no file yet, so it is only put into the name field.
        if (request.open || name.find('/') != std::string::npos)
            gtk_file_chooser_set_filename(chooser, name.c_str());
        else
            gtk_file_chooser_set_current_name(chooser, name.c_str());
    }
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // Null when the choice has no local path; it then counts as not chosen.
        if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
            std::string name = file;
            g_free(file);
            const std::string extension = platform::ToUtf8(request.defaultExtension);
            const size_t slash = name.rfind('/');
            // Searches from the last slash on, so a dot in a folder's name does not pass for an
            // extension. In "/home/a.b/notes" the last slash is at 9 and no dot follows, so
            // "notes" counts as having none, although the folder has one at 7.
            const bool hasExtension = name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
            if (!request.open && !extension.empty() && !hasExtension) name += "." + extension;
            path = platform::FromUtf8(name);
            chosen = true;
        }
    }
    gtk_widget_destroy(dialog);
    GiveFocusBack(OwnerOf(request.owner));
    return chosen;
}

// Follows the same course as ChooseFile: `path` changes only when a folder with a local path was
// accepted, and the focus returns to the owner after the dialog is destroyed.
bool ChooseFolder(const ui::FolderDialogRequest& request, CString& path) {
    const std::string title = request.title.empty() ? "Select Folder" : platform::ToUtf8(request.title);
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(title.c_str(), OwnerOf(request.owner), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                    "_Cancel", GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    TraceNativeDialog(dialog, "folder");
    if (!request.initialFolder.empty()) {
        gtk_file_chooser_set_current_folder(chooser, platform::ToUtf8(request.initialFolder).c_str());
    }
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* folder = gtk_file_chooser_get_filename(chooser)) {
            path = platform::FromUtf8(folder);
            g_free(folder);
            chosen = true;
        }
    }
    gtk_widget_destroy(dialog);
    GiveFocusBack(OwnerOf(request.owner));
    return chosen;
}

// COLORREF channels run from 0 to 255 and GdkRGBA's from 0 to 1, so the colour is scaled on the
// way in and back. `chosen` is written only when the dialog was accepted.
bool ChooseColor(const ui::ColorDialogRequest& request, COLORREF& chosen) {
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Color", OwnerOf(request.owner));
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    TraceNativeDialog(dialog, "color");
    gtk_color_chooser_set_use_alpha(chooser, false);
    const GdkRGBA initial{GetRValue(request.initial) / 255.0, GetGValue(request.initial) / 255.0,
                          GetBValue(request.initial) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(chooser, &initial);
    // Shows the editor for a custom colour at once when the request asks for it; otherwise the
    // dialog opens on its palette.
    g_object_set(dialog, "show-editor", request.fullOpen ? true : false, nullptr);
    bool ok = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        GdkRGBA color;
        gtk_color_chooser_get_rgba(chooser, &color);
        // Rounds to the nearest step, where a plain cast would cut down: 0.5 * 255 is 127.5 and
        // gives 128. The clamp keeps the result within uint8_t.
        const auto channel = [](double value) { return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
        chosen = RGB(channel(color.red), channel(color.green), channel(color.blue));
        ok = true;
    }
    gtk_widget_destroy(dialog);
    GiveFocusBack(OwnerOf(request.owner));
    return ok;
}

// ---- The screen ------------------------------------------------------------------

GdkRectangle PrimaryArea() {
    // Used as it stands only when there is no display or monitor. A display need not name a
    // primary monitor, so its first one is tried before falling back to this size.
    GdkRectangle area{0, 0, 1024, 768};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display != nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &area);
    return area;
}

int ScaleFactor() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    return monitor != nullptr ? std::max(1, gdk_monitor_get_scale_factor(monitor)) : 1;
}

// GDK reports -1 while no resolution is set, and 96 is taken then. The monitor's scale multiplies
// it, so 96 on a monitor of scale 2 gives 192. Callers go through Dpi(), which keeps the first
// result.
int ScreenDpi() {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return int(std::lround((resolution > 0 ? resolution : 96.0) * ScaleFactor()));
}

// The screen's size comes from the monitor; other metrics are the headless back-end's, scaled from
// its dpi to this one. A value of 16 at 96 dpi becomes 24 at 144.
int Metric(int index) {
    const GdkRectangle area = PrimaryArea();
    switch (index) {
        case SM_CXSCREEN: return area.width;
        case SM_CYSCREEN: return area.height;
        default: return MulDiv(headless::Backend().systemMetric(index), Dpi(), headless::Dpi());
    }
}

// Drops the alpha, so StyleColor turns away colours that are mostly transparent before calling
// this.
COLORREF FromRgba(const GdkRGBA& color) {
    const auto channel = [](double value) { return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    return RGB(channel(color.red), channel(color.green), channel(color.blue));
}

// A colour of the theme, read from the style of a widget of the kind.
struct Sample {
    GtkWidget* window = nullptr;
    GtkWidget* view = nullptr;
    GtkWidget* button = nullptr;
    GtkWidget* tooltip = nullptr;
};

// Builds the widgets at the first call, which must come after GTK has started, and keeps them for
// the life of the process. They are placed in a real window because a theme's rules can depend on
// a widget's ancestors; the window is off screen, so none of it appears.
Sample& Samples() {
    static Sample sample;
    if (sample.window == nullptr) {
        sample.window = gtk_offscreen_window_new();
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        sample.view = gtk_tree_view_new();
        sample.button = gtk_button_new();
        sample.tooltip = gtk_label_new("");
        gtk_style_context_add_class(gtk_widget_get_style_context(sample.tooltip), GTK_STYLE_CLASS_TOOLTIP);
        gtk_container_add(GTK_CONTAINER(box), sample.view);
        gtk_container_add(GTK_CONTAINER(box), sample.button);
        gtk_container_add(GTK_CONTAINER(box), sample.tooltip);
        gtk_container_add(GTK_CONTAINER(sample.window), box);
    }
    return sample;
}

// `property` must name a colour, since GTK stores a GdkRGBA pointer through the untyped argument.
// The result is a copy that is ours to free. Nothing is returned when the style has no such value
// or it is less than half opaque, and the caller then picks a substitute.
std::optional<COLORREF> StyleColor(GtkWidget* widget, GtkStateFlags state, const char* property) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    GdkRGBA* color = nullptr;
    gtk_style_context_get(context, state, property, &color, nullptr);
    if (color == nullptr) return std::nullopt;
    const GdkRGBA value = *color;
    gdk_rgba_free(color);
    // A transparent background says nothing of what shows through.
    if (value.alpha < 0.5) return std::nullopt;
    return FromRgba(value);
}

COLORREF SystemColor(int index) {
    Sample& sample = Samples();
    std::optional<COLORREF> themed;
    switch (index) {
        case COLOR_WINDOW: themed = StyleColor(sample.view, GTK_STATE_FLAG_NORMAL, "background-color"); break;
        case COLOR_WINDOWTEXT: themed = StyleColor(sample.view, GTK_STATE_FLAG_NORMAL, "color"); break;
        case COLOR_HIGHLIGHT: themed = StyleColor(sample.view, GTK_STATE_FLAG_SELECTED, "background-color"); break;
        case COLOR_HIGHLIGHTTEXT: themed = StyleColor(sample.view, GTK_STATE_FLAG_SELECTED, "color"); break;
        case COLOR_BTNFACE: themed = StyleColor(sample.window, GTK_STATE_FLAG_NORMAL, "background-color"); break;
        case COLOR_BTNTEXT: themed = StyleColor(sample.button, GTK_STATE_FLAG_NORMAL, "color"); break;
        case COLOR_GRAYTEXT: themed = StyleColor(sample.button, GTK_STATE_FLAG_INSENSITIVE, "color"); break;
        default: break;
    }
    // Covers both an index without a themed counterpart and a theme that gave no usable colour.
    return themed ? *themed : headless::Backend().systemColor(index);
}

// gtk-font-name, "Cantarell 11", as the layer describes fonts.
LOGFONT MessageFont() {
    // Fields not set below keep the defaults of LOGFONT, the face name among them when the
    // description names no family.
    LOGFONT font;
    gchar* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
    PangoFontDescription* description = pango_font_description_from_string(name != nullptr ? name : "Sans 10");
    g_free(name);
    // In units of 1/PANGO_SCALE, and 0 when the name gives no size, which is then taken as 10.
    const int size = pango_font_description_get_size(description);
    const double points = size > 0 ? double(size) / PANGO_SCALE : 10.0;
    // A negative lfHeight asks for the height of the characters, not of the line's cell. A point
    // is 1/72 inch: "Cantarell 11" at 96 dpi gives 11 * 96 / 72 = 14.67, so -15. An absolute size
    // is in device units already and is not scaled.
    font.lfHeight = pango_font_description_get_size_is_absolute(description) ? -int(std::lround(points))
                                                                             : -int(std::lround(points * Dpi() / 72.0));
    // Pango's weights use the same scale as lfWeight, 400 for normal and 700 for bold, so the
    // number passes unchanged.
    font.lfWeight = int(pango_font_description_get_weight(description));
    font.lfItalic = pango_font_description_get_style(description) != PANGO_STYLE_NORMAL ? 1 : 0;
    if (const char* family = pango_font_description_get_family(description))
        font.SetFaceName(platform::FromUtf8(family));
    // The family name read above belongs to the description, so this must follow its last use.
    pango_font_description_free(description);
    return font;
}

// A context for measuring on a window: the screen's own are not kept
// between paints, so it draws on an image of the window's size.
std::unique_ptr<CDC> CreateDC(HWND window) {
    RECT client;
    if (CWnd* object = CWnd::FromHandle(window)) object->GetClientRect(&client);
    // An empty client area still gets an image one pixel wide and high, and a huge one is cut to
    // the largest side CCairoDC takes.
    const int cx = std::clamp(int(client.Width()), 1, CCairoDC::kMaxSide);
    const int cy = std::clamp(int(client.Height()), 1, CCairoDC::kMaxSide);
    return CCairoDC::Create(cx, cy, Dpi());
}

// ---- The theme: a combo box's drop button, as GTK draws a combo box's ----------

ui::HTHEME OpenTheme(HWND, CStringView classList) {
    // The list may name several classes separated by ';', and one match in either case is enough.
    // The caller owns the result and gives it to CloseTheme; null means there is no theme for
    // these classes.
    for (const std::string& name : Split(platform::ToUtf8(classList), ';')) {
        if (g_ascii_strcasecmp(name.c_str(), "COMBOBOX") == 0) return new ui::Theme{true};
    }
    return nullptr;
}

// Accepts null, which delete ignores; 0 reports success.
int CloseTheme(ui::HTHEME theme) {
    delete theme;
    return 0;
}

// The combo box's drop-down button part and its pressed state, by the
// platform's numbers.
constexpr int kDropDownButtonPart = 1;
constexpr int kPressedState = 3;

// Draws the button into an image of its own and copies that to `dc`, so it works for a CDC that is
// not GTK's. Returns 0 when drawn and 1 when not, as for a null theme or another part, so the
// caller can tell that it has to draw the button itself.
int DrawThemeBackground(ui::HTHEME theme, CDC& dc, int part, int state, const RECT& rect, const RECT*) {
    if (theme == nullptr || !theme->comboBox || part != kDropDownButtonPart) return 1;
    const int cx = std::clamp(int(rect.Width()), 1, CCairoDC::kMaxSide);
    const int cy = std::clamp(int(rect.Height()), 1, CCairoDC::kMaxSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    cairo_t* cr = cairo_create(surface);
    // There is no widget to take a style from, so this path describes one: a button of class
    // "combo" inside a combobox inside a window. The theme's rules are matched against it; -1
    // addresses the element appended last.
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_append_type(path, GTK_TYPE_COMBO_BOX);
    gtk_widget_path_iter_set_object_name(path, -1, "combobox");
    gtk_widget_path_append_type(path, GTK_TYPE_BUTTON);
    gtk_widget_path_iter_set_object_name(path, -1, "button");
    gtk_widget_path_iter_add_class(path, -1, "combo");
    GtkStyleContext* context = gtk_style_context_new();
    gtk_style_context_set_path(context, path);
    // States other than pressed are all drawn as the normal one.
    gtk_style_context_set_state(context, state == kPressedState ? GTK_STATE_FLAG_ACTIVE : GTK_STATE_FLAG_NORMAL);
    // The face below the button, where a theme's button is not opaque.
    const COLORREF face = SystemColor(COLOR_BTNFACE);
    cairo_set_source_rgb(cr, GetRValue(face) / 255.0, GetGValue(face) / 255.0, GetBValue(face) / 255.0);
    cairo_paint(cr);
    // The image holds nothing but the button, so it is drawn at the origin; the BitBlt below moves
    // it to the place in `rect`.
    RenderArrowButton(context, cr, RECT{0, 0, cx, cy}, G_PI);
    g_object_unref(context);
    gtk_widget_path_unref(path);
    int drawn = 1;
    // The borrowed CCairoDC uses `cr` without owning it and ends with this block, before `cr` is
    // destroyed. If it cannot be made, `drawn` stays 1.
    if (std::unique_ptr<CCairoDC> image = CCairoDC::Borrow(cr, cx, cy, Dpi())) {
        drawn = dc.BitBlt(rect.left, rect.top, cx, cy, image.get(), 0, 0, SRCCOPY) ? 0 : 1;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return drawn;
}

// StartBackend calls this only after GTK has started, as the entries need a running toolkit.
ui::UiBackend MakeTable() {
    ui::UiBackend table;
    table.name = "gtk";
    AddWindowEntries(table);
    AddServiceEntries(table);
    return table;
}

}  // namespace

int Dpi() {
    // Measured once, at the first call, which needs GTK running. A later change of resolution or
    // scale is not followed, so sizes worked out at different times stay consistent.
    static const int dpi = ScreenDpi();
    return dpi;
}

void RenderArrowButton(GtkStyleContext* context, cairo_t* cr, const RECT& rect, double angle) {
    const double x = rect.left;
    const double y = rect.top;
    const double cx = rect.Width();
    const double cy = rect.Height();
    gtk_render_background(context, cr, x, y, cx, cy);
    gtk_render_frame(context, cr, x, y, cx, cy);
    // The arrow takes half the shorter side, but at least 3, and is centred. A 20 by 16 button
    // gets a size of 8, placed 6 from the left and 4 from the top.
    const double size = std::max(3.0, std::min(cx, cy) / 2);
    gtk_render_arrow(context, cr, angle, x + (cx - size) / 2, y + (cy - size) / 2, size);
}

void AddServiceEntries(ui::UiBackend& table) {
    table.messageBox = MessageBox;
    table.setClipboard = SetClipboard;
    table.getClipboard = GetClipboard;
    table.isClipboardFormatAvailable = IsClipboardFormatAvailable;
    table.openDocument = platform::OpenWithDefaultApplication;
    table.chooseColor = ChooseColor;
    table.chooseFile = ChooseFile;
    table.chooseFolder = ChooseFolder;
    table.systemMetric = Metric;
    table.systemColor = SystemColor;
    // Dpi and not ScreenDpi, so the layer sees the same fixed value that metrics and fonts are
    // scaled by.
    table.screenDpi = Dpi;
    table.messageFont = MessageFont;
    table.createDC = CreateDC;
    table.isAppThemed = [] { return true; };
    table.openTheme = OpenTheme;
    table.drawThemeBackground = DrawThemeBackground;
    table.closeTheme = CloseTheme;
}

// Starts GTK at the first call and remembers the outcome: later calls return the same table, or
// null with the same reason in `why`, without trying again. `why` is not touched on success.
const ui::UiBackend* StartBackend(std::string& why) {
    struct Started {
        bool tried = false;
        bool running = false;
        std::string why;
    };
    static Started started;
    if (!started.tried) {
        started.tried = true;
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as unset. With neither named, GTK is not tried
        // at all and the reason says so.
        const bool named = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
        // gtk_init_check returns false when the display cannot be opened, where gtk_init would end
        // the program.
        started.running = named && gtk_init_check(nullptr, nullptr);
        // Pango holds fontconfig's caches until the end.
        if (started.running) platform::KeepFontConfigAtExit();
        if (!started.running) {
            started.why =
                named ? "cannot open the display " + std::string(display != nullptr && *display ? display : wayland)
                      : "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        }
    }
    if (!started.running) {
        why = started.why;
        return nullptr;
    }
    // Built only once GTK is running and then kept, so the returned pointer stays valid until the
    // program ends.
    static const ui::UiBackend table = MakeTable();
    return &table;
}

// The form for callers that need no reason: a failed start and an exception both come out as null.
const ui::UiBackend* ProvideBackend() {
    try {
        std::string why;
        return StartBackend(why);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace gtkui
