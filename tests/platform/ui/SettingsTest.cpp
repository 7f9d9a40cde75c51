/*
 * Exercises the profile functions and the registry-style key functions against a real key file in
 * a sandbox folder. Both sets of calls work on the same file, so a test can write through one,
 * read through the other and compare the raw text on disk. The sandbox is set up before the first
 * settings call, because the path of the file follows from the application names in force, and
 * keys are opened after it so that they close before it goes. Several later tests make a write
 * fail or plant damage, then compare the bytes on disk with those from before.
 */
#include "platform/ui/Settings.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/Files.h"
#include "tests/support/SettingsSandbox.h"

using support::ReadFile;

namespace {

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// The names in a folder other than "." and "..", sorted.
std::vector<std::string> Entries(const std::string& folder) {
    // A folder that cannot be opened gives an empty list, just as an empty folder does, so an
    // empty result does not prove that the folder exists.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir returns names in no fixed order; without sorting, comparing against a literal list
    // would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

// Owns a key it opened.
struct OpenKey {
    // Null until an open or create call fills it through its address; a null key is not closed. A
    // copy would close the same handle a second time, so pass the struct by reference.
    HKEY key = nullptr;
    ~OpenKey() {
        if (key != nullptr) RegCloseKey(key);
    }
};

using ui::GetProfileString;
using ui::RegCloseKey;
using ui::RegCreateKey;
using ui::RegOpenKey;
using ui::RegQueryString;
using ui::RegSetString;
using ui::WriteProfileString;

TEST(Settings, ValuesComeBackExactlyFromTheApplicationsFile) {
    SettingsSandbox store(u"Glidebar", u"glidebar");
    // Each value holds something the file format uses itself or could lose: outer spaces, line
    // ends, tabs, backslashes, separators, a comment sign, a group header, or characters outside
    // ASCII, one of them a surrogate pair in UTF-16.
    const CString values[] = {
        u"Blog", u"  leading and trailing  ", u"two\nlines\r\n", u"tab\tand \\ backslash", u"a|b|c", u"key=value; #x",
        u"[group]", u"\u00fc\u20ac\U0001F600", u"",
    };
    // All the values are written before the first is read back, so a write that spoils an earlier
    // entry shows up too.
    for (size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(WriteProfileString(u"Settings", u"Value" + platform::ToString(int64_t(i)), values[i]));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(GetProfileString(u"Settings", u"Value" + platform::ToString(int64_t(i)), u"absent"), values[i])
            << Utf8(values[i]);
    // Section and name must both match: here first the name is unknown, then the section, and both
    // give the caller's default.
    EXPECT_EQ(GetProfileString(u"Settings", u"Other", u"absent"), u"absent");
    EXPECT_EQ(GetProfileString(u"Elsewhere", u"Value0", u"absent"), u"absent");
    // One file per application under the folder, a group per section.
    EXPECT_EQ(Entries(store.folder.path()), std::vector<std::string>{"Glidebar"});
    EXPECT_EQ(Entries(store.folder / "Glidebar"), std::vector<std::string>{"glidebar.conf"});
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The escaped forms of the later values are left open.
    EXPECT_EQ(ReadFile(store.file).rfind("[Settings]\nValue0=Blog\n", 0), 0u) << ReadFile(store.file);
}

TEST(Settings, TextEndsAtItsFirstNullCharacter) {
    SettingsSandbox store;
    // The length is given explicitly so that the view reaches past the null: 4 characters, the
    // null and 6 more make 11.
    ASSERT_TRUE(WriteProfileString(u"Settings", u"LastExpanded", CStringView(u"Blog\0Hidden", 11)));
    EXPECT_EQ(GetProfileString(u"Settings", u"LastExpanded"), u"Blog");
}

TEST(Settings, CreatingAKeyWritesItsGroupAndTellsWhetherItWasThere) {
    SettingsSandbox store;
    OpenKey missing;
    // Opening does not create: a missing group is reported as such, and the handle stays null.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Software\\Glidebar\\glidebar\\URL_History", &missing.key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.key, nullptr);

    OpenKey created;
    DWORD disposition = 0;
    // The first part of the path is in lower case here and capitalised in the next call, which
    // still finds the same group, so its case does not matter.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"software\\Glidebar\\glidebar\\URL_History", &created.key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The group is on disk as soon as the key is created, before it holds a value.
    EXPECT_EQ(ReadFile(store.file), "[URL_History]\n");

    OpenKey opened;
    // The variable still holds the "created" answer from the first call, so the check below also
    // proves that it is overwritten.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Glidebar\\glidebar\\URL_History", &opened.key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // A key below an open one is a deeper group of the same file.
    OpenKey below;
    // The path is relative to the open key. The group's name joins both parts with a backslash,
    // giving URL_History\Old.
    ASSERT_EQ(RegCreateKey(opened.key, u"Old", &below.key, &disposition), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(below.key, u"URL_History0", u"x|"), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(store.file), "[URL_History]\n\n[URL_History\\Old]\nURL_History0=x|\n");
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

TEST(Settings, ChangesThroughOneKeyOrAnotherWriterAreSeenThroughOthers) {
    SettingsSandbox store;
    const CString path = ui::ApplicationKeyPath(u"Settings");
    EXPECT_EQ(Utf8(path), "Software\\Glidebar\\glidebar\\Settings");
    OpenKey first;
    OpenKey second;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, &first.key), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, path, &second.key), ERROR_SUCCESS);
    CString value;
    // The key exists but the value does not, which gives the same status as a missing key.
    EXPECT_EQ(RegQueryString(second.key, u"LastExpanded", value), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(RegSetString(first.key, u"LastExpanded", u"Blog"), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryString(second.key, u"LastExpanded", value), ERROR_SUCCESS);
    EXPECT_EQ(value, u"Blog");

    // Another process rewrites the file; a person's comment survives the
    // next rewrite.
    store.WriteFile("# kept\n[Settings]\nLastExpanded=News\n");
    // This key was opened before the file was replaced, so a key must not answer from values it
    // read earlier.
    ASSERT_EQ(RegQueryString(first.key, u"LastExpanded", value), ERROR_SUCCESS);
    EXPECT_EQ(value, u"News");
    // The write has to start from the file as it is now: News and the comment survive, although
    // neither came through a key. The writer sets a blank line before the group.
    ASSERT_EQ(RegSetString(second.key, u"Other", u"1"), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(store.file), "# kept\n\n[Settings]\nLastExpanded=News\nOther=1\n");
}

TEST(Settings, PathsAndNamesAKeyFileCannotHoldAreRefused) {
    SettingsSandbox store;
    // Application and profile parts become a folder name and a file name, hence no "..", slash or
    // empty part. The section becomes a group header, hence no brackets or line breaks. A trailing
    // backslash counts as an empty last part.
    const CStringView paths[] = {
        u"Software\\Glidebar\\glidebar",          // no section
        u"Programs\\Glidebar\\glidebar\\Settings",  // not below Software
        u"Software\\..\\glidebar\\Settings",
        u"Software\\Glidebar\\a/b\\Settings",
        u"Software\\\\glidebar\\Settings",
        u"Software\\Glidebar\\glidebar\\Settings\\",
        u"Software\\Glidebar\\glidebar\\[Settings]",
        u"Software\\Glidebar\\glidebar\\Line\nBreak",
    };
    for (const CStringView path : paths) {
        OpenKey key;
        EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, &key.key), ERROR_BADKEY) << Utf8(path);
    }
    OpenKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, ui::ApplicationKeyPath(u"Settings"), &key.key), ERROR_SUCCESS);
    const std::string before = ReadFile(store.file);
    // Names that would read back differently or break the line: outer spaces, the "=" separator,
    // brackets, a leading comment sign and control characters. Reading refuses them with the same
    // status as writing, not with "not found".
    for (const CStringView name : {u"", u" Lead", u"Trail ", u"a=b", u"a[de]", u"a]", u"#Comment", u"Line\nBreak",
                                    u"Tab\tInside"}) {
        EXPECT_EQ(RegSetString(key.key, name, u"x"), ERROR_BADKEY) << Utf8(name);
        CString value;
        EXPECT_EQ(RegQueryString(key.key, name, value), ERROR_BADKEY) << Utf8(name);
    }
    EXPECT_EQ(ReadFile(store.file), before);
}

