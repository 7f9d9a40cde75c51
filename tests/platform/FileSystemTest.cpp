#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

using support::ReadFile;
using support::TempFolder;
using support::WriteFile;

CString Text(const std::string& utf8) { return platform::FromUtf8(utf8); }

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Only regular files are read, symbolic links followed, and none beyond the
// limit: a FIFO without a writer, a device or an endless file counts as
// unreadable at once.
TEST(FileSystem, ReadsOnlyRegularFilesUpToTheLimit) {
    const TempFolder folder;
    WriteFile(folder / "file", "12345");
    std::filesystem::create_symlink(folder / "file", folder / "link");
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    support::MakeFifo(folder / "fifo");
    const struct {
        std::string path;
        size_t limit;
        bool read;
    } cases[] = {
        {folder / "file", 5, true},   {folder / "link", 5, true},     {folder / "file", 4, false},
        {folder / "zero", 1 << 20, false}, {folder / "fifo", 1 << 20, false}, {"/dev/null", 1 << 20, false},
        {folder.path(), 1 << 20, false},  {folder / "missing", 1 << 20, false},
    };
    for (const auto& c : cases) {
        const auto bytes = platform::ReadFileBytes(Text(c.path), c.limit);
        ASSERT_EQ(bytes.has_value(), c.read) << c.path << " " << c.limit;
        if (c.read) {
            EXPECT_EQ(*bytes, "12345");
        }
    }
}

// The temporary file must not be longer than the target's own name, or the
// longest names the folder can hold could never be written or copied.
TEST(FileSystem, WritesAndCopiesEveryNameTheFolderCanHold) {
    const TempFolder folder;
    WriteFile(folder / "source", "bytes");
    for (const size_t length : {1, 248, 249, 255}) {
        const std::string name(length, 'n');
        EXPECT_TRUE(platform::WriteFileAtomically(Text(folder / name), "new")) << length;
        EXPECT_EQ(ReadFile(folder / name), "new");
        EXPECT_TRUE(platform::CopyFileReplacing(Text(folder / "source"), Text(folder / name))) << length;
        EXPECT_EQ(ReadFile(folder / name), "bytes");
        EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"source", name}));
        std::filesystem::remove(folder / name);
    }
    // A name too long for the folder fails, and so does a target that is a
    // folder; neither leaves a temporary file.
    std::filesystem::create_directory(folder / "sub");
    EXPECT_FALSE(platform::WriteFileAtomically(Text(folder / std::string(256, 'n')), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically(Text(folder / "sub"), "x"));
    EXPECT_FALSE(platform::CopyFileReplacing(Text(folder / "source"), Text(folder / "sub")));
    EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"source", "sub"}));
    EXPECT_TRUE(Names(folder / "sub").empty());
}

TEST(FileSystem, CopiesOnlyRegularFiles) {
    const TempFolder folder;
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    support::MakeFifo(folder / "fifo");
    for (const std::string source : {"zero", "fifo", "missing"}) {
        EXPECT_FALSE(platform::CopyFileReplacing(Text(folder / source), Text(folder / "copy"))) << source;
        EXPECT_FALSE(support::FileExists(folder / "copy")) << source;
    }
    // A file larger than any one read is copied whole.
    const std::string large(300000, 'x');
    WriteFile(folder / "large", large + "end");
    EXPECT_TRUE(platform::CopyFileReplacing(Text(folder / "large"), Text(folder / "copy")));
    EXPECT_EQ(ReadFile(folder / "copy"), large + "end");
}

}  // namespace
