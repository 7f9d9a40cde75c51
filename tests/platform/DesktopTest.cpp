#include "platform/Desktop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/headless/Headless.h"
#include "platform/ui/Backend.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

// An xdg-open of the test's own first on PATH: it writes the number of its
// arguments and each argument, every one ended by a null byte, into a FIFO
// that the test reads, so the test waits exactly until the opener ran.
class FakeOpener : public testing::Test {
protected:
    void SetUp() override {
        support::MakeFifo(folder / "arguments");
        support::WriteFile(folder / "xdg-open",
                               "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > '" + (folder / "arguments") + "'\n");
        ASSERT_EQ(chmod((folder / "xdg-open").c_str(), 0755), 0);
        if (const char* path = std::getenv("PATH")) savedPath = path;
        setenv("PATH", folder.path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // What the opener received; blocks until it has run.
    std::string Arguments() const { return support::ReadFile(folder / "arguments"); }

    support::TempFolder folder;
    std::string savedPath;
};

TEST_F(FakeOpener, ThePathReachesTheOpenerAsOneArgumentAndNoChildIsLeft) {
    const struct {
        CStringView path;
        std::string argument;
    } cases[] = {
        {u"/home/a user/it's \"the\" help; rm -rf ~ $(x) `y`.pdf", "/home/a user/it's \"the\" help; rm -rf ~ $(x) `y`.pdf"},
        {u"/srv/\u00fcber \u20ac.pdf", "/srv/\xc3\xbc" "ber \xe2\x82\xac.pdf"},
        // The opener takes a leading '-' for an option.
        {u"--help", "./--help"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::OpenWithDefaultApplication(c.path)) << c.argument;
        EXPECT_EQ(Arguments(), std::string("1\0", 2) + c.argument + std::string(1, '\0'));
        // The opener is not this process's child, so nothing is left to reap.
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST_F(FakeOpener, NothingStartsForAnEmptyPathOrWithoutAnOpener) {
    EXPECT_FALSE(platform::OpenWithDefaultApplication(u""));
    support::TempFolder empty;
    setenv("PATH", empty.path().c_str(), 1);
    EXPECT_FALSE(platform::OpenWithDefaultApplication(u"/srv/help.pdf"));
}

TEST_F(FakeOpener, ABackEndWithoutItsOwnWayHandsTheDocumentToTheDesktop) {
    ui::UiBackend withoutOpener = headless::Backend();
    withoutOpener.openDocument = nullptr;
    ui::UseBackend(&withoutOpener);
    const bool opened = ui::OpenDocument(u"/srv/help.pdf");
    ui::UseBackend(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Arguments(), std::string("1\0/srv/help.pdf\0", 16));
}

}  // namespace
