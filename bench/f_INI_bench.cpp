// How long the main window's settings take to save and load in a file shared with other forms.
#include "f_INI.h"

#include "FakeMainWindow.h"
#include "ScratchFolder.h"
#include "platform.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kOtherKeys = 5000;

// A settings file holding 5,000 keys of other forms, written before the main window's.
std::string crowdedSettingsFile(const ScratchFolder& folder) {
    std::string text = "[Form Data]\r\n";
    constexpr int kFormKeys = kOtherKeys / 5;
    for (int i = 0; i < kFormKeys; ++i)
        text += "frmOther" + std::to_string(i / 6) + ".Left=" + std::to_string(i) + "\r\n";
    text += "\r\n[Control Data]\r\n";
    for (int i = kFormKeys; i < kOtherKeys; ++i)
        text += "frmOther" + std::to_string(i / 40) + ".chkOption" + std::to_string(i % 40) +
                ".Value=1\r\n";
    const std::string file = folder / "Quendral.ini";
    writeFile(file, text);
    return file;
}

void chooseSomeSettings(fakes::FakeForm& window) {
    for (const char* name : {"chkOpt", "chkTime", "chkRaw", "chkOntop"})
        window.find(name).properties().put("Value", 1.0);
    window.find("optHigh").properties().put("Value", true);
    window.find("txtPath").properties().put("Text", std::string("/home/user/Music/packed"));
    window.find("cmbRaw").properties().put("Text", std::string("mono"));
}

// The main window with some settings chosen, beside a crowded settings file in a folder of its own.
struct CrowdedMainWindow {
    ScratchFolder folder;
    std::string file = crowdedSettingsFile(folder);
    std::unique_ptr<fakes::FakeForm> window = fakes::makeMainWindow();

    CrowdedMainWindow() { chooseSomeSettings(*window); }
};

void SaveAndLoadMainWindow(benchmark::State& state) {
    CrowdedMainWindow setup;
    for (auto _ : state) {
        f_INI::SaveFormSettings(*setup.window, setup.file, true);
        f_INI::LoadFormSettings(*setup.window, setup.file, false);
    }
}
BENCHMARK(SaveAndLoadMainWindow)->Unit(benchmark::kMillisecond);

void SaveMainWindow(benchmark::State& state) {
    CrowdedMainWindow setup;
    for (auto _ : state)
        f_INI::SaveFormSettings(*setup.window, setup.file, true);
}
BENCHMARK(SaveMainWindow)->Unit(benchmark::kMillisecond);

void LoadMainWindow(benchmark::State& state) {
    CrowdedMainWindow setup;
    f_INI::SaveFormSettings(*setup.window, setup.file, true);
    for (auto _ : state)
        f_INI::LoadFormSettings(*setup.window, setup.file, false);
}
BENCHMARK(LoadMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
