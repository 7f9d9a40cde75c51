// Whole files read and written plainly, for setting up and checking what the
// code under test reads and writes.
#pragma once

#include <string>

namespace support {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// A FIFO that no writer ever opens: reading it would wait for ever.
void MakeFifo(const std::string& path);

}  // namespace support
