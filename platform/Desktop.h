// What the user's desktop does for a program: open a document with the
// application the desktop chose for its kind.
#pragma once

#include "platform/String.h"

namespace platform {

// Starts `xdg-open` (found on PATH) with the path as its one argument, no
// shell between, and does not wait for it. False when the path is empty or
// the program could not be started; what the opener does later is not
// reported. The opener runs as a grandchild that init adopts and reaps, so
// no zombie is left and no main loop or signal handler is needed.
bool OpenWithDefaultApplication(CStringView path);

}  // namespace platform