// The file is replaced through a temporary file with a short name of its
// own, so a profile name as long as the folder allows is written too.
TEST(Settings, AProfileNameAsLongAsAFileNameMayBeIsKept) {
    // 250 letters and the 5 of the ending make 255 bytes; one more letter below makes 256, which
    // the folder cannot hold.
    const CString longest(255 - 5, u'p');  // with ".conf", NAME_MAX bytes
    SettingsSandbox store(u"Glidebar", longest);
    ASSERT_TRUE(WriteProfileString(u"Settings", u"LastExpanded", u"Blog"));
    EXPECT_EQ(GetProfileString(u"Settings", u"LastExpanded"), u"Blog");
    EXPECT_EQ(ReadFile(store.file), "[Settings]\nLastExpanded=Blog\n");
    ui::SetApplicationNames(u"Glidebar", longest + u"p");
    EXPECT_FALSE(WriteProfileString(u"Settings", u"LastExpanded", u"Blog"));
    // The refused name leaves neither a file of its own nor a temporary one.
    EXPECT_EQ(Entries(store.folder / "Glidebar"), std::vector<std::string>{Utf8(longest) + ".conf"});
}

TEST(Settings, WithoutApplicationNamesNothingIsReadOrWritten) {
    SettingsSandbox store;
    ui::SetApplicationNames(u"", u"");
    EXPECT_FALSE(WriteProfileString(u"Settings", u"LastExpanded", u"Blog"));
    EXPECT_EQ(GetProfileString(u"Settings", u"LastExpanded", u"none"), u"none");
    // The refused write does not even create the application's folder.
    EXPECT_TRUE(Entries(store.folder.path()).empty());
}

