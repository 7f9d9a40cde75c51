// glidebar: a command-line host of the Glidebar module.
#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "core/Exports.h"
#include "platform/FileSystem.h"
#include "platform/headless/Headless.h"
#include "platform/ui/Settings.h"
#include "tools/glidebar/Command.h"

namespace cli {
namespace {

// The user guide lies beside the module under the module's name, where the
// build and the install put it and the properties sheet's Help opens it.
std::string GuidePath() {
    const CString module = platform::LoadedFilePath(reinterpret_cast<const void*>(&GetDescription));
    return std::filesystem::path(platform::ToUtf8(module)).replace_extension(".pdf").lexically_normal().string();
}

}  // namespace

}  // namespace cli

int main(int argc, char** argv) {
    // As the host, this program names the settings the module keeps (its
    // URL history, the page picker's last folder).
    ui::SetApplicationNames(u"Glidebar", u"glidebar");
    if (argc < 2) return cli::Report(nullptr, "expects a command (see glidebar --help)", 2);
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        std::cout << cli::HelpText() << "The user guide: " << cli::GuidePath() << '\n';
        return 0;
    }
    const auto& commands = cli::Commands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const cli::Command* c) {
        return std::strcmp(c->name, argv[1]) == 0;
    });
    if (found == commands.end())
        return cli::Report(nullptr, "unknown command '" + std::string(argv[1]) + "' (see glidebar --help)", 2);
    try {
        const auto parsed = cli::Parse(**found, cli::Arguments(argv + 2, argv + argc));
        if (!parsed) {
            std::cout << cli::HelpText(**found);
            return 0;
        }
        cli::SetRunningCommand((*found)->name);
        // Only the editor puts windows on the screen; every other command
        // runs the same with or without a display.
        if (std::strcmp((*found)->name, "edit") != 0) ui::UseBackend(&headless::Backend());
        return (*found)->run(*parsed);
    } catch (const cli::Failure& failure) {
        return cli::Report(argv[1], failure.what(), failure.status);
    } catch (const std::exception& error) {
        return cli::Report(argv[1], error.what(), 1);
    }
}
