// How long Quendral takes from its start until its main window is painted, next to a program that
// shows one empty Qt window and one that shows a single line of text.
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWaitMilliseconds = 30000;

// Starts a program on the offscreen platform with the given folder for its settings, and returns
// the seconds until it reports its window shown. Quendral saves its settings there as it ends.
double secondsUntilShown(const QString& program, const QStringList& arguments,
                         const ScratchFolder& userFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(userFolder.path()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(userFolder.path()));
    environment.insert("QUENDRAL_EXIT_WHEN_SHOWN", "1");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    while (!process.canReadLine())
        if (!process.waitForReadyRead(kWaitMilliseconds))
            throw std::runtime_error("no window shown by " + program.toStdString());
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    if (process.readLine().trimmed() != "shown" || !process.waitForFinished(kWaitMilliseconds))
        throw std::runtime_error(program.toStdString() + " did not end as expected");
    return seconds;
}

double secondsUntilShown(const QString& program, const QStringList& arguments = {}) {
    const ScratchFolder userFolder; // private, as a runtime folder must be
    return secondsUntilShown(program, arguments, userFolder);
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each round starts Quendral and both yardsticks one right after the other, so all meet the same
// load on the machine. The time is wall-clock time, as the user waits it, up to the end of the
// window's first paint; the counters are medians over the rounds, so a round that met a burst of
// load elsewhere does not tip them. The benchmark's own time column is Quendral's. With
// `savedSettings` Quendral finds the settings file that an earlier run left, as it does at every
// start but the first.
void measureStartup(benchmark::State& state, bool savedSettings) {
    const ScratchFolder userFolder;
    if (savedSettings)
        secondsUntilShown(QUENDRAL_EXECUTABLE, {}, userFolder);
    std::vector<double> quendralSeconds;
    std::vector<double> emptyWindowSeconds;
    std::vector<double> textWindowSeconds;
    for (auto _ : state) {
        const double quendral = savedSettings
                                    ? secondsUntilShown(QUENDRAL_EXECUTABLE, {}, userFolder)
                                    : secondsUntilShown(QUENDRAL_EXECUTABLE);
        emptyWindowSeconds.push_back(secondsUntilShown(MINIMAL_WINDOW_EXECUTABLE));
        textWindowSeconds.push_back(secondsUntilShown(MINIMAL_WINDOW_EXECUTABLE, {"text"}));
        quendralSeconds.push_back(quendral);
        state.SetIterationTime(quendral);
    }
    const double quendral = median(quendralSeconds);
    const double textWindow = median(textWindowSeconds);
    const double emptyWindow = median(emptyWindowSeconds);
    state.counters["quendral_ms"] = quendral * 1e3;
    state.counters["empty_window_ms"] = emptyWindow * 1e3;
    state.counters["text_window_ms"] = textWindow * 1e3;
    state.counters["ratio"] = quendral / emptyWindow;
    state.counters["ratio_to_text"] = quendral / textWindow;
}

void FirstStart(benchmark::State& state) {
    measureStartup(state, false);
}
void StartWithSavedSettings(benchmark::State& state) {
    measureStartup(state, true);
}
BENCHMARK(FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartWithSavedSettings)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
