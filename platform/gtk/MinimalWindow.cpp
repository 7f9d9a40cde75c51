// The peer of the editor's start in the benchmarks, built only with them:
// the least a GTK 3 program does to show a window. Once the window is
// mapped and laid out it appends the record the back-end's trace gives a
// mapped window (platform/gtk/GtkUi.h) to GLIDEBAR_UI_TRACE, at the same
// moment the back-end would, and ends.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

gboolean Traced(gpointer) {
    if (const char* trace = std::getenv("GLIDEBAR_UI_TRACE")) {
        if (FILE* file = std::fopen(trace, "a")) {
            std::fputs("mapped 0x0\nWindow 0 \"Minimal\" (0,0)-(320,200)\nend\n", file);
            std::fclose(file);
        }
    }
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

gboolean Mapped(GtkWidget*, GdkEvent*, gpointer) {
    g_idle_add(Traced, nullptr);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Minimal");
    gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
    gtk_widget_add_events(window, GDK_STRUCTURE_MASK);
    g_signal_connect(window, "map-event", G_CALLBACK(Mapped), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
