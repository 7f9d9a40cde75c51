// What neutral code sees when it includes the back-end's public header with
// the layer's: no GLib macro comes along.
#include "platform/gtk/GtkUi.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowRecord.h"

#if defined(TRUE) || defined(FALSE) || defined(MIN) || defined(MAX) || defined(G_CALLBACK)
#error "the GTK back-end's public header brings the toolkit's macros"
#endif

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/Process.h"

TEST(GtkIncludeOrder, ThePublicHeaderStartsNothingWithoutADisplay) {
    ForgetDisplay();
    std::string why;
    EXPECT_EQ(gtkui::StartBackend(why), nullptr);
    EXPECT_EQ(why, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    EXPECT_EQ(gtkui::ProvideBackend(), nullptr);
}
