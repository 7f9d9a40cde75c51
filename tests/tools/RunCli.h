// Runs the command-line host in a test and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace testing_cli {

struct Result {
    int status = -1;      // exit status, or -1 when it did not exit normally
    std::string out;      // standard output, exactly
    std::string err;      // standard error, exactly
};

// Runs GLIDEBAR_CLI with these arguments (no shell involved).
Result RunCli(const std::vector<std::string>& args);

// A fresh temporary folder, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// A FIFO that no writer ever opens: reading it would wait for ever.
void MakeFifo(const std::string& path);

}  // namespace testing_cli
