#include "platform/ui/Settings.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace {

using namespace std::string_view_literals;

// A settings file holds a few short histories; far more means a wrong file.
constexpr size_t kMaxSettingsFileBytes = size_t(1) << 20;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFree>;

// Who the file on disk is: a read stays good while this stays the same
// (a rewrite renames a new file into place, so it changes the inode too).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The stamp, or nothing when the file's state cannot be learnt (other
// than its absence).
std::optional<FileStamp> Stamp(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileStamp{};
        return std::nullopt;
    }
    return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// A folder or file name made of one path name: ROOT or PROFILE.
bool IsFileName(CStringView name) {
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\0"sv) == CStringView::npos;
}

bool IsGroupName(CStringView name) {
    if (name.empty()) return false;
    for (const char16_t c : name)
        if (c == u'[' || c == u']' || IsControl(c)) return false;
    return true;
}

// Stricter than the key file's own check, which lets through names that
// come back as something else (a line break, a leading '#' or TAB).
bool IsValueName(CStringView name) {
    if (name.empty() || name.front() == u' ' || name.back() == u' ' || name.front() == u'#') return false;
    for (const char16_t c : name)
        if (c == u'=' || c == u'[' || c == u']' || IsControl(c)) return false;
    return true;
}

std::vector<CStringView> SplitPath(CStringView path) {
    std::vector<CStringView> names;
    for (size_t start = 0;;) {
        const size_t end = path.find(u'\\', start);
        names.push_back(path.substr(start, end == CStringView::npos ? CStringView::npos : end - start));
        if (end == CStringView::npos) return names;
        start = end + 1;
    }
}

