// A thin owner of one open key of the settings store.
#pragma once

#include "platform/ui/Settings.h"

class CRegKeyEx {
public:
    CRegKeyEx() = default;
    virtual ~CRegKeyEx();
    CRegKeyEx(const CRegKeyEx&) = delete;
    CRegKeyEx& operator=(const CRegKeyEx&) = delete;

    // Creates or opens the key `keyName` below `parent`. On success the key
    // held before, if any, is closed and the new one held; on failure the
    // old one stays. The store's keys have no class, options, access rights
    // or security of their own, so none are taken.
    LSTATUS Create(HKEY parent, CStringView keyName, DWORD* disposition = nullptr);
    // Reads a value into `buffer`, whose size in bytes *bytes gives; *bytes
    // then holds the value's size with its terminator. A value that does
    // not fit leaves the buffer as it was and answers ERROR_MORE_DATA.
    LSTATUS QueryStringValue(char16_t* buffer, CStringView valueName, ULONG* bytes) const;
    // Writes the text, up to its first null character, as a string value.
    LSTATUS SetStringValue(CStringView text, CStringView valueName);
    void Close();

private:
    HKEY m_key = nullptr;
};
