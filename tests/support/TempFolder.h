// A fresh temporary folder for a test, removed with everything in it when the
// object goes; made in `parent`, the system's temporary folder by default.
#pragma once

#include <filesystem>
#include <string>

namespace support {

class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace support
