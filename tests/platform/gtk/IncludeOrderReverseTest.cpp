// The GTK back-end's headers, then the window layer's.
#include "platform/gtk/GtkPeer.h"
#include "platform/gtk/GtkUi.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
int Throws(int) { throw std::runtime_error("from a handler"); }
}  // namespace

TEST(GtkIncludeOrder, TheBackEndsHeadersComeFirst) {
    EXPECT_EQ(MAKELPARAM(1, 2), LPARAM(0x20001));
    // A handler's exception ends in its guard, which answers the neutral value.
    EXPECT_EQ(gtkui::Guard<Throws>::Call(1), 0);
}
