#include "platform/Archive.h"

#include <cstring>

#include "platform/FileSystem.h"

namespace {

// Little-endian fixed-width integers, independent of the host byte order.
template <class T>
void PutLittleEndian(CArchive& ar, T value) {
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(uint64_t(value) >> (8 * i));
    ar.Write(bytes, sizeof bytes);
}

template <class T>
T GetLittleEndian(CArchive& ar) {
    unsigned char bytes[sizeof(T)];
    ar.Read(bytes, sizeof bytes);
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

// The length of a string after its marker (or first byte): 1, 2, 4 or 8
// bytes, each wider form announced by the all-ones value of the narrower.
uint64_t ReadWideLength(CArchive& ar, uint16_t word) {
    if (word != 0xFFFF) return word;
    const uint32_t dword = GetLittleEndian<uint32_t>(ar);
    if (dword != 0xFFFFFFFF) return dword;
    return GetLittleEndian<uint64_t>(ar);
}

}  // namespace

CArchiveException::CArchiveException(Cause cause)
    : std::runtime_error(cause == endOfFile     ? "unexpected end of archive"
                         : cause == readFailed  ? "archive cannot be read"
                         : cause == writeFailed ? "archive cannot be written"
                                                : "archive used in the wrong mode"),
      m_cause(cause) {}

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::string_view bytes) : m_mode(load), m_bytes(bytes) {}

CArchive::CArchive(const CString& path, Mode mode) : m_mode(mode), m_path(path), m_file(true) {
    if (mode == load) {
        auto bytes = platform::ReadFileBytes(path, platform::kMaxElementFileBytes);
        if (!bytes) throw CArchiveException(CArchiveException::readFailed);
        m_bytes = std::move(*bytes);
    }
}

void CArchive::Close() {
    if (m_closed) return;
    m_closed = true;
    if (m_mode == store && m_file && !platform::WriteFileAtomically(m_path, m_bytes))
        throw CArchiveException(CArchiveException::writeFailed);
}

void CArchive::RequireMode(Mode mode) const {
    if (m_mode != mode || (mode == store && m_closed))
        throw CArchiveException(CArchiveException::wrongMode);
}

void CArchive::Write(const void* data, size_t size) {
    RequireMode(store);
    m_bytes.append(static_cast<const char*>(data), size);
}

void CArchive::Read(void* data, size_t size) {
    RequireMode(load);
    if (size > Remaining()) throw CArchiveException(CArchiveException::endOfFile);
    std::memcpy(data, m_bytes.data() + m_position, size);
    m_position += size;
}

void CArchive::RequireAvailable(uint64_t count, size_t elementSize) const {
    if (count > Remaining() / elementSize)
        throw CArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(int32_t value) {
    PutLittleEndian(*this, uint32_t(value));
    return *this;
}

CArchive& CArchive::operator<<(uint32_t value) {
    PutLittleEndian(*this, value);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value) {
    value = int32_t(GetLittleEndian<uint32_t>(*this));
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& value) {
    value = GetLittleEndian<uint32_t>(*this);
    return *this;
}

CArchive& CArchive::operator<<(const CString& text) {
    static constexpr unsigned char kWideMarker[] = {0xFF, 0xFE, 0xFF};
    Write(kWideMarker, sizeof kWideMarker);
    const uint64_t n = text.size();
    if (n < 0xFF) {
        PutLittleEndian(*this, uint8_t(n));
    } else {
        PutLittleEndian(*this, uint8_t(0xFF));
        if (n < 0xFFFE) {
            PutLittleEndian(*this, uint16_t(n));
        } else {
            PutLittleEndian(*this, uint16_t(0xFFFF));
            if (n < 0xFFFFFFFF) {
                PutLittleEndian(*this, uint32_t(n));
            } else {
                PutLittleEndian(*this, uint32_t(0xFFFFFFFF));
                PutLittleEndian(*this, n);
            }
        }
    }
    // The code units go straight into the buffer, low byte first.
    const size_t start = m_bytes.size();
    m_bytes.resize(start + 2 * text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        m_bytes[start + 2 * i] = char(text[i] & 0xFF);
        m_bytes[start + 2 * i + 1] = char(text[i] >> 8);
    }
    return *this;
}

CArchive& CArchive::operator>>(CString& text) {
    bool wide = false;
    uint64_t length = GetLittleEndian<uint8_t>(*this);
    if (length == 0xFF) {
        uint16_t word = GetLittleEndian<uint16_t>(*this);
        if (word == 0xFFFE) {
            // FF FE FF: the marker of wide text, followed by its own length.
            wide = true;
            length = GetLittleEndian<uint8_t>(*this);
            if (length == 0xFF) length = ReadWideLength(*this, GetLittleEndian<uint16_t>(*this));
        } else {
            length = ReadWideLength(*this, word);
        }
    }
    // Check the announced length against the bytes that exist before
    // allocating anything for it.
    RequireAvailable(length, wide ? 2 : 1);
    CString result;
    if (wide) {
        result.resize(size_t(length));
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_position);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        m_position += 2 * result.size();
    } else {
        result = platform::FromWindows1252(std::string_view(m_bytes).substr(m_position, size_t(length)));
        m_position += size_t(length);
    }
    text = std::move(result);
    return *this;
}

void CArchive::WriteCount(uint64_t count) {
    if (count < 0xFFFF) {
        PutLittleEndian(*this, uint16_t(count));
        return;
    }
    PutLittleEndian(*this, uint16_t(0xFFFF));
    if (count < 0xFFFFFFFF) {
        PutLittleEndian(*this, uint32_t(count));
        return;
    }
    PutLittleEndian(*this, uint32_t(0xFFFFFFFF));
    PutLittleEndian(*this, count);
}

uint64_t CArchive::ReadCount() { return ReadWideLength(*this, GetLittleEndian<uint16_t>(*this)); }
