// Programs a test starts and stops: the X server, xdotool, a probe. Their
// output goes to files; the environment is the test's with some names set.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CProcess {
public:
    struct Setup {
        std::vector<std::string> argv;         // argv[0] is looked up on PATH when it holds no '/'
        std::vector<std::string> environment;  // "NAME=VALUE" over the inherited ones; "NAME=" empties it
        std::string out;                       // standard output's file; empty: /dev/null
        std::string err;                       // standard error's file; empty: /dev/null
        std::string fd3;                       // a file opened for writing as descriptor 3; empty: none
    };

    // Null when the program could not be started.
    static std::optional<CProcess> Start(const Setup& setup);
    CProcess(CProcess&& other) noexcept;
    CProcess& operator=(CProcess&&) = delete;
    CProcess(const CProcess&) = delete;
    ~CProcess();  // stops it if it still runs

    // The exit status once it ended within the time (-1 when a signal ended
    // it); nothing when it still runs.
    std::optional<int> Wait(int milliseconds);
    // SIGTERM, then SIGKILL if it lingers; waits for it.
    void Stop();

private:
    explicit CProcess(int pid) : m_pid(pid) {}
    int m_pid = -1;
    std::optional<int> m_status;
};

// The program's path found on PATH, or nothing.
std::optional<std::string> FindProgram(const std::string& name);

// Takes DISPLAY and WAYLAND_DISPLAY out of this process's environment, so
// nothing in it finds a screen, whatever the shell that runs the tests has.
void ForgetDisplay();
