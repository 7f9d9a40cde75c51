// The settings store in a fresh temporary folder, under application names
// of the test's choosing, for as long as the object lives; afterwards the
// store's names and folder are what they were. Tests never reach the user's
// real configuration folder.
#pragma once

#include <string>

#include "platform/FileSystem.h"
#include "platform/ui/Settings.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

class SettingsSandbox {
public:
    explicit SettingsSandbox(CStringView root = u"Glidebar", CStringView profile = u"glidebar")
        : file(folder / (platform::ToUtf8(root) + "/" + platform::ToUtf8(profile) + ".conf")),
          previousNames(ui::GetApplicationNames()),
          previousFolder(ui::GetSettingsFolder()) {
        ui::SetSettingsFolder(platform::FromUtf8(folder.path()));
        ui::SetApplicationNames(root, profile);
    }
    ~SettingsSandbox() {
        ui::SetApplicationNames(previousNames.registryRoot, previousNames.profileName);
        ui::SetSettingsFolder(previousFolder);
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    // Puts the key file in place as another writer would.
    void WriteFile(const std::string& bytes) const {
        platform::CreateFolderPath(platform::FromUtf8(file.substr(0, file.rfind('/'))));
        support::WriteFile(file, bytes);
    }

    support::TempFolder folder;
    const std::string file;  // the key file of the application's names

private:
    const ui::ApplicationNames previousNames;
    const CString previousFolder;
};
