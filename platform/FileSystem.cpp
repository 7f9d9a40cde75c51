#include "platform/FileSystem.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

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

// Reads one chunk into `buffer`: its size, 0 at the end, -1 on failure.
ssize_t ReadChunk(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Opens a regular file for reading, symbolic links followed; -1 for
// anything else. O_NONBLOCK keeps the open of a FIFO from waiting for a
// writer; the file's type is then taken from the open file itself, so it
// cannot change between the check and the reads, which block as usual.
int OpenRegularFile(const CString& path, off_t* size = nullptr) {
    const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    if (size != nullptr) *size = st.st_size;
    return fd;
}

// Writes `path` whole or not at all: `fill` writes the content into a
// temporary file of the same folder, which then replaces `path`. The
// temporary name is short, so that every name the folder can hold can also
// be written.
template <class Fill>
bool ReplaceFile(const CString& path, Fill fill) {
    const std::string target = ToUtf8(path);
    std::string temp = target.substr(0, target.rfind('/') + 1) + ".gb-XXXXXX";
    const int fd = ::mkstemp(temp.data());  // a new file, made with O_EXCL
    if (fd < 0) return false;
    const bool ok = fill(fd) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool StatIs(const CString& path, mode_t type) {
    struct stat st {};
    return ::stat(ToUtf8(path).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const CString& path, size_t maxBytes) {
    off_t size = 0;
    const Descriptor file(OpenRegularFile(path, &size));
    if (file.get() < 0 || uint64_t(size) > maxBytes) return std::nullopt;
    std::string bytes;
    bytes.reserve(size_t(size));
    char buffer[65536];
    // The file may grow while it is read: the limit holds for what is read.
    for (ssize_t n; (n = ReadChunk(file.get(), buffer, sizeof buffer)) != 0;) {
        if (n < 0 || size_t(n) > maxBytes - bytes.size()) return std::nullopt;
        bytes.append(buffer, size_t(n));
    }
    return bytes;
}

bool WriteFileAtomically(const CString& path, std::string_view bytes) {
    return ReplaceFile(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool CreateFolder(const CString& path) { return ::mkdir(ToUtf8(path).c_str(), 0755) == 0; }

bool CreateFolderPath(const CString& path) {
    for (size_t slash = path.find(u'/', 1); slash != CString::npos; slash = path.find(u'/', slash + 1))
        CreateFolder(path.substr(0, slash));
    CreateFolder(path);
    return IsDirectory(path);
}

bool CopyFileReplacing(const CString& from, const CString& to) {
    const Descriptor source(OpenRegularFile(from));
    if (source.get() < 0) return false;
    return ReplaceFile(to, [&source](int fd) {
        char buffer[65536];
        for (ssize_t n; (n = ReadChunk(source.get(), buffer, sizeof buffer)) != 0;)
            if (n < 0 || !WriteAll(fd, std::string_view(buffer, size_t(n)))) return false;
        return true;
    });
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

CString LoadedFilePath(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return FromUtf8(info.dli_fname);
}

}  // namespace platform
