/*
 * Runs the command-line program as a child process with its output and errors sent to two files,
 * waits for it to end, then reads both files back. Using files means the child cannot stall on a
 * full pipe while the parent waits.
 */
#include "tests/support/RunCli.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <stdexcept>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace support {

Result RunCli(const std::vector<std::string>& args) {
    const TempFolder capture;
    const std::string outPath = capture / "out", errPath = capture / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argv{GLIDEBAR_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These pointers refer into the strings of argv, so argv must stay unchanged until the spawn;
    // the final null ends the list.
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, GLIDEBAR_CLI, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " GLIDEBAR_CLI);

    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Result result;
    // A child ended by a signal has no exit code and gives -1.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

}  // namespace support
