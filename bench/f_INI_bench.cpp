// How long the main window's settings take to save and load in a file shared with other forms,
// and, for a settings file of ten megabytes, next to one plain read and one plain write of it.
#include "f_INI.h"

#include "FakeMainWindow.h"
#include "ScratchFolder.h"
#include "platform.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// Of these 5,000 keys the first fifth (1,000) become Left keys in the Form Data section and the
// other 4,000 become check box keys in the Control Data section.
constexpr int kOtherKeys = 5000;

// A settings file holding 5,000 keys of other forms, written before the main window's.
std::string crowdedSettingsFile(const ScratchFolder& folder) {
    std::string text = "[Form Data]\r\n";
    // Each Left line names form number i / 6, so the 1,000 lines run from frmOther0 to
    // frmOther166.
    constexpr int kFormKeys = kOtherKeys / 5;
    for (int i = 0; i < kFormKeys; ++i)
        text += "frmOther" + std::to_string(i / 6) + ".Left=" + std::to_string(i) + "\r\n";
    // The blank line before the second header keeps the two sections apart as they would be in a
    // real file.
    text += "\r\n[Control Data]\r\n";
    // i runs from 1,000 to 4,999 and i / 40 picks the form, so these keys belong to frmOther25 to
    // frmOther124, 40 each; i = 1,000 gives "frmOther25.chkOption0.Value=1".
    for (int i = kFormKeys; i < kOtherKeys; ++i)
        text += "frmOther" + std::to_string(i / 40) + ".chkOption" + std::to_string(i % 40) +
                ".Value=1\r\n";
    const std::string file = folder / "Quendral.ini";
    writeFile(file, text);
    return file;
}

// Sets check boxes, an option button, a text box and a combo box, so the settings saved and loaded
// cover several kinds of control and not just one.
void chooseSomeSettings(fakes::FakeForm& window) {
    for (const char* name : {"chkOpt", "chkTime", "chkRaw", "chkOntop"})
        window.find(name).properties().put("Value", 1.0);
    window.find("optHigh").properties().put("Value", true);
    window.find("txtPath").properties().put("Text", std::string("/home/user/Music/packed"));
    window.find("cmbRaw").properties().put("Text", std::string("mono"));
}

// The main window with some settings chosen, beside a crowded settings file in a folder of its own.
struct CrowdedMainWindow {
    // The folder must come before the file, because members are built in the order they are
    // declared and the file's initializer writes into the folder.
    ScratchFolder folder;
    std::string file = crowdedSettingsFile(folder);
    std::unique_ptr<fakes::FakeForm> window = fakes::makeMainWindow();

    // The settings are chosen in the constructor's body, once the window exists.
    CrowdedMainWindow() { chooseSomeSettings(*window); }
};

void SaveAndLoadMainWindow(benchmark::State& state) {
    CrowdedMainWindow setup;
    // Each round saves and then loads the same file, so every load reads what the save in that
    // round has just written.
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
    // One save before the loop puts the main window's keys into the file, so the timed loads find
    // them among the 5,000 others.
    f_INI::SaveFormSettings(*setup.window, setup.file, true);
    for (auto _ : state)
        f_INI::LoadFormSettings(*setup.window, setup.file, false);
}
BENCHMARK(LoadMainWindow)->Unit(benchmark::kMillisecond);

// ---- Ten megabytes -----------------------------------------------------------------------------

constexpr std::size_t kLargeFileSize = 10 * 1024 * 1024;

// Ten megabytes of keys of other forms in both sections, the main window's keys among them.
std::string largeSettingsText() {
    std::string formData = "[Form Data]\r\n";
    std::string controlData = "\r\n[Control Data]\r\n";
    // The loop stops once both sections together reach ten megabytes; each step adds one control
    // key and every 40th step also adds a Left key. For example, i = 80 adds "frmOther2.Left=80"
    // and "frmOther2.txtOption0.Value=560".
    for (int i = 0; formData.size() + controlData.size() < kLargeFileSize; ++i) {
        const std::string form = "frmOther" + std::to_string(i / 40);
        if (i % 40 == 0)
            formData += form + ".Left=" + std::to_string(i) + "\r\n";
        controlData += form + ".txtOption" + std::to_string(i % 40) +
                       ".Value=" + std::to_string(i * 7) + "\r\n";
    }
    return formData + controlData;
}

struct LargeSettingsFile {
    ScratchFolder folder;
    // Both paths are built from the folder, so it must be declared before them.
    std::string file = folder / "Quendral.ini";
    std::string copy = folder / "copy.ini";
    std::string text = largeSettingsText();
    std::unique_ptr<fakes::FakeForm> window = fakes::makeMainWindow();

    LargeSettingsFile() {
        writeFile(file, text);
        chooseSomeSettings(*window);
        // The main window's keys are saved into the big file before any benchmark runs, so loads
        // and saves find them there.
        f_INI::SaveFormSettings(*window, file, true);
    }
};

void PlainReadOfTenMegabytes(benchmark::State& state) {
    LargeSettingsFile setup;
    for (auto _ : state) {
        std::ifstream in(setup.file, std::ios::binary);
        // The buffer is made inside the loop, so each round's time also counts allocating ten
        // megabytes, as the read of any file this size would.
        std::string bytes(setup.text.size(), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(PlainReadOfTenMegabytes)->Unit(benchmark::kMillisecond);

void LoadOfTenMegabytes(benchmark::State& state) {
    LargeSettingsFile setup;
    for (auto _ : state)
        f_INI::LoadFormSettings(*setup.window, setup.file, false);
}
BENCHMARK(LoadOfTenMegabytes)->Unit(benchmark::kMillisecond);

void PlainWriteOfTenMegabytes(benchmark::State& state) {
    LargeSettingsFile setup;
    // The stream is a temporary that closes at the end of the statement, so each round opens,
    // truncates, writes and closes. It writes to copy.ini, so the settings file is left unchanged.
    for (auto _ : state)
        std::ofstream(setup.copy, std::ios::binary | std::ios::trunc)
            .write(setup.text.data(), static_cast<std::streamsize>(setup.text.size()));
}
BENCHMARK(PlainWriteOfTenMegabytes)->Unit(benchmark::kMillisecond);

void SaveOfTenMegabytes(benchmark::State& state) {
    LargeSettingsFile setup;
    for (auto _ : state)
        f_INI::SaveFormSettings(*setup.window, setup.file, true);
}
BENCHMARK(SaveOfTenMegabytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
