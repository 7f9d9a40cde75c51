// What the GTK back-end's two halves share: the guard every toolkit
// callback runs in, and the native side of a window. Only platform/gtk/
// includes this header.
#pragma once

#include <gtk/gtk.h>

#include <exception>
#include <type_traits>

#include "platform/ui/WindowRecord.h"

namespace gtkui {

// Says on standard error that a callback's body threw.
void NoteCallbackFailure(const char* what) noexcept;

// A callback for the toolkit that runs Handler and lets no exception reach
// the toolkit's frames: one that is thrown answers the neutral value.
template <auto Handler>
struct Guard;
template <typename R, typename... A, R (*Handler)(A...)>
struct Guard<Handler> {
    static R Call(A... args) noexcept {
        try {
            return Handler(args...);
        } catch (const std::exception& error) {
            NoteCallbackFailure(error.what());
        } catch (...) {
            NoteCallbackFailure("an unknown exception");
        }
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

template <auto Handler>
gulong Connect(gpointer instance, const char* signal, gpointer data) {
    return g_signal_connect(instance, signal, G_CALLBACK(Guard<Handler>::Call), data);
}

// The entries of the table each half fills in, once GTK has started.
void AddWindowEntries(ui::UiBackend& table);
void AddServiceEntries(ui::UiBackend& table);

// A button with an arrow in its middle, as the context's style draws one;
// the angle as gtk_render_arrow takes it (0 up, G_PI down).
void RenderArrowButton(GtkStyleContext* context, cairo_t* cr, const RECT& rect, double angle);

// Focuses a dialog of GTK's own (a message box, a file or colour chooser)
// once mapped, as the layer's windows are, and traces it as `native 0xXID
// KIND "TITLE" (left,top)-(right,bottom)`, and `closed 0xXID` when it goes.
void TraceNativeDialog(GtkWidget* dialog, const char* kind);

// Gives a shown window the keyboard back, after a window it owned went
// (nothing else does without a window manager); null does nothing.
void GiveFocusBack(GtkWindow* window);

// The GtkWindow of a window's top-level window, or null.
GtkWindow* NativeWindowOf(HWND window);
// The dpi the layer draws at.
int Dpi();

}  // namespace gtkui
