// Speed and memory of the file list: dropping a large folder, removing from and holding long lists.
#include "FileListModel.h"
#include "FileListView.h"
#include "ScratchFolder.h"
#include "WindowTesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <malloc.h>
#include <time.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTracksOfEachKind = 33000;
constexpr int kOtherFiles = 34000;
constexpr int kLongList = 100000;
constexpr double kMegabyte = 1024.0 * 1024.0;

// 100,000 files in one folder, made once per run: 33,000 ".wav", 33,000 ".wv" and the rest others.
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

// The yardstick of a drop: reading the folder's names and nothing else.
std::vector<std::string> bareListing(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// Wall-clock and processor time of some work, in seconds. On a busy machine the processor time
// is the steadier figure; the user waits the wall-clock time.
struct Spent {
    double wall = 0;
    double processor = 0;
    Spent& operator+=(const Spent& more) {
        wall += more.wall;
        processor += more.processor;
        return *this;
    }
};

double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Spent spentOn(const std::function<void()>& work) {
    QElapsedTimer clock;
    const double processorBefore = processorSeconds();
    clock.start();
    work();
    return {static_cast<double>(clock.nsecsElapsed()) / 1e9, processorSeconds() - processorBefore};
}

void BM_BareListingOfBigFolder(benchmark::State& state) {
    const std::string folder = BigFolder::path();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareListing(folder).data());
}
BENCHMARK(BM_BareListingOfBigFolder)->Unit(benchmark::kMillisecond);

// Each round drops the folder and lists it bare right after, so both meet the same load on the
// machine; "ratio" is the drop's wall-clock time over the listing's, "cpu_ratio" the same for
// processor time.
void BM_DropBigFolder(benchmark::State& state) {
    const std::string folder = BigFolder::path();
    Host host;
    Spent dropping;
    Spent listing;
    for (auto _ : state) {
        host.clear();
        const Spent drop = spentOn([&] {
            host.drop(folder);
            QCoreApplication::processEvents();
        });
        listing += spentOn([&] { benchmark::DoNotOptimize(bareListing(folder).data()); });
        dropping += drop;
        state.SetIterationTime(drop.wall);
    }
    if (host.list->entries().size() != 2 * kTracksOfEachKind)
        state.SkipWithError("the drop did not add every track");
    state.counters["bare_listing_ms"] =
        listing.wall * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = dropping.wall / listing.wall;
    state.counters["cpu_ratio"] = dropping.processor / listing.processor;
}
BENCHMARK(BM_DropBigFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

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
