// The editor's start on the screen beside the least a GTK program needs to
// show a window, both on an Xvfb of the benchmark's own and timed alike:
// from starting the process to the record of its window in the back-end's
// trace (platform/gtk/GtkUi.h).
//
// BM_EditStartupToSheet starts `glidebar edit` on a menu of 1,000 items and
// double-clicks the element as soon as the editor's window is traced; it
// stops at the properties sheet's record: the stream loaded, GTK started,
// the editor's window and the sheet with its tree of the whole menu laid
// out. BM_MinimalGtkWindow, the peer, runs
// glidebar-bench-minimal-window, which maps one empty GtkWindow, writes its
// record at the moment the back-end would, and ends.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/Process.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServer.h"
#include "tools/glidebar/EditorWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kItems = 1000;
using cli::kEditorCanvas;
constexpr auto kWait = std::chrono::seconds(60);

// The screen and the folder every start uses; made once.
struct Screen {
    std::unique_ptr<support::XServer> server = support::XServer::Start();
    support::TempFolder folder;
};

Screen& TheScreen() {
    static Screen screen;
    if (!screen.server) throw std::runtime_error("Xvfb did not start");
    return screen;
}

// A menu of kItems top-level items, as a stream file.
std::string MenuFile(const Screen& screen) {
    const std::string file = screen.folder / "menu.glb";
    if (support::FileExists(file)) return file;
    std::string json = R"({"items": [)";
    for (int i = 0; i < kItems; ++i) {
        json += (i ? ", " : "") + std::string(R"({"text": "Item)") + std::to_string(i) +
                R"(", "url": "http://example.com/)" + std::to_string(i) + R"(", "icon": "home"})";
    }
    support::WriteFile(screen.folder / "menu.json", json + "]}");
    std::optional<CProcess> import =
        CProcess::Start(CProcess::Setup{{GLIDEBAR_CLI, "import", screen.folder / "menu.json", file}, {}, "", "", ""});
    if (!import || import->Wait(60000) != 0) throw std::runtime_error("glidebar import failed");
    return file;
}

// One start of a program on the screen, tracing its windows.
class Run {
public:
    Run(const Screen& screen, std::vector<std::string> argv)
        : trace(screen.folder / "trace"), start(Clock::now()), program(Begin(screen, trace, std::move(argv))) {}
    ~Run() { program.Stop(); }

    // Waits for a record whose top line begins `top`; answers the seconds
    // from `since` until it was there.
    double Until(const std::string& top, Clock::time_point since) {
        for (;;) {
            // Asked before the trace is read: a program that writes its
            // record and ends has written it by then.
            const bool ended = program.Wait(0).has_value();
            if (support::ReadFile(trace).find("\n" + top) != std::string::npos)
                return std::chrono::duration<double>(Clock::now() - since).count();
            if (ended) throw std::runtime_error("ended before showing " + top);
            if (Clock::now() - start > kWait) throw std::runtime_error("no window " + top);
            // Polled finely: the poll's step adds to both sides of the ratio.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    const std::string trace;
    const Clock::time_point start;

private:
    static CProcess Begin(const Screen& screen, const std::string& trace, std::vector<std::string> argv) {
        std::filesystem::remove(trace);
        std::vector<std::string> environment = screen.server->Environment();
        environment.push_back("GLIDEBAR_UI_TRACE=" + trace);
        environment.push_back("XDG_CONFIG_HOME=" + screen.folder / "config");
        const std::string name = argv.front();
        std::optional<CProcess> program = CProcess::Start(CProcess::Setup{std::move(argv), environment, "", "", ""});
        if (!program) throw std::runtime_error("cannot start " + name);
        return std::move(*program);
    }

    CProcess program;
};

// The editor's window, then the user's double-click on the element: the
// time to the window and the time from the click to the sheet. The pointer
// is moved onto the element between the two, untimed; the click's own
// xdotool run is timed.
void BM_EditStartupToSheet(benchmark::State& state) {
    const Screen& screen = TheScreen();
    const std::string file = MenuFile(screen);
    double windows = 0, sheets = 0;
    for (auto _ : state) {
        Run edit(screen, {GLIDEBAR_CLI, "edit", file});
        const double toWindow = edit.Until("Dialog 0 \"menu.glb - Glidebar\" (", edit.start);
        const std::optional<support::TracedWindow> window =
            support::WaitForWindow(edit.trace, "menu.glb - Glidebar", 1000);
        const std::optional<POINT> element = window ? window->Centre(kEditorCanvas) : std::nullopt;
        if (!element) throw std::runtime_error("the editor's record has no canvas");
        // From elsewhere: xdotool's --sync waits for ever for a move to
        // where the pointer already is.
        if (!screen.server->Xdotool({"mousemove", "0", "0"}) ||
            !screen.server->MoveTo(*element))
            throw std::runtime_error("xdotool cannot move the pointer");
        const auto clicked = Clock::now();
        if (!screen.server->Xdotool({"click", "--repeat", "2", "--delay", "1", "1"}))
            throw std::runtime_error("xdotool cannot click");
        const double toSheet = edit.Until("Dialog 0 \"Glidebar\" (", clicked);
        state.SetIterationTime(toWindow + toSheet);
        windows += toWindow;
        sheets += toSheet;
    }
    // The two parts, in milliseconds.
    state.counters["window_ms"] = benchmark::Counter(1000 * windows, benchmark::Counter::kAvgIterations);
    state.counters["sheet_ms"] = benchmark::Counter(1000 * sheets, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditStartupToSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MinimalGtkWindow(benchmark::State& state) {
    const Screen& screen = TheScreen();
    for (auto _ : state) {
        Run minimal(screen, {GLIDEBAR_MINIMAL_WINDOW});
        state.SetIterationTime(minimal.Until("Window 0 \"Minimal\" (", minimal.start));
    }
}
BENCHMARK(BM_MinimalGtkWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
