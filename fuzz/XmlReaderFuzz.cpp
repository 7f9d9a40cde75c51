// The XML reader on arbitrary text, read as the host's site structure is
// (UTF-16) and as files are (8-bit, without line breaks and tabs): every
// element is walked and its value decoded. A document parsed again reuses
// the elements of its previous tree, and must come out as a fresh
// document's does.
#include "fuzz/FuzzInput.h"

namespace {

void ParseBoth(CXmlDocument& reused, CStringView text) {
    reused.Parse(text);
    CXmlDocument fresh;
    fresh.Parse(text);
    fuzz::Check(fuzz::WalkTree(reused) == fuzz::WalkTree(fresh));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    CString narrow = platform::From8Bit(bytes.substr(0, bytes.find('\0')));
    std::erase_if(narrow, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
    CXmlDocument doc;
    ParseBoth(doc, narrow);
    ParseBoth(doc, fuzz::Utf16(bytes));
    ParseBoth(doc, fuzz::Utf16(bytes));
    // The text may view the tree it replaces.
    doc.Parse(doc.m_Root.m_strValue);
    fuzz::WalkTree(doc);
    return 0;
}
