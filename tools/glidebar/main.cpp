// glidebar: a command-line host of the Glidebar module.
#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>

#include "tools/glidebar/Command.h"

namespace cli {
namespace {

std::vector<const Command*>& Registry() {
    static std::vector<const Command*> commands;
    return commands;
}

void PrintUsage(std::ostream& out) {
    out << "usage: glidebar COMMAND [ARGS]\n";
    for (const Command* c : Commands()) out << "  glidebar " << c->name << ' ' << c->usage << '\n';
}

}  // namespace

Command::Command(const char* name, const char* usage, std::function<int(const Arguments&)> run)
    : name(name), usage(usage), run(std::move(run)) {
    auto& commands = Registry();
    commands.push_back(this);
    std::sort(commands.begin(), commands.end(),
              [](const Command* a, const Command* b) { return std::strcmp(a->name, b->name) < 0; });
}

const std::vector<const Command*>& Commands() { return Registry(); }

}  // namespace cli

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        cli::PrintUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    const auto& commands = cli::Commands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const cli::Command* c) {
        return std::strcmp(c->name, argv[1]) == 0;
    });
    if (found == commands.end()) {
        std::cerr << "glidebar: unknown command '" << argv[1] << "' (see glidebar --help)\n";
        return 2;
    }
    try {
        return (*found)->run(cli::Arguments(argv + 2, argv + argc));
    } catch (const cli::Failure& failure) {
        std::cerr << "glidebar " << argv[1] << ": " << failure.what() << '\n';
        return failure.status;
    } catch (const std::exception& error) {
        std::cerr << "glidebar " << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
}
