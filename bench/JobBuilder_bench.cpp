// How long "Go" takes for a long list, next to writing the same list file with one plain write.
#include "JobBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A private folder for the files, removed at the end.
struct Folder {
    std::string path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quendral-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the benchmark");
        path = pattern + "/";
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

void runJobWithALongList(benchmark::State& state) {
    const auto entries = realisticList();
    Folder folder;
    JobBuilder::JobEnvironment environment;
    environment.programFolder = folder.path + "program";
    environment.temporaryFolder = folder.path;
    environment.scriptKind = platform::ScriptKind::Shell;
    environment.showMessage = [](const std::string& text) { throw std::runtime_error(text); };
    environment.startScript = [](const std::string&) { return succeeded(); };
    JobBuilder::LosslessTab tab;
    tab.chkTime = true;
    tab.txtPath = "/home/user/Music/Packed";
    for (auto _ : state)
        benchmark::DoNotOptimize(JobBuilder::runJob(entries, tab, environment));
}
BENCHMARK(runJobWithALongList)->Unit(benchmark::kMillisecond);

void plainWriteOfTheSameList(benchmark::State& state) {
    const auto entries = realisticList();
    std::string bytes;
    for (const auto& entry : entries)
        bytes += entry.Tag + entry.Text + "\r\n";
    bytes += "\r\n";
    Folder folder;
    const std::string path = folder.path + "filelist.tmp";
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(plainWriteOfTheSameList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
