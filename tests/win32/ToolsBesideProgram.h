// Tests that run real jobs from the Windows main window: the WavPack tools lie beside the test
// program, where "Go" looks for them, for each test; the settings file there goes before and after.
#pragma once

#include "RealJobs.h"
#include "Win32Testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ToolsBesideProgram : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(win32test::settingsFile());
        for (const char* tool : kTools)
            std::filesystem::copy_file(wavpackTool(tool), besideProgram(tool),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        for (const char* tool : kTools)
            std::filesystem::remove(besideProgram(tool));
        std::filesystem::remove(win32test::settingsFile());
    }

    static std::filesystem::path besideProgram(const std::string& tool) {
        return platform::widen(platform::programFolder() + "\\" + tool + ".exe");
    }

    static constexpr const char* kTools[] = {"wavpack", "wvunpack"};
};
