/*
 * Runs a child program with redirected streams and an adjusted environment, and tracks it until it
 * ends. Start finds the executable, sets up the descriptors and spawns; the resulting CProcess
 * then owns the child. Wait polls for the end and stores the exit status, which Stop and later
 * Waits check first so that a reaped process is neither waited for nor signalled again.
 */
#include "platform/testing/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

// The inherited environment with the setup's names replaced or added.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string inherited = *entry;
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || nameOf(change) == nameOf(inherited);
        if (!replaced) result.push_back(inherited);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

// The pointers refer into the given strings, which must outlive their use unchanged. The closing
// null is the terminator posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? std::optional(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        // Empty PATH entries are skipped. For "/usr/bin:/bin", start goes 0, 9, 14 and the loop
        // ends past size 13.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

void ForgetDisplay() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

std::optional<CProcess> CProcess::Start(const Setup& setup) {
    if (setup.argv.empty()) return std::nullopt;
    const std::optional<std::string> program = FindProgram(setup.argv.front());
    if (!program) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads end-of-file at once, so the child cannot wait for typing.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const auto output = [&](int fd, const std::string& file) {
        posix_spawn_file_actions_addopen(&actions, fd, file.empty() ? "/dev/null" : file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    };
    output(1, setup.out);
    output(2, setup.err);
    if (!setup.fd3.empty()) output(3, setup.fd3);
    std::vector<std::string> argv = setup.argv;
    std::vector<std::string> environment = Environment(setup.environment);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program->c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    return CProcess(pid);
}

// Clearing the source's pid keeps its destructor from stopping the child that now belongs to this
// object.
CProcess::CProcess(CProcess&& other) noexcept : m_pid(other.m_pid), m_status(other.m_status) { other.m_pid = -1; }

CProcess::~CProcess() { Stop(); }

std::optional<int> CProcess::Wait(int milliseconds) {
    if (m_pid < 0 || m_status) return m_status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || done < 0) {
            // A child ended by a signal, or a failed waitpid, is stored as -1.
            m_status = done == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return m_status;
        }
        // Checked after waitpid, so Wait(0) still polls once. A timeout stores nothing, and Wait
        // may be called again.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void CProcess::Stop() {
    if (m_pid < 0 || m_status) return;
    kill(m_pid, SIGTERM);
    // The child gets three seconds to end on SIGTERM before SIGKILL; the second Wait reaps it.
    if (!Wait(3000)) {
        kill(m_pid, SIGKILL);
        Wait(3000);
    }
}
