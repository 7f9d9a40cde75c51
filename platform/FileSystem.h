// File-system services. Paths are UTF-16 strings in the platform's own form
// ('/' separates folders); they are handed to the OS as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/String.h"

namespace platform {

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const CString& path);

// Writes the file whole or not at all: the bytes go to a temporary file in
// the same folder, which then replaces `path`. Returns false on failure and
// leaves no temporary file behind.
bool WriteFileAtomically(const CString& path, std::string_view bytes);

// Creates one folder. False when it could not be made (it may exist already).
bool CreateFolder(const CString& path);

// Creates the folder and every folder above it ('/' separates them);
// failures, such as a folder that exists already, are ignored. True when
// the folder exists afterwards.
bool CreateFolderPath(const CString& path);

// Copies `from` to `to`, replacing a file already there (written whole or
// not at all). False on failure.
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

}  // namespace platform
