// The command-line host's one-line messages on standard error.
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/glidebar/Command.h"

namespace cli {
namespace {
const char* runningCommand = nullptr;  // the name Warn reports under
}  // namespace

// File names and values in a message come from the user and may hold line
// breaks, so control characters are written as escapes.
int Report(const char* command, const std::string& message, int status) {
    std::string line = "glidebar";
    if (command != nullptr) line += std::string(" ") + command;
    line += ": ";
    for (const char c : message) {
        if ((unsigned char)c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            line += escape;
        } else {
            line += c;
        }
    }
    std::cerr << line << '\n';
    return status;
}

void SetRunningCommand(const char* name) { runningCommand = name; }

void Warn(const std::string& message) { Report(runningCommand, "warning: " + message, 0); }

}  // namespace cli
