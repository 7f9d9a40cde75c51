// The headless back-end: windows without a screen, for tests and wherever
// no display is wanted. A fixed, settable resolution; the classic colours;
// text measured with the real fonts (through the Cairo context); a private
// clipboard; and a script for modal loops: each modal thing that opens (a
// dialog, a common dialog, a message box) takes the next step queued for
// it. A dialog's step runs with the dialog open, then the loop ends; a
// dialog still open then ends as Cancel, and one that opens with nothing
// queued ends as Cancel at once. Nothing ever waits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"

namespace headless {

const ui::UiBackend& Backend();

// Back to the start: 96 dpi, a 1920 × 1080 screen, an empty clipboard, no
// script, nothing recorded.
void Reset();
void SetDpi(int dpi);  // 96, 120, 144, 192 ...
int Dpi();
void SetScreenSize(int cx, int cy);

// The script, in the order things open. Nested dialogs take their steps in
// turn, from inside the step of the dialog that opens them.
void OnNextDialog(std::function<void(HWND dialog)> step);
void AnswerNextFileDialog(std::optional<CString> path);    // nullopt cancels
void AnswerNextFolderDialog(std::optional<CString> path);  // nullopt cancels
void AnswerNextColorDialog(std::optional<COLORREF> color);  // nullopt cancels
// Without an answer queued, a message box answers as closed: IDOK for
// MB_OK, IDNO for MB_YESNO, IDCANCEL otherwise.
void AnswerNextMessageBox(int result);
size_t PendingSteps();
// Steps that met something else than they were queued for, and steps that
// threw, one line each.
std::vector<std::string> ScriptErrors();

struct MessageBoxRecord {
    CString text;
    CString caption;
    UINT type = 0;
    int answer = 0;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
const std::vector<CString>& OpenedDocuments();
const std::vector<ui::FileDialogRequest>& FileDialogs();
const std::vector<ui::ColorDialogRequest>& ColorDialogs();
const std::vector<ui::FolderDialogRequest>& FolderDialogs();

// The golden form of a window and everything in it, one line per window,
// indented by two per level:
//   Kind id "text" (left,top)-(right,bottom) states...
// with the kind's name, rectangles in the parent's client coordinates (the
// screen's for a top-level window), and states among hidden, disabled,
// focus, checked, readonly, default, and for lists entries=N sel=I, for
// trees nodes=N, for spin buttons range=L..U pos=P buddy=ID.
std::string Dump(HWND window);
// The same with every rectangle where it lies on a screen: the layer's
// screen coordinates moved by `offset` (where a back-end's window manager
// put the top-level window, less where the layer placed it).
std::string Dump(HWND window, POINT offset);

}  // namespace headless
