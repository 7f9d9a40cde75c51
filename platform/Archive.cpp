#include "platform/Archive.h"

#include <bit>

#include "platform/FileSystem.h"

namespace {

constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

}  // namespace

CArchiveException::CArchiveException(Cause cause)
    : std::runtime_error(cause == endOfFile     ? "unexpected end of archive"
                         : cause == readFailed  ? "archive cannot be read"
                         : cause == writeFailed ? "archive cannot be written"
                                                : "archive used in the wrong mode"),
      m_cause(cause) {}

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::string_view bytes) : m_mode(load), m_bytes(bytes), m_end(bytes.size()) {}

CArchive::CArchive(const CString& path, Mode mode) : m_mode(mode), m_path(path), m_file(true) {
    if (mode == load) {
        auto bytes = platform::ReadFileBytes(path, platform::kMaxElementFileBytes);
        if (!bytes) throw CArchiveException(CArchiveException::readFailed);
        m_bytes = std::move(*bytes);
        m_end = m_bytes.size();
    }
}

void CArchive::Close() {
    if (m_closed) return;
    m_closed = true;
    if (m_mode == store && m_file && !platform::WriteFileAtomically(m_path, Bytes()))
        throw CArchiveException(CArchiveException::writeFailed);
}

void CArchive::Fail(CArchiveException::Cause cause) { throw CArchiveException(cause); }

void CArchive::Append(const void* data, size_t size) {
    m_bytes.resize(m_end);
    m_bytes.append(static_cast<const char*>(data), size);
    m_end += size;
}

uint64_t CArchive::ReadLongLength(uint16_t word) {
    if (word != 0xFFFF) return word;
    const auto dword = GetLittleEndian<uint32_t>();
    if (dword != 0xFFFFFFFF) return dword;
    return GetLittleEndian<uint64_t>();
}

CArchive& CArchive::operator<<(const CString& text) {
    // The marker and the length (at most 3 + 15 bytes) in one piece.
    char head[sizeof kWideMarker + 15];
    std::memcpy(head, kWideMarker, sizeof kWideMarker);
    char* out = head + sizeof kWideMarker;
    PutLength(text.size(), true, [&](auto piece) {
        Encode(piece, out);
        out += sizeof piece;
    });
    Write(head, size_t(out - head));
    // UTF-16LE: on a little-endian host the code units are the bytes.
    if constexpr (kLittleEndianHost) {
        Write(text.data(), 2 * text.size());
    } else {
        for (const char16_t unit : text) PutLittleEndian(uint16_t(unit));
    }
    return *this;
}

uint64_t CArchive::ReadStringHead(bool& wide) {
    wide = false;
    uint64_t length = GetLittleEndian<uint8_t>();
    if (length == 0xFF) {
        const auto word = GetLittleEndian<uint16_t>();
        if (word == 0xFFFE) {
            // FF FE FF: the marker of wide text, followed by its own length.
            wide = true;
            length = GetLittleEndian<uint8_t>();
            if (length == 0xFF) length = ReadLongLength(GetLittleEndian<uint16_t>());
        } else {
            length = ReadLongLength(word);
        }
    }
    // Twice a length that fits the stream does not overflow.
    if (length > Remaining()) Fail(CArchiveException::endOfFile);
    return length;
}

CArchive& CArchive::operator>>(CString& text) {
    bool wide = false;
    const auto n = size_t(ReadStringHead(wide));
    // The text is taken, and so is known to be there, before anything is
    // allocated for it; nothing but the allocation can fail after this.
    const char* bytes = Take(wide ? 2 * n : n);
    if (!wide) {
        text = platform::FromWindows1252(std::string_view(bytes, n));
        return *this;
    }
    // Straight into `text`, which keeps its storage when that is large
    // enough (a new string of that size is quicker to make than to grow to).
    if (n > text.capacity())
        text = CString(n, u'\0');
    else
        text.resize(n);
    if constexpr (kLittleEndianHost) {
        std::memcpy(text.data(), bytes, 2 * n);
    } else {
        for (size_t i = 0; i < n; ++i) text[i] = char16_t(Decode<uint16_t>(bytes + 2 * i));
    }
    return *this;
}

void CArchive::WriteCount(uint64_t count) {
    PutLength(count, false, [&](auto piece) { PutLittleEndian(piece); });
}

uint64_t CArchive::ReadCount() { return ReadLongLength(GetLittleEndian<uint16_t>()); }
