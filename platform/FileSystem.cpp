#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool StatIs(const CString& path, mode_t type) {
    struct stat st {};
    return ::stat(ToUtf8(path).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const CString& path) {
    const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomically(const CString& path, std::string_view bytes) {
    const std::string target = ToUtf8(path);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool CreateFolder(const CString& path) { return ::mkdir(ToUtf8(path).c_str(), 0755) == 0; }

bool CreateFolderPath(const CString& path) {
    for (size_t slash = path.find(u'/', 1); slash != CString::npos; slash = path.find(u'/', slash + 1))
        CreateFolder(path.substr(0, slash));
    CreateFolder(path);
    return IsDirectory(path);
}

bool CopyFileReplacing(const CString& from, const CString& to) {
    if (!IsRegularFile(from)) return false;
    const auto bytes = ReadFileBytes(from);
    return bytes && WriteFileAtomically(to, *bytes);
}

bool IsDirectory(const CString& path) { return StatIs(path, S_IFDIR); }
bool IsRegularFile(const CString& path) { return StatIs(path, S_IFREG); }

std::vector<FoundFile> FindFiles(const CString& folder, CStringView suffix) {
    std::vector<FoundFile> found;
    DIR* dir = ::opendir(ToUtf8(folder).c_str());
    if (dir == nullptr) return found;
    const CString lowerSuffix = ToLower(suffix);
    while (const dirent* entry = ::readdir(dir)) {
        const CString name = FromUtf8(entry->d_name);
        if (name == u"." || name == u".." || name.size() < suffix.size()) continue;
        if (ToLower(CStringView(name).substr(name.size() - suffix.size())) != lowerSuffix) continue;
        FoundFile file;
        file.path = WithTrailingSlash(folder) + name;
        file.isDirectory = IsDirectory(file.path);
        found.push_back(std::move(file));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.path < b.path; });
    return found;
}

}  // namespace platform
