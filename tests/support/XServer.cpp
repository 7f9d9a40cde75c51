/*
 * Runs an X server for one test, starts tools on its display and finds windows and controls in a
 * text trace that another process is writing. The waiting functions re-read their whole file
 * through Poll until the condition holds or the time is up. A window's record starts with `mapped
 * XID`, goes on with the dumped tree and closes with `end`. WaitForWindow turns it into a
 * TracedWindow, whose Centre gives a point that MoveTo can take. The record is a snapshot and does
 * not follow later moves.
 */
#include "tests/support/XServer.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

// Polls `ready` every 20 ms until it answers or the time runs out.
template <typename Ready>
auto Poll(int milliseconds, Ready ready) -> decltype(ready()) {
    // The condition is tested before the deadline, so it runs at least once even with 0
    // milliseconds. Running out gives the empty answer: nullopt or false.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (auto answer = ready()) return answer;
        if (Clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// `Kind id "text" (l,t)-(r,b) ...`: the id and the rectangle.
bool ParseLine(const std::string& line, int& id, RECT& rect) {
    std::istringstream in(line);
    std::string kind;
    // `id` may change even when the result is false; `rect` is written only on success. `Button
    // 142 "Add" (10,20)-(90,44)` gives 142 and that rectangle.
    if (!(in >> kind >> id)) return false;
    const std::optional<RECT> quoted = RectOf(line);
    if (quoted) rect = *quoted;
    return quoted.has_value();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::unique_ptr<XServer> XServer::Start() {
    // Needed only until the display number has been read; it is removed on return.
    const TempFolder folder;
    const std::string displayFile = folder / "display";
    std::optional<CProcess> server = CProcess::Start(CProcess::Setup{
        {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, "", "", displayFile});
    if (!server) return nullptr;
    const std::optional<std::string> number = Poll(10000, [&]() -> std::optional<std::string> {
        const std::string text = ReadFile(displayFile);
        // Xvfb picks a free display and reports its number followed by a newline. Until the
        // newline is there the number may be incomplete: "9" could still become "99".
        if (text.find('\n') == std::string::npos) return std::nullopt;
        return text.substr(0, text.find('\n'));
    });
    if (!number) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<XServer>(new XServer(std::move(*server), ":" + *number));
}

XServer::~XServer() { m_server.Stop(); }

std::vector<std::string> XServer::Environment() const { return {"DISPLAY=" + m_display, "WAYLAND_DISPLAY="}; }

bool XServer::Run(const std::vector<std::string>& argv, int milliseconds) const {
    std::optional<CProcess> tool = CProcess::Start(CProcess::Setup{argv, Environment(), "", "", ""});
    // A tool that does not start, does not end in time or ends with another status gives the same
    // false.
    const std::optional<int> status = tool ? tool->Wait(milliseconds) : std::nullopt;
    return status && *status == 0;
}

bool XServer::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The limit also ends a synchronous mouse move that would otherwise wait for ever.
    return Run(argv, 10000);
}

bool XServer::MoveTo(POINT at) const {
    return Xdotool({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)});
}

bool XServer::Screenshot(const std::string& path) const { return Run({"import", "-window", "root", path}, 20000); }

std::string TracedWindow::Line(int id) const {
    for (const std::string& line : lines) {
        int lineId = 0;
        RECT rect;
        // The leading spaces are the tree's indentation. They are skipped for parsing but stay in
        // the line returned.
        if (ParseLine(line.substr(line.find_first_not_of(' ')), lineId, rect) && lineId == id) return line;
    }
    return {};
}

std::string TracedWindow::PageLine(const std::string& title) const {
    for (const std::string& line : lines) {
        // Pages are dumped as dialogs with id 0, so only the title tells them apart.
        if (line.find("Dialog 0 \"" + title + "\"") != std::string::npos) return line;
    }
    return {};
}

std::optional<RECT> TracedWindow::Rect(int id) const {
    const std::string line = Line(id);
    int lineId = 0;
    RECT rect;
    // Line returns only lines that parse, so this second pass merely fetches the rectangle.
    if (line.empty() || !ParseLine(line.substr(line.find_first_not_of(' ')), lineId, rect)) return std::nullopt;
    return rect;
}

std::optional<POINT> TracedWindow::Centre(int id) const {
    const std::optional<RECT> rect = Rect(id);
    if (!rect) return std::nullopt;
    // Integer halves: (10,20)-(90,44) gives (50,32).
    return POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
}

std::optional<TracedWindow> WaitForWindow(const std::string& trace, const std::string& text, int milliseconds,
                                          int nth) {
    return Poll(milliseconds, [&]() -> std::optional<TracedWindow> {
        const std::vector<std::string> lines = Lines(ReadFile(trace));
        int seen = 0;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            // The line after `mapped` is the top of the tree and carries the window's text, so a
            // `mapped` line at the very end of the file is not looked at yet.
            if (lines[i].rfind("mapped ", 0) != 0 || lines[i + 1].find("\"" + text + "\"") == std::string::npos)
                continue;
            TracedWindow window;
            // Skips the seven characters of "mapped ".
            window.xid = lines[i].substr(7);
            size_t j = i + 1;
            for (; j < lines.size() && lines[j] != "end"; ++j) window.lines.push_back(lines[j]);
            // A record without its `end` is still being written and is not counted; a later poll
            // sees it whole. With `nth` 2, the first complete match makes `seen` 1 and is passed
            // over, and the second is returned.
            if (j == lines.size() || ++seen < nth) continue;
            return window;
        }
        return std::nullopt;
    });
}

std::optional<std::string> WaitForLine(const std::string& trace, const std::string& prefix, int milliseconds, int nth) {
    return Poll(milliseconds, [&]() -> std::optional<std::string> {
        int seen = 0;
        for (const std::string& line : Lines(ReadFile(trace))) {
            if (line.rfind(prefix, 0) == 0 && ++seen == nth) return line;
        }
        return std::nullopt;
    });
}

bool WaitForClosed(const std::string& trace, const std::string& xid, int milliseconds) {
    // The newline keeps one id from matching the start of a longer one, as 12 would in 123.
    return Poll(milliseconds, [&] { return ReadFile(trace).find("closed " + xid + "\n") != std::string::npos; });
}

bool WaitForChange(const std::string& file, const std::string& before, int milliseconds) {
    return Poll(milliseconds, [&] { return ReadFile(file) != before; });
}

std::optional<RECT> RectOf(const std::string& line) {
    const size_t quote = line.find('"');
    if (quote == std::string::npos) return std::nullopt;
    // A backslash takes the next character with it, so an escaped quote inside the text does not
    // end it.
    size_t end = quote + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    int left = 0, top = 0, right = 0, bottom = 0;
    // An unfinished quote can leave `end` at or past the end of the line. The clamp then has
    // sscanf read an empty string, which does not give four numbers.
    if (std::sscanf(line.c_str() + std::min(end + 1, line.size()), " (%d,%d)-(%d,%d)", &left, &top, &right, &bottom) !=
        4)
        return std::nullopt;
    return RECT{left, top, right, bottom};
}

std::string XidOf(const std::string& line) {
    // For `list 0x1a 3` this is `0x1a`. Without a second space, the count is cut off at the end of
    // the line.
    const size_t start = line.find(' ') + 1;
    return line.substr(start, line.find(' ', start) - start);
}

}  // namespace support
