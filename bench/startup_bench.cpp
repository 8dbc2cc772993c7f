// How long Quendral takes from its start until its main window is shown, next to a program that
// shows one empty Qt window.
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>

#include <stdexcept>

namespace {

constexpr int kWaitMilliseconds = 30000;

// Starts the program on the offscreen platform with no settings of its own, and returns the
// seconds until it reports its window shown.
double secondsUntilShown(const QString& program) {
    const ScratchFolder userFolder; // private, as a runtime folder must be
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
    process.start(program, {});
    while (!process.canReadLine())
        if (!process.waitForReadyRead(kWaitMilliseconds))
            throw std::runtime_error("no window shown by " + program.toStdString());
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    if (process.readLine().trimmed() != "shown" || !process.waitForFinished(kWaitMilliseconds))
        throw std::runtime_error(program.toStdString() + " did not end as expected");
    return seconds;
}

// Each round starts both programs, one right after the other, so both meet the same load on the
// machine. The time is wall-clock time, as the user waits it; the benchmark's own time column
// is Quendral's.
void StartupAgainstMinimalWindow(benchmark::State& state) {
    double quendralSeconds = 0;
    double minimalSeconds = 0;
    for (auto _ : state) {
        const double quendral = secondsUntilShown(QUENDRAL_EXECUTABLE);
        minimalSeconds += secondsUntilShown(MINIMAL_WINDOW_EXECUTABLE);
        quendralSeconds += quendral;
        state.SetIterationTime(quendral);
    }
    const auto millisecondsPerRound = [&state](double seconds) {
        return seconds * 1e3 / static_cast<double>(state.iterations());
    };
    state.counters["quendral_ms"] = millisecondsPerRound(quendralSeconds);
    state.counters["minimal_window_ms"] = millisecondsPerRound(minimalSeconds);
    state.counters["ratio"] = quendralSeconds / minimalSeconds;
}
BENCHMARK(StartupAgainstMinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
