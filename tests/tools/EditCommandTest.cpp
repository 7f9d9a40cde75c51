/*
 * Checks how `edit` ends when it cannot or need not open a window: with wrong arguments,
 * unreadable input, no display, or a request for help. Each failure must be one line on standard
 * error that begins with the command's name. The tests run the real program, and NoDisplay changes
 * this process's own environment around such a run, so it has to be alive when RunCli is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"

namespace {

using support::RunCli;
using support::TempFolder;

// The program run without any display to open, whatever the test's own
// environment has.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one that is set but empty, so that
            // each can be put back as it was.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        // `saved` was filled in the order of kNames, so one index serves both. A variable that was
        // unset before is left unset.
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (saved[i]) setenv(kNames[i], saved[i]->c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<std::string>> saved;
};

// True when the first newline is also the last character: in "a\n" both are at 1. Empty text is
// ruled out first, because size() - 1 would wrap round to npos, the very value find returns for no
// newline.
bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(EditCommand, MistakesAndUnreadableInputAreOneLineBeforeAnyWindow) {
    const TempFolder folder;
    support::WriteFile(folder / "bad.glb", "not an element stream");
    // A valid file, so that the rows using it can fail only because of their options.
    ASSERT_EQ(RunCli({"new", folder / "good.glb"}).status, 0);
    // Status 1 goes with a file that cannot be used, status 2 with wrong arguments. `message` is
    // only the beginning of the line, as the rest is not checked.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"edit", folder / "bad.glb"}, 1, "glidebar edit: " + folder / "bad.glb" + ": "},
        {{"edit", folder / "good.glb", "--breakpoint", "wide"}, 2, "glidebar edit: --breakpoint must be"},
        {{"edit", folder / "good.glb", "--breakpoint", "-2"}, 2, "glidebar edit: --breakpoint must be"},
        {{"edit", folder / "good.glb", "--size", "0x10"}, 2, "glidebar edit: --size"},
        {{"edit", folder / "good.glb", "--id", "1st"}, 2, "glidebar edit: --id must be"},
        {{"edit", folder / "good.glb", "--site", folder / "missing.xml"}, 1,
         "glidebar edit: " + folder / "missing.xml" + ": cannot be read"},
        {{"edit"}, 2, "glidebar edit: "},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_TRUE(OneLine(result.err)) << result.err;
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_EQ(result.out, "") << c.args.back();
    }
}

TEST(EditCommand, WithoutADisplayItFailsInOneLineAndWritesNothing) {
    const TempFolder folder;
    const NoDisplay noDisplay;
    // The element file does not exist yet, and that is not what the run complains about. It gets
    // as far as opening the window, and failing there must not create the file.
    const auto result = RunCli({"edit", folder / "new.glb", "--site", folder.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(OneLine(result.err)) << result.err;
    EXPECT_EQ(result.err.rfind("glidebar edit: cannot open a window: ", 0), 0u) << result.err;
    EXPECT_FALSE(support::FileExists(folder / "new.glb"));
}

TEST(EditCommand, HelpNamesEveryOption) {
    const auto result = RunCli({"edit", "--help"});
    EXPECT_EQ(result.status, 0);
    // Finding each name anywhere in the text is enough; its description and place are left open.
    for (const char* option : {"--site", "--breakpoint", "--size", "--id", "--publish-folder", "--font-library",
                               "--fontawesome"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