// A crash between writing the new file and putting it in place leaves a
// temporary file beside the old one, which readers never look at.
TEST(Settings, AnInterruptedWriteLeavesTheOldFileInForce) {
    SettingsSandbox store;
    ASSERT_TRUE(WriteProfileString(u"Settings", u"LastExpanded", u"Blog"));
    support::WriteFile(store.folder / "Glidebar/.gb-Zx81Qa", "[Settings]\nLastExp");
    EXPECT_EQ(GetProfileString(u"Settings", u"LastExpanded"), u"Blog");
    // The leftover does not hinder a later write, whose result is built from the real file and not
    // from the cut-off text.
    ASSERT_TRUE(WriteProfileString(u"Settings", u"Other", u"1"));
    EXPECT_EQ(ReadFile(store.file), "[Settings]\nLastExpanded=Blog\nOther=1\n");
}

// Writing stops with the file half written: the write fails, the file on
// disk is the old one, and no half-written file is left.
TEST(Settings, AFailedWriteLeavesTheOldFileWholeAndReadsIt) {
    SettingsSandbox store;
    ASSERT_TRUE(WriteProfileString(u"Settings", u"LastExpanded", u"Blog"));
    const std::string before = ReadFile(store.file);

    OpenKey key;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, ui::ApplicationKeyPath(u"Settings"), &key.key), ERROR_SUCCESS);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // The old file has 29 bytes, so the limit is 37, while the new content needs 29 - 4 + 42 = 67.
    // Only the soft limit is lowered; keeping the hard one lets the process raise it again.
    const rlimit small{before.size() + 8, limit.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The status is kept and checked later: a failing ASSERT returns at once and would leave the
    // small limit and the ignored signal in force for the tests that follow.
    const LSTATUS status = RegSetString(key.key, u"LastExpanded", u"a much longer label than the file can hold");
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(status, ERROR_CANTWRITE);
    EXPECT_EQ(ReadFile(store.file), before);
    EXPECT_EQ(Entries(store.folder / "Glidebar"), std::vector<std::string>{"glidebar.conf"});
    CString value;
    // The key was open during the failed write and must not remember the value that never reached
    // the disk.
    ASSERT_EQ(RegQueryString(key.key, u"LastExpanded", value), ERROR_SUCCESS);
    EXPECT_EQ(value, u"Blog");
}

TEST(Settings, ADamagedFileReadsAsEmptyAndIsNeverWrittenOver) {
    // The first two break the format: an entry before any group, and a header without its closing
    // bracket. The third is well formed but has 1,048,589 bytes, and gets a different status.
    const struct {
        const char* name;
        std::string content;
        LSTATUS status;
    } cases[] = {
        {"not a key file", "LastExpanded=Blog\n", ERROR_BADDB},
        {"a broken line", "[Settings]\nLastExpanded=Blog\n[Half", ERROR_BADDB},
        {"too large to be settings", "[Settings]\n#" + std::string(size_t(1) << 20, 'x') + "\n", ERROR_CANTREAD},
    };
    for (const auto& c : cases) {
        SettingsSandbox store;
        store.WriteFile(c.content);
        EXPECT_EQ(GetProfileString(u"Settings", u"LastExpanded", u"none"), u"none") << c.name;
        EXPECT_FALSE(WriteProfileString(u"Settings", u"LastExpanded", u"News")) << c.name;
        OpenKey key;
        // The profile functions answer only with the default or false; the key function tells the
        // reason.
        EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, ui::ApplicationKeyPath(u"Other"), &key.key), c.status) << c.name;
        EXPECT_EQ(ReadFile(store.file), c.content) << c.name;
    }
    // Something that is not a file at all.
    SettingsSandbox store;
    // A folder takes the place of the settings file, so there is nothing to read and nothing that
    // may be replaced.
    ASSERT_TRUE(platform::CreateFolderPath(platform::FromUtf8(store.file)));
    EXPECT_EQ(GetProfileString(u"Settings", u"LastExpanded", u"none"), u"none");
    EXPECT_FALSE(WriteProfileString(u"Settings", u"LastExpanded", u"News"));
    EXPECT_TRUE(platform::IsDirectory(platform::FromUtf8(store.file)));
}

TEST(Settings, AValueThatIsNotTextIsDamageWhileTheRestStaysUsable) {
    SettingsSandbox store;
    store.WriteFile("[Settings]\nBroken=\xff\xfe\nLastExpanded=Blog\n");
    OpenKey key;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, ui::ApplicationKeyPath(u"Settings"), &key.key), ERROR_SUCCESS);
    CString value;
    // The two bytes are not valid UTF-8. Only reading this value fails; opening the key and
    // writing its neighbour still work.
    EXPECT_EQ(RegQueryString(key.key, u"Broken", value), ERROR_BADDB);
    ASSERT_EQ(RegSetString(key.key, u"LastExpanded", u"News"), ERROR_SUCCESS);
    // The damaged bytes are kept as they were.
    EXPECT_EQ(ReadFile(store.file), "[Settings]\nBroken=\xff\xfe\nLastExpanded=News\n");
}

}  // namespace
