// Tests keep the program's settings file in a folder of their own.
#pragma once

#include "platform.h"

#include <string>

// Keeps the program's settings file in the given folder for one scope.
class ScopedSettingsFolder {
public:
    explicit ScopedSettingsFolder(const std::string& folder) {
        platform::setSettingsFolderForTests(folder);
    }
    ~ScopedSettingsFolder() { platform::setSettingsFolderForTests(""); }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;
};
