// The settings file the main window is expected to leave behind, kept with the test data.
#pragma once

#include <string>

inline std::string goldenFile() {
    return std::string(QUENDRAL_TEST_DATA) + "/frmMain_saved.ini";
}
