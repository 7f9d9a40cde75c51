// PLACEHOLDER: replaced by the real implementation in this file.
#include "platform/Archive.h"
CArchiveException::CArchiveException(Cause cause) : std::runtime_error("archive"), m_cause(cause) {}
CArchive::CArchive() : m_mode(store) {}
CArchive::CArchive(std::string_view bytes) : m_mode(load), m_bytes(bytes) {}
CArchive::CArchive(const CString& path, Mode mode) : m_mode(mode), m_path(path) {}
void CArchive::Close() {}
void CArchive::Write(const void*, size_t) {}
void CArchive::Read(void*, size_t) { throw CArchiveException(CArchiveException::endOfFile); }
CArchive& CArchive::operator<<(int32_t) { return *this; }
CArchive& CArchive::operator<<(uint32_t) { return *this; }
CArchive& CArchive::operator<<(const CString&) { return *this; }
CArchive& CArchive::operator>>(int32_t&) { return *this; }
CArchive& CArchive::operator>>(uint32_t&) { return *this; }
CArchive& CArchive::operator>>(CString&) { return *this; }
void CArchive::WriteCount(uint64_t) {}
uint64_t CArchive::ReadCount() { return 0; }
void CArchive::RequireMode(Mode) const {}
