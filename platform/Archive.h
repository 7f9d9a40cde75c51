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
//
// The fixed-width reads and writes are inline: a record is a few dozen of
// them, and a call into the library for each would cost more than the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
    const std::string& Bytes() const {
        m_bytes.resize(m_end);  // without the room Reserve set aside
        return m_bytes;
    }
    // Bytes not yet read (loading).
    size_t Remaining() const { return m_bytes.size() - m_position; }

    void Write(const void* data, size_t size) {
        RequireMode(store);
        if (size > m_bytes.size() - m_end) [[unlikely]]
            return Append(data, size);
        std::memcpy(m_bytes.data() + m_end, data, size);
        m_end += size;
    }
    // Reads exactly `size` bytes or throws endOfFile.
    void Read(void* data, size_t size) {
        std::memcpy(data, Take(size), size);
    }

    CArchive& operator<<(int32_t value) { return *this << uint32_t(value); }
    CArchive& operator<<(uint32_t value) {
        PutLittleEndian(value);
        return *this;
    }
    CArchive& operator<<(const CString& text);  // always the wide form
    CArchive& operator>>(int32_t& value) {
        value = int32_t(GetLittleEndian<uint32_t>());
        return *this;
    }
    CArchive& operator>>(uint32_t& value) {
        value = GetLittleEndian<uint32_t>();
        return *this;
    }
    // Wide or single-byte (Windows-1252) form; `text` keeps its value when
    // the stream ends first.
    CArchive& operator>>(CString& text);

    // Room for `size` more bytes, for a store that knows its size ahead:
    // the bytes are then copied in place, neither grown nor moved.
    void Reserve(size_t size) {
        RequireMode(store);
        m_bytes.resize(m_end + size);
    }
    // The bytes that a string and a count take in the stream.
    static size_t StoredSize(const CString& text) {
        return sizeof kWideMarker + LengthSize(text.size(), true) + 2 * text.size();
    }
    static size_t StoredCountSize(uint64_t count) { return LengthSize(count, false); }
    // The fewest bytes a string takes: an empty one in the single-byte form.
    static constexpr size_t kSmallestStringSize = 1;

    void WriteCount(uint64_t count);
    // The count as stored; the caller reads its elements one at a time, so
    // a count larger than the stream ends in endOfFile, not in an allocation.
    uint64_t ReadCount();

private:
    [[noreturn]] static void Fail(CArchiveException::Cause cause);
    // A write beyond the room that Reserve set aside: the bytes grow as a
    // string does.
    void Append(const void* data, size_t size);
    void RequireMode(Mode mode) const {
        if (m_mode != mode || (mode == store && m_closed)) [[unlikely]]
            Fail(CArchiveException::wrongMode);
    }
    // The next `size` bytes of a loading archive, which it then has read
    // (endOfFile when fewer remain).
    const char* Take(size_t size) {
        RequireMode(load);
        if (size > Remaining()) [[unlikely]]
            Fail(CArchiveException::endOfFile);
        const char* bytes = m_bytes.data() + m_position;
        m_position += size;
        return bytes;
    }

    // Little-endian fixed-width integers, independent of the host byte order
    // (the compiler makes each loop one load or store).
    template <class T>
    static void Encode(T value, char* out) {
        for (size_t i = 0; i < sizeof(T); ++i) out[i] = char(uint64_t(value) >> (8 * i));
    }
    template <class T>
    static T Decode(const char* in) {
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t(uint8_t(in[i])) << (8 * i);
        return T(value);
    }
    template <class T>
    void PutLittleEndian(T value) {
        char bytes[sizeof(T)];
        Encode(value, bytes);
        Write(bytes, sizeof bytes);
    }
    template <class T>
    T GetLittleEndian() {
        return Decode<T>(Take(sizeof(T)));
    }
    // The length forms of counts and strings: the narrowest that holds n,
    // each wider one announced by the all-ones value of the narrower. A
    // string's length starts with a byte, and its 2-byte form stops below
    // FFFE, its wide marker. `put` gets each piece in order.
    template <class Put>
    static void PutLength(uint64_t n, bool string, Put put) {
        if (string) {
            if (n < 0xFF) return put(uint8_t(n));
            put(uint8_t(0xFF));
        }
        if (n < (string ? 0xFFFEu : 0xFFFFu)) return put(uint16_t(n));
        put(uint16_t(0xFFFF));
        if (n < 0xFFFFFFFF) return put(uint32_t(n));
        put(uint32_t(0xFFFFFFFF));
        put(n);
    }
    static size_t LengthSize(uint64_t n, bool string) {
        size_t size = 0;
        PutLength(n, string, [&](auto piece) { size += sizeof piece; });
        return size;
    }
    // FF FE FF: a wide string follows.
    static constexpr char kWideMarker[] = {'\xFF', '\xFE', '\xFF'};
    // A length after its first byte or marker: the 2-byte form and wider.
    uint64_t ReadLongLength(uint16_t word);
    // A string's marker and length; endOfFile unless that many bytes remain
    // (each code unit of wide text then needs a second one).
    uint64_t ReadStringHead(bool& wide);

    Mode m_mode;
    // Storing: the bytes written, the first m_end, then the room that Reserve
    // set aside. Loading: the stream, all of it.
    mutable std::string m_bytes;
    size_t m_end = 0;
    size_t m_position = 0;
    CString m_path;  // file archives only
    bool m_file = false;
    bool m_closed = false;
};
