#include "platform/Desktop.h"

#include <glib.h>

#include <string>

namespace platform {

bool OpenWithDefaultApplication(CStringView path) {
    if (path.empty()) return false;
    // The opener takes any argument starting with '-' for an option.
    std::string argument = (path.front() == u'-' ? "./" : "") + ToUtf8(path);
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    // Without G_SPAWN_DO_NOT_REAP_CHILD the child is started through an
    // intermediate process that GLib waits for at once; the opener itself
    // is then init's to reap. Standard input comes from /dev/null, and the
    // host's standard output is not the opener's to write on.
    return g_spawn_async(nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL),
                         nullptr, nullptr, nullptr, nullptr);
}

}  // namespace platform
