/*
 * Holds one settings key at a time and passes reads and writes on to the settings store. Create,
 * the destructor and outside callers all release the key through Close.
 */
#include "controls/RegKeyEx.h"

#include <algorithm>

CRegKeyEx::~CRegKeyEx() { Close(); }

LSTATUS CRegKeyEx::Create(HKEY parent, CStringView keyName, DWORD* disposition) {
    HKEY key = nullptr;
    const LSTATUS status = ui::RegCreateKey(parent, keyName, &key, disposition);
    if (status != ERROR_SUCCESS) return status;
    Close();
    m_key = key;
    return ERROR_SUCCESS;
}

LSTATUS CRegKeyEx::QueryStringValue(char16_t* buffer, CStringView valueName, ULONG* bytes) const {
    CString value;
    const LSTATUS status = ui::RegQueryString(m_key, valueName, value);
    if (status != ERROR_SUCCESS) return status;
    // Counted in bytes with the terminator: "abc" needs 8, and 259 characters fill a 520-byte
    // buffer exactly.
    const ULONG needed = ULONG((value.size() + 1) * sizeof(char16_t));
    // Compared first, because *bytes brings the capacity in and takes the needed size out.
    const bool fits = needed <= *bytes;
    *bytes = needed;
    if (!fits) return ERROR_MORE_DATA;
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = u'\0';
    return ERROR_SUCCESS;
}

LSTATUS CRegKeyEx::SetStringValue(CStringView text, CStringView valueName) {
    return ui::RegSetString(m_key, valueName, text);
}

void CRegKeyEx::Close() {
    if (m_key == nullptr) return;
    ui::RegCloseKey(m_key);
    // Null marks the key as closed, so a later Close or the destructor does nothing.
    m_key = nullptr;
}
