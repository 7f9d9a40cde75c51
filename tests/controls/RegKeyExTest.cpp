/*
 * Checks a registry key wrapper through its Win32 result codes: what a failed create, read or
 * write leaves behind. In each test the SettingsSandbox is declared before the key, so the key is
 * destroyed first.
 */
#include "controls/RegKeyEx.h"

#include <gtest/gtest.h>

#include "tests/support/SettingsSandbox.h"

namespace {

TEST(RegKeyEx, AFailedCreateKeepsTheKeyHeldBefore) {
    SettingsSandbox store;
    CRegKeyEx key;
    DWORD disposition = 0;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, ui::ApplicationKeyPath(u"URL_History"), &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The write below still lands in URL_History, so a failed create must not drop or replace the
    // handle held.
    EXPECT_EQ(key.Create(HKEY_CURRENT_USER, u"Software\\Glidebar", &disposition), ERROR_BADKEY);
    ASSERT_EQ(key.SetStringValue(u"http://site/a|", u"URL_History0"), ERROR_SUCCESS);
    EXPECT_EQ(ui::GetProfileString(u"URL_History", u"URL_History0"), u"http://site/a|");
    key.Close();
    EXPECT_EQ(key.SetStringValue(u"b|", u"URL_History0"), ERROR_INVALID_HANDLE);
}

TEST(RegKeyEx, AValueIsReadWithItsTerminatorOrNotAtAll) {
    SettingsSandbox store;
    CRegKeyEx key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, ui::ApplicationKeyPath(u"Settings")), ERROR_SUCCESS);
    ASSERT_EQ(key.SetStringValue(u"Blog", u"LastExpanded"), ERROR_SUCCESS);

    char16_t buffer[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    ULONG bytes = 8;  // one unit short of "Blog" and its terminator
    EXPECT_EQ(key.QueryStringValue(buffer, u"LastExpanded", &bytes), ERROR_MORE_DATA);
    // The size needed comes back: 5 units of 2 bytes. The next call passes this 10 in and
    // succeeds.
    EXPECT_EQ(bytes, 10u);
    EXPECT_EQ(CStringView(buffer, 6), u"######");

    EXPECT_EQ(key.QueryStringValue(buffer, u"LastExpanded", &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, 10u);
    // Only five units are written; the sixth keeps its fill.
    EXPECT_EQ(CStringView(buffer, 6), CStringView(u"Blog\0#", 6));

    EXPECT_EQ(key.QueryStringValue(buffer, u"Missing", &bytes), ERROR_FILE_NOT_FOUND);
}

}  // namespace
