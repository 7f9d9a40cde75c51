// The command-line host's commands. Each command file registers itself with
// a static Command object; main() dispatches on the first argument and
// parses the rest against the command's table.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/glidebar/CommandLine.h"

namespace cli {

// A failure to report: one line on standard error, then exit with `status`.
struct Failure : std::runtime_error {
    explicit Failure(const std::string& message, int status = 1)
        : std::runtime_error(message), status(status) {}
    int status;
};

// A usage error: exit status 2.
struct UsageError : Failure {
    explicit UsageError(const std::string& message) : Failure(message, 2) {}
};

// A command's table: what `glidebar --help` and `glidebar NAME --help` show
// and what the parser checks before `run` sees the values.
struct Command {
    Command(const char* name, const char* summary, std::vector<Argument> arguments, std::vector<Option> options,
            std::function<int(const Parsed&)> run);
    const char* name;
    const char* summary;  // one line, for the list of commands
    std::vector<Argument> arguments;
    std::vector<Option> options;
    std::function<int(const Parsed&)> run;
};

const std::vector<const Command*>& Commands();

// Tells of something the command left undone without failing: one line on
// standard error, "glidebar COMMAND: warning: MESSAGE"; the exit status
// stays as it is.
void Warn(const std::string& message);

// One line on standard error, "glidebar[ COMMAND]: MESSAGE", with control
// characters escaped; returns `status`.
int Report(const char* command, const std::string& message, int status);
// The command Warn reports under, once main has chosen it.
void SetRunningCommand(const char* name);

}  // namespace cli
