// The command-line host's commands. Each command file registers itself with
// a static Command object; main() dispatches on the first argument.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

using Arguments = std::vector<std::string>;  // after the command name

struct Command {
    Command(const char* name, const char* usage, std::function<int(const Arguments&)> run);
    const char* name;
    const char* usage;  // arguments, for the usage text
    std::function<int(const Arguments&)> run;
};

const std::vector<const Command*>& Commands();

}  // namespace cli
