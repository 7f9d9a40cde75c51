// The screen's back-end of the window layer, on GTK 3. This header is free
// of the toolkit's own, so neutral code and hosts may include it in any
// order with the layer's headers.
//
// GTK starts only when a back-end is first asked for (never when the
// library loads), and only with a display to open.
//
// Diagnostics: when GLIDEBAR_UI_TRACE names a file, every top-level window
// appends its tree there once it has been mapped and laid out (and again
// when a sheet shows a page), and a line when it closes:
//   mapped 0xXID
//   <headless::Dump of the window, rectangles in root-window coordinates>
//   end
//   closed 0xXID
// and an owner-drawn combo box's dropped list, when it opens and closes:
//   list 0xXID of ID (left,top)-(right,bottom) rows=N top=I
//   closed 0xXID
// and GTK's own dialogs (KIND message, file, folder or color):
//   native 0xXID KIND "TITLE" (left,top)-(right,bottom)
//   closed 0xXID
#pragma once

#include <string>

#include "platform/ui/Backend.h"

namespace gtkui {

// The GTK back-end, started on the first call; null, with a one-line
// reason in `why`, when no display could be opened.
const ui::UiBackend* StartBackend(std::string& why);
// StartBackend without the reason, for ui::SetBackendProvider.
const ui::UiBackend* ProvideBackend();

}  // namespace gtkui
