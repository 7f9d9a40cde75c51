// Tests on a screen: an X server of the test's own, xdotool acting on it,
// and the trace the GTK back-end writes of the windows it maps (see
// platform/gtk/GtkUi.h), read to find controls by id.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/testing/Process.h"

namespace support {

class XServer {
public:
    // Xvfb on a free display with one 1280 × 1024 screen; null when Xvfb is
    // missing or does not come up.
    static std::unique_ptr<XServer> Start();
    ~XServer();

    const std::string& Display() const { return m_display; }
    // For a program on this display: DISPLAY set, no Wayland.
    std::vector<std::string> Environment() const;
    // Runs a program on this display; true when it ended with status 0
    // within the time.
    bool Run(const std::vector<std::string>& argv, int milliseconds) const;
    // Runs xdotool with these arguments here; true when it succeeded.
    bool Xdotool(const std::vector<std::string>& args) const;
    // Moves the pointer there and waits until it is there; xdotool waits
    // for ever when it already is.
    bool MoveTo(POINT at) const;
    // The whole screen as a PNG.
    bool Screenshot(const std::string& path) const;

private:
    XServer(CProcess server, std::string display) : m_server(std::move(server)), m_display(std::move(display)) {}
    CProcess m_server;
    std::string m_display;
};

// One window's record in the trace: its X window and its tree, each line
// `Kind id "text" (left,top)-(right,bottom) states`, root coordinates.
struct TracedWindow {
    std::string xid;
    std::vector<std::string> lines;

    // The first window of that id in the tree.
    std::optional<RECT> Rect(int id) const;
    std::optional<POINT> Centre(int id) const;
    // The line of the first window of that id; empty when none.
    std::string Line(int id) const;
    // The line of the sheet's page of this title; empty when none.
    std::string PageLine(const std::string& title) const;
};

// Waits for the `nth` record of a mapped window whose top line has this
// text (as the dump quotes it); nothing when the time runs out.
std::optional<TracedWindow> WaitForWindow(const std::string& trace, const std::string& text, int milliseconds,
                                          int nth = 1);
// Waits for the `nth` line of the trace that begins with `prefix` ("list ").
std::optional<std::string> WaitForLine(const std::string& trace, const std::string& prefix, int milliseconds,
                                       int nth = 1);
// Waits until the trace has a line `closed XID`.
bool WaitForClosed(const std::string& trace, const std::string& xid, int milliseconds);
// Waits until the file no longer holds these bytes.
bool WaitForChange(const std::string& file, const std::string& before, int milliseconds);
// The rectangle after a line's quoted text: `... "TEXT" (l,t)-(r,b) ...`.
std::optional<RECT> RectOf(const std::string& line);
// The X window a line `list XID ...` or `native XID ...` names.
std::string XidOf(const std::string& line);

}  // namespace support
