// Speed and memory of the file list: dropping a large folder, removing from and holding long lists.
#include "FileListModel.h"
#include "FileListView.h"
#include "ScratchFolder.h"
#include "WindowTesting.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kTracksOfEachKind = 10000;
constexpr int kOtherFiles = 10000;
constexpr int kLongList = 100000;
constexpr double kMegabyte = 1024.0 * 1024.0;

// 10,000 ".wav", 10,000 ".wv" and 10,000 other files in one folder, made once per run.
class BigFolder {
public:
    static std::string path() {
        static BigFolder folder;
        return folder.m_folder.path();
    }

private:
    BigFolder() {
        for (int i = 0; i < kTracksOfEachKind; ++i) {
            m_folder.write("track " + std::to_string(i) + ".wav");
            m_folder.write("track " + std::to_string(i) + ".wv");
        }
        for (int i = 0; i < kOtherFiles; ++i)
            m_folder.write("cover " + std::to_string(i) + ".jpg");
    }
    ScratchFolder m_folder;
};

// The list in a shown window, as the main window holds it.
struct Host {
    QWidget window;
    FileListView* list = new FileListView(&window);
    FileListModel* model = qobject_cast<FileListModel*>(list->model());

    Host() {
        window.resize(500, 400);
        list->setGeometry(0, 0, 500, 400);
        window.show();
        QCoreApplication::processEvents();
    }

    void drop(const std::string& path) {
        dragAndDrop(*list->viewport(), fileUrls({path}), Qt::CopyAction, QPoint(10, 10));
    }
    void clear() {
        list->clearEntries();
        QCoreApplication::processEvents();
    }
};

std::vector<ListEntry> longList() {
    std::vector<ListEntry> entries;
    entries.reserve(kLongList);
    for (int i = 0; i < kLongList; ++i)
        entries.push_back({"/home/listener/Music/Some Artist/Some Album (2004)/",
                           "Track " + std::to_string(i) + " - A Song With A Longer Title.wav"});
    return entries;
}

void BM_BareListingOfBigFolder(benchmark::State& state) {
    const std::string folder = BigFolder::path();
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_BareListingOfBigFolder)->Unit(benchmark::kMillisecond);

void BM_DropBigFolder(benchmark::State& state) {
    const std::string folder = BigFolder::path();
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        host.clear();
        state.ResumeTiming();
        host.drop(folder);
        QCoreApplication::processEvents();
    }
    if (host.list->entries().size() != 2 * kTracksOfEachKind)
        state.SkipWithError("the drop did not add every track");
}
BENCHMARK(BM_DropBigFolder)->Unit(benchmark::kMillisecond);

// Filling takes making the entries, as every drop and dialog does, and showing the list.
void BM_FillLongList(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        host.clear();
        state.ResumeTiming();
        host.model->append(longList());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FillLongList)->Unit(benchmark::kMillisecond);

// Selects every `step`th entry, half of the list in all.
void selectHalf(Host& host, int step) {
    QItemSelection half;
    for (int i = 0; i < kLongList / 2; ++i) {
        const QModelIndex index = host.model->index(i * step, 0);
        half.select(index, index);
    }
    host.list->selectionModel()->select(half, QItemSelectionModel::Select);
}

// Removes 50,000 of 100,000 entries: the first half (argument 1) or every other one (argument 2).
void BM_RemoveHalfOfLongList(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        host.clear();
        host.model->append(longList());
        selectHalf(host, step);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        host.list->removeSelected();
        QCoreApplication::processEvents();
    }
    if (host.list->entries().size() != kLongList / 2)
        state.SkipWithError("the wrong number of entries went");
}
BENCHMARK(BM_RemoveHalfOfLongList)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MemoryOfLongList(benchmark::State& state) {
    double extraMegabytes = 0;
    for (auto _ : state) {
        Host host;
        const std::size_t before = ::mallinfo2().uordblks;
        host.model->append(longList());
        QCoreApplication::processEvents();
        extraMegabytes = static_cast<double>(::mallinfo2().uordblks - before) / kMegabyte;
    }
    state.counters["extra_MB"] = extraMegabytes;
    if (extraMegabytes > 40)
        state.SkipWithError("100,000 entries take more than 40 MB");
}
BENCHMARK(BM_MemoryOfLongList)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
