// glidebar about: what the module reports about itself.
#include <iostream>

#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

// The size is passed as a count of characters, 256, not as 512 bytes. The entry point must leave
// terminated text for ToUtf8.
std::string Call(int (*entry)(char16_t*, unsigned int)) {
    char16_t buffer[256];
    entry(buffer, sizeof buffer / sizeof buffer[0]);
    return platform::ToUtf8(buffer);
}

int RunAbout(const Parsed&) {
    // Needs no file: a new element answers for the version.
    const Element element = NewElement();
    std::cout << "description:  " << Call(GetDescription) << '\n'
              << "toolbar text: " << Call(GetToolbarText) << '\n'
              << "version:      " << element->GetVersion() << '\n';
    return 0;
}

const Command about("about", "what the module reports about itself", {}, {}, RunAbout);

}  // namespace
}  // namespace cli
