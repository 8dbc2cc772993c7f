// How long "Go" takes for a long list, next to writing the same list file with one plain write.
#include "JobBuilder.h"

#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

constexpr std::size_t kEntries = 100000;

std::vector<ListEntry> realisticList() {
    std::vector<ListEntry> entries;
    entries.reserve(kEntries);
    for (std::size_t i = 0; i < kEntries; ++i)
        entries.push_back(
            {"/home/user/Music/Artist Name " + std::to_string(i / 120) + "/Album (" +
                 std::to_string(1960 + i / 12 % 60) + ")/",
             std::to_string(i % 12 + 1) + " - Track Title " + std::to_string(i) + ".wav"});
    return entries;
}

// The bytes "Go" writes to "filelist.tmp" for the list.
std::string listFileBytes(const std::vector<ListEntry>& entries) {
    std::string bytes;
    for (const auto& entry : entries)
        bytes += entry.Tag + entry.Text + "\r\n";
    return bytes + "\r\n";
}

void plainWrite(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The processor time and the elapsed time the work takes, in seconds. Elapsed time in a tight
// loop also measures how fast the disk takes the previous round's data away and how busy the
// machine is, so both are reported.
struct Seconds {
    double processor = 0;
    double elapsed = 0;
};
template <typename Work> void addTimeOf(Seconds& total, Work work) {
    const std::clock_t startProcessor = std::clock();
    const auto startElapsed = std::chrono::steady_clock::now();
    work();
    total.processor += static_cast<double>(std::clock() - startProcessor) / CLOCKS_PER_SEC;
    total.elapsed +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startElapsed).count();
}

// Each round runs the job and then the plain write, so both meet the same load on the machine.
void GoAgainstPlainWrite(benchmark::State& state) {
    const auto entries = realisticList();
    const std::string bytes = listFileBytes(entries);
    ScratchFolder jobFolder;
    ScratchFolder plainFolder;
    const std::string plainFile = plainFolder / "filelist.tmp";
    JobBuilder::JobEnvironment environment;
    environment.programFolder = jobFolder / "program";
    environment.temporaryFolder = jobFolder.path() + "/";
    environment.scriptKind = platform::ScriptKind::Shell;
    environment.showMessage = [](const std::string& text) { throw std::runtime_error(text); };
    environment.startScript = [](const std::string&, const std::string&) { return succeeded(); };
    JobBuilder::LosslessTab tab;
    tab.common.copyTimeStamp = true;
    tab.common.outputFolder = "/home/user/Music/Packed";
    Seconds go;
    Seconds plain;
    for (auto _ : state) {
        addTimeOf(go,
                  [&] { benchmark::DoNotOptimize(JobBuilder::runJob(entries, tab, environment)); });
        addTimeOf(plain, [&] { plainWrite(plainFile, bytes); });
    }
    const auto millisecondsPerRound = [&state](double seconds) {
        return seconds * 1e3 / static_cast<double>(state.iterations());
    };
    state.counters["go_cpu_ms"] = millisecondsPerRound(go.processor);
    state.counters["write_cpu_ms"] = millisecondsPerRound(plain.processor);
    state.counters["cpu_ratio"] = go.processor / plain.processor;
    state.counters["go_wall_ms"] = millisecondsPerRound(go.elapsed);
    state.counters["write_wall_ms"] = millisecondsPerRound(plain.elapsed);
    state.counters["wall_ratio"] = go.elapsed / plain.elapsed;
}
BENCHMARK(GoAgainstPlainWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
