// The window layer's headers, then the GTK back-end's: neither leans on the
// other's includes or breaks on the other's macros.
#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"
#include "platform/gtk/GtkUi.h"
#include "platform/gtk/GtkPeer.h"

#include <gtest/gtest.h>

namespace {
int Twice(int value) { return value * 2; }
}  // namespace

TEST(GtkIncludeOrder, TheLayersHeadersComeFirst) {
    // Both sides' names in one unit: the layer's results and GTK's.
    EXPECT_NE(IDOK, int(GTK_RESPONSE_OK));
    EXPECT_EQ(gtkui::Guard<Twice>::Call(21), 42);
}
