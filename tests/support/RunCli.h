// Runs the command-line host in a test and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace support {

struct Result {
    int status = -1;      // exit status, or -1 when it did not exit normally
    std::string out;      // standard output, exactly
    std::string err;      // standard error, exactly
};

// Runs GLIDEBAR_CLI with these arguments (no shell involved).
Result RunCli(const std::vector<std::string>& args);

}  // namespace support
