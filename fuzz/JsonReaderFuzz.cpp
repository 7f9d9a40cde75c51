// The JSON reader on arbitrary text (the icon-font map files, 8-bit, and the
// same bytes as UTF-16): the tokens it keeps lie inside the text, and the
// tree converted from them is walked as the catalog walks it.
#include <vector>

#include "fuzz/FuzzInput.h"
#include "readers/JsonReader.h"

namespace {

void Read(CStringView text) {
    std::vector<CJsonToken> tokens;
    const int result = readers::TokenizeJson(text, tokens);
    fuzz::Check(result == 0 || result == -2 || result == -3);
    if (result == 0) {
        for (const CJsonToken& token : tokens) {
            fuzz::Check(token.m_nStart >= 0 && token.m_nStart <= token.m_nEnd && size_t(token.m_nEnd) <= text.size());
            fuzz::Check(token.m_nParent >= -1 && token.m_nParent < int(tokens.size()));
        }
    }
    CXmlDocument doc;
    const int parsed = doc.ParseJson(text);
    fuzz::Check(parsed == result || (result == 0 && parsed == -2));
    if (parsed != 0) fuzz::Check(doc.m_Root.m_Children.empty() && doc.m_Root.m_strName.empty());
    fuzz::WalkTree(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    Read(platform::From8Bit(bytes.substr(0, bytes.find('\0'))));
    Read(fuzz::Utf16(bytes));
    return 0;
}