struct Store {
    ui::ApplicationNames names;
    CString folder;  // empty: the user's configuration folder
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

namespace ui {

struct SettingsKey {
    CString path;       // below the current user
    std::string file;   // the key file, UTF-8
    std::string group;  // the section path, UTF-8
    // The file as last read or written, good while `stamp` holds.
    KeyFilePtr loaded;
    FileStamp stamp;
};

namespace {

// The key for a path below the current user, or nothing when the store
// cannot hold it: "Software", ROOT and PROFILE name the file, the rest
// (at least one name) the group.
std::unique_ptr<SettingsKey> Resolve(CString path) {
    const std::vector<CStringView> names = SplitPath(path);
    if (names.size() < 4 || !platform::EqualsNoCase(names[0], u"Software") || !IsFileName(names[1]) ||
        !IsFileName(names[2]))
        return nullptr;
    const size_t sectionStart = names[3].data() - path.data();
    const CStringView section = CStringView(path).substr(sectionStart);
    for (size_t i = 3; i < names.size(); ++i)
        if (names[i].empty()) return nullptr;
    if (!IsGroupName(section)) return nullptr;
    auto key = std::make_unique<SettingsKey>();
    key->file = platform::ToUtf8(platform::WithTrailingSlash(GetSettingsFolder())) + platform::ToUtf8(names[1]) +
                "/" + platform::ToUtf8(names[2]) + ".conf";
    key->group = platform::ToUtf8(section);
    key->path = std::move(path);
    return key;
}

// Brings key.loaded up to the file on disk; a missing file is an empty one.
LSTATUS Load(SettingsKey& key) {
    const std::optional<FileStamp> stamp = Stamp(key.file);
    if (!stamp) {
        key.loaded.reset();
        return ERROR_CANTREAD;
    }
    if (key.loaded && *stamp == key.stamp) return ERROR_SUCCESS;
    key.loaded.reset();
    KeyFilePtr file(g_key_file_new());
    if (stamp->exists) {
        const std::optional<std::string> bytes =
            platform::ReadFileBytes(platform::FromUtf8(key.file), kMaxSettingsFileBytes);
        if (!bytes) return ERROR_CANTREAD;
        // Comments kept, so that a rewrite keeps what a person wrote there.
        if (!g_key_file_load_from_data(file.get(), bytes->data(), bytes->size(), G_KEY_FILE_KEEP_COMMENTS,
                                       nullptr))
            return ERROR_BADDB;
    }
    key.loaded = std::move(file);
    key.stamp = *stamp;
    return ERROR_SUCCESS;
}

// Writes key.loaded whole; on failure forgets it, so that the next read
// comes from the file again instead of from a change that never got there.
LSTATUS Save(SettingsKey& key) {
    gsize size = 0;
    const GText bytes(g_key_file_to_data(key.loaded.get(), &size, nullptr));
    const CString file = platform::FromUtf8(key.file);
    platform::CreateFolderPath(file.substr(0, file.rfind(u'/')));
    if (!platform::WriteFileAtomically(file, std::string_view(bytes.get(), size))) {
        key.loaded.reset();
        return ERROR_CANTWRITE;
    }
    if (const std::optional<FileStamp> stamp = Stamp(key.file)) key.stamp = *stamp;
    else key.loaded.reset();
    return ERROR_SUCCESS;
}

SettingsKey* Find(HKEY key) { return key != nullptr && key != HKEY_CURRENT_USER ? key : nullptr; }

LSTATUS Open(HKEY parent, CStringView path, HKEY* result, bool create, DWORD* disposition) {
    *result = nullptr;
    if (parent != HKEY_CURRENT_USER && Find(parent) == nullptr) return ERROR_INVALID_HANDLE;
    CString full = parent == HKEY_CURRENT_USER ? CString(path) : parent->path + u'\\' + CString(path);
    std::unique_ptr<SettingsKey> key = Resolve(std::move(full));
    if (!key) return ERROR_BADKEY;
    if (const LSTATUS status = Load(*key); status != ERROR_SUCCESS) return status;
    const bool exists = g_key_file_has_group(key->loaded.get(), key->group.c_str());
    if (!exists) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        // Key files have no call that adds an empty group, but removing
        // the only value leaves its group, written as the header line.
        g_key_file_set_string(key->loaded.get(), key->group.c_str(), "k", "");
        g_key_file_remove_key(key->loaded.get(), key->group.c_str(), "k", nullptr);
        if (const LSTATUS status = Save(*key); status != ERROR_SUCCESS) return status;
    }
    if (disposition != nullptr) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = key.release();
    return ERROR_SUCCESS;
}

}  // namespace

void SetApplicationNames(CStringView registryRoot, CStringView profileName) {
    TheStore().names = ApplicationNames{CString(registryRoot), CString(profileName)};
}

const ApplicationNames& GetApplicationNames() { return TheStore().names; }

CString ApplicationKeyPath(CStringView section) {
    const ApplicationNames& names = GetApplicationNames();
    return u"Software\\" + names.registryRoot + u'\\' + names.profileName + u'\\' + CString(section);
}

void SetSettingsFolder(CStringView folder) { TheStore().folder = folder; }

CString GetSettingsFolder() {
    return TheStore().folder.empty() ? platform::FromUtf8(g_get_user_config_dir()) : TheStore().folder;
}

LSTATUS RegCreateKey(HKEY parent, CStringView path, HKEY* key, DWORD* disposition) {
    return Open(parent, path, key, true, disposition);
}

LSTATUS RegOpenKey(HKEY parent, CStringView path, HKEY* key) { return Open(parent, path, key, false, nullptr); }

LSTATUS RegCloseKey(HKEY key) {
    if (Find(key) == nullptr) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryString(HKEY key, CStringView name, CString& value) {
    SettingsKey* const open = Find(key);
    if (open == nullptr) return ERROR_INVALID_HANDLE;
    if (!IsValueName(name)) return ERROR_BADKEY;
    if (const LSTATUS status = Load(*open); status != ERROR_SUCCESS) return status;
    GError* error = nullptr;
    const GText text(
        g_key_file_get_string(open->loaded.get(), open->group.c_str(), platform::ToUtf8(name).c_str(), &error));
    if (!text) {
        // A value that is there but not UTF-8 text is damage, not absence.
        const bool missing = error->domain == G_KEY_FILE_ERROR && (error->code == G_KEY_FILE_ERROR_KEY_NOT_FOUND ||
                                                                   error->code == G_KEY_FILE_ERROR_GROUP_NOT_FOUND);
        g_error_free(error);
        return missing ? ERROR_FILE_NOT_FOUND : ERROR_BADDB;
    }
    value = platform::FromUtf8(text.get());
    return ERROR_SUCCESS;
}

LSTATUS RegSetString(HKEY key, CStringView name, CStringView value) {
    SettingsKey* const open = Find(key);
    if (open == nullptr) return ERROR_INVALID_HANDLE;
    if (!IsValueName(name)) return ERROR_BADKEY;
    if (const LSTATUS status = Load(*open); status != ERROR_SUCCESS) return status;
    const std::string text = platform::ToUtf8(value.substr(0, value.find(u'\0')));
    g_key_file_set_string(open->loaded.get(), open->group.c_str(), platform::ToUtf8(name).c_str(), text.c_str());
    return Save(*open);
}

CString GetProfileString(CStringView section, CStringView entry, CStringView defaultValue) {
    HKEY key = nullptr;
    CString value;
    if (RegOpenKey(HKEY_CURRENT_USER, ApplicationKeyPath(section), &key) != ERROR_SUCCESS) return CString(defaultValue);
    const LSTATUS status = RegQueryString(key, entry, value);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? value : CString(defaultValue);
}

bool WriteProfileString(CStringView section, CStringView entry, CStringView value) {
    HKEY key = nullptr;
    if (RegCreateKey(HKEY_CURRENT_USER, ApplicationKeyPath(section), &key) != ERROR_SUCCESS) return false;
    const bool written = RegSetString(key, entry, value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

}  // namespace ui
