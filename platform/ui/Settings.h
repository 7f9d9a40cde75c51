// The current user's settings store, in place of a registry: keys named by
// paths of the form "Software\ROOT\PROFILE\SECTION" ('\' separates the
// names) holding named string values. ROOT and PROFILE are the names the
// host gives its application (SetApplicationNames); until it has named it,
// no key can be formed, so nothing is read or written.
//
// On disk each ROOT\PROFILE pair is one key file, FOLDER/ROOT/PROFILE.conf,
// with a group per section path ("[URL_History]", deeper keys as
// "[SECTION\SUBKEY]") and one line per value. FOLDER is the one set by
// SetSettingsFolder, by default the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
//
// Every change rewrites the file whole or not at all, so a crash mid-write
// leaves the old file. A file that exists but cannot be read or parsed reads
// as empty and is never written over: creating keys and setting values in
// it fail until it reads again, so nothing it held is lost.
//
// Names are compared as written (the registry ignores case). Value names
// that a key file cannot hold as they are (empty, with '=', '[', ']' or
// control characters, with a space at either end, starting with '#') and
// section names with '[', ']' or control characters are refused; a text
// ends at its first null character.
#pragma once

#include <cstdint>

#include "platform/String.h"
#include "platform/ui/Window.h"

namespace ui {
struct SettingsKey;
}

// An open key of the store.
using HKEY = ui::SettingsKey*;
using LSTATUS = int32_t;
using ULONG = uint32_t;

// The root the store's keys lie below.
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t(0x80000001));

// Results, with the platform's numbers.
constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;  // no such key or value
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_MORE_DATA = 234;  // the value does not fit the buffer
constexpr LSTATUS ERROR_BADDB = 1009;     // the file, or the value read, is damaged
constexpr LSTATUS ERROR_BADKEY = 1010;    // a path or name the store cannot hold
constexpr LSTATUS ERROR_CANTREAD = 1012;
constexpr LSTATUS ERROR_CANTWRITE = 1013;

// What creating a key found.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

namespace ui {

// The host's names for its application; the command-line host sets its own.
struct ApplicationNames {
    CString registryRoot;
    CString profileName;
};
void SetApplicationNames(CStringView registryRoot, CStringView profileName);
const ApplicationNames& GetApplicationNames();
// "Software\ROOT\PROFILE\SECTION" with the application's names.
CString ApplicationKeyPath(CStringView section);

// The folder of the store's files; empty goes back to the user's
// configuration folder. Tests point it at a temporary folder.
void SetSettingsFolder(CStringView folder);
CString GetSettingsFolder();

// `path` is below `parent` (HKEY_CURRENT_USER or an open key). Creating a
// key that is not there writes the file with the key's empty group;
// `disposition` (may be null) tells which happened. On success *key is
// open until RegCloseKey.
LSTATUS RegCreateKey(HKEY parent, CStringView path, HKEY* key, DWORD* disposition = nullptr);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is not there.
LSTATUS RegOpenKey(HKEY parent, CStringView path, HKEY* key);
LSTATUS RegCloseKey(HKEY key);
// The value as it is now in the file (another writer's change included).
LSTATUS RegQueryString(HKEY key, CStringView name, CString& value);
LSTATUS RegSetString(HKEY key, CStringView name, CStringView value);

// The application's profile settings: the value `entry` of the key
// ApplicationKeyPath(section). Reading gives `defaultValue` when the value
// is not there or cannot be read; writing creates the key.
CString GetProfileString(CStringView section, CStringView entry, CStringView defaultValue = {});
bool WriteProfileString(CStringView section, CStringView entry, CStringView value);

}  // namespace ui
