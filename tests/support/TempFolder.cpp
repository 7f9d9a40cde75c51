/*
 * Makes a uniquely named folder and deletes its whole tree with the object.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace support {

TempFolder::TempFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "glidebar-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // Takes the error that remove_all would otherwise throw out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace support
