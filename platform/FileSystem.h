// File-system services. Paths are UTF-16 strings in the platform's own form
// ('/' separates folders); they are handed to the OS as UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/String.h"

namespace platform {

// The most bytes read whole from each kind of file. Each lies far above any
// real file of its kind, so only a wrong path meets it, and the file then
// counts as unreadable instead of exhausting memory.
inline constexpr size_t kMaxMapFileBytes = size_t(16) << 20;        // icon-font map: a few hundred KB
inline constexpr size_t kMaxSvgFontBytes = size_t(32) << 20;        // SVG font: a few hundred KB
inline constexpr size_t kMaxFontFileBytes = size_t(256) << 20;      // TrueType/OpenType: large CJK fonts, tens of MB
inline constexpr size_t kMaxElementFileBytes = size_t(64) << 20;    // project stream or its JSON form: a few KB
inline constexpr size_t kMaxSiteStructureBytes = size_t(64) << 20;  // the host's site XML: 100 bytes a page
inline constexpr size_t kMaxStyleSheetBytes = size_t(16) << 20;     // an icon font's style sheet: tens of KB

// The whole content of a regular file (symbolic links followed), or nothing
// when it cannot be opened or read, is something else (a folder, a FIFO, a
// device) or holds more than `maxBytes`.
std::optional<std::string> ReadFileBytes(const CString& path, size_t maxBytes);

// Writes the file whole or not at all: the bytes go to a new temporary file
// in the same folder, which then replaces `path`. Returns false on failure
// and leaves no temporary file behind.
bool WriteFileAtomically(const CString& path, std::string_view bytes);

// Creates one folder. False when it could not be made (it may exist already).
bool CreateFolder(const CString& path);

// Creates the folder and every folder above it ('/' separates them);
// failures, such as a folder that exists already, are ignored. True when
// the folder exists afterwards.
bool CreateFolderPath(const CString& path);

// Copies the regular file `from` to `to`, replacing a file already there
// (written whole or not at all), whatever its size. False on failure.
bool CopyFileReplacing(const CString& from, const CString& to);

bool IsDirectory(const CString& path);
bool IsRegularFile(const CString& path);

struct FoundFile {
    CString path;  // folder + '/' + name
    bool isDirectory = false;
};

// The entries of `folder` whose names end with `suffix` (for example ".ttf"),
// compared without regard to ASCII case, sorted by name. Empty when the
// folder cannot be read.
std::vector<FoundFile> FindFiles(const CString& folder, CStringView suffix);

// The full path of the loaded file (the program or a shared library) that
// holds `address`, as the dynamic loader knows it; empty when it knows none.
CString LoadedFilePath(const void* address);

}  // namespace platform
