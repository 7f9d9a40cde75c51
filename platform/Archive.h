// The archive: a byte stream that objects store themselves into or load
// themselves from, in the class library's encodings (little-endian int32,
// element counts, length-prefixed strings).
//
// An archive works over a memory buffer or over a file. A file archive that
// loads reads the whole file when it is opened; one that stores collects the
// bytes and writes the file whole, or not at all, on Close(); an archive
// destroyed without Close() (after an error, say) writes nothing.
//
// A string's length is checked against the bytes that remain before its
// text is allocated, so a corrupt or hostile stream raises endOfFile instead
// of exhausting memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/String.h"

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        endOfFile,      // the stream ended before the data it announced
        readFailed,     // the file could not be opened or read
        writeFailed,    // the file could not be written
        wrongMode,      // storing into a loading archive or the reverse
    };
    explicit CArchiveException(Cause cause);
    Cause m_cause;
};

class CArchive {
public:
    enum Mode { store, load };

    // Storing into memory.
    CArchive();
    // Loading from these bytes (copied).
    explicit CArchive(std::string_view bytes);
    // Over a file. Loading reads it at once (CArchiveException readFailed
    // when it cannot, is no regular file or is larger than
    // platform::kMaxElementFileBytes); storing writes it on Close().
    CArchive(const CString& path, Mode mode);

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }

    // Storing over a file: writes the collected bytes (writeFailed on
    // failure). Nothing otherwise. Safe to call twice.
    void Close();

    // Everything stored so far, or the whole loaded stream.
    const std::string& Bytes() const { return m_bytes; }
    // Bytes not yet read (loading).
    size_t Remaining() const { return m_bytes.size() - m_position; }

    void Write(const void* data, size_t size);
    // Reads exactly `size` bytes or throws endOfFile.
    void Read(void* data, size_t size);

    CArchive& operator<<(int32_t value);
    CArchive& operator<<(uint32_t value);
    CArchive& operator<<(const CString& text);  // always the wide form
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(uint32_t& value);
    // Wide or single-byte (Windows-1252) form; `text` keeps its value when
    // the stream ends first.
    CArchive& operator>>(CString& text);

    void WriteCount(uint64_t count);
    // The count as stored; the caller reads its elements one at a time, so
    // a count larger than the stream ends in endOfFile, not in an allocation.
    uint64_t ReadCount();

private:
    void RequireMode(Mode mode) const;
    // endOfFile unless `count` elements of `elementSize` bytes can follow.
    void RequireAvailable(uint64_t count, size_t elementSize) const;

    Mode m_mode;
    std::string m_bytes;
    size_t m_position = 0;
    CString m_path;  // file archives only
    bool m_file = false;
    bool m_closed = false;
};
