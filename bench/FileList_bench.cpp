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
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The entries of one folder, holding its path once, as a drop or the open-file dialog makes them.
std::vector<ListEntry> longList() {
    const SharedText folder = "/home/listener/Music/Some Artist/Some Album (2004)/";
    std::vector<ListEntry> entries;
    entries.reserve(kLongList);
    for (int i = 0; i < kLongList; ++i)
        entries.push_back(
            {folder, "Track " + std::to_string(i) + " - A Song With A Longer Title.wav"});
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

// The yardstick of a drop runs in a process of its own, forked before the window and the drops
// exist: an in-process listing met whatever state the drops had left glibc's heap in, and its
// time swung between 21 and 54 ms with it. On its own, the listing settles after its first round
// into the steady state of a program that lists one folder again and again, which is no slower
// than any real listing. It is asked for one listing at a time, so it still meets the same load on
// the machine as the drop it is weighed against.
class ListingProcess {
public:
    ListingProcess() {
        int requests[2];
        int replies[2];
        if (::pipe(requests) != 0 || ::pipe(replies) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(requests[1]);
            ::close(replies[0]);
            serve(::fdopen(requests[0], "r"), ::fdopen(replies[1], "w"));
            ::_exit(0);
        }
        ::close(requests[0]);
        ::close(replies[1]);
        m_requests = ::fdopen(requests[1], "w");
        m_replies = ::fdopen(replies[0], "r");
    }
    ~ListingProcess() {
        std::fclose(m_requests);
        std::fclose(m_replies);
        ::waitpid(m_child, nullptr, 0);
    }
    ListingProcess(const ListingProcess&) = delete;
    ListingProcess& operator=(const ListingProcess&) = delete;

    static ListingProcess& instance() {
        static ListingProcess process;
        return process;
    }

    // Lists the folder once in the other process and gives the time it took there.
    Spent listOnce(const std::string& folder) const {
        const std::size_t length = folder.size();
        Spent spent;
        if (std::fwrite(&length, sizeof length, 1, m_requests) != 1 ||
            std::fwrite(folder.data(), 1, length, m_requests) != length ||
            std::fflush(m_requests) != 0 || std::fread(&spent, sizeof spent, 1, m_replies) != 1) {
            std::fputs("the listing process went away\n", stderr);
            std::exit(1);
        }
        return spent;
    }

private:
    static void serve(std::FILE* requests, std::FILE* replies) {
        std::size_t length = 0;
        while (std::fread(&length, sizeof length, 1, requests) == 1) {
            std::string folder(length, '\0');
            if (std::fread(folder.data(), 1, length, requests) != length)
                return;
            const Spent spent =
                spentOn([&] { benchmark::DoNotOptimize(bareListing(folder).data()); });
            if (std::fwrite(&spent, sizeof spent, 1, replies) != 1 || std::fflush(replies) != 0)
                return;
        }
    }

    pid_t m_child = -1;
    std::FILE* m_requests = nullptr;
    std::FILE* m_replies = nullptr;
};

void BM_BareListingOfBigFolder(benchmark::State& state) {
    const std::string folder = BigFolder::path();
    for (auto _ : state)
        state.SetIterationTime(ListingProcess::instance().listOnce(folder).wall);
}
BENCHMARK(BM_BareListingOfBigFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each round drops the folder, then has the folder listed bare in the listing process, so both
// meet the same load on the machine. "ratio" is the median of the drop's wall-clock times over
// that of the listing's, "cpu_ratio" the same for processor time: a round that met a burst of
// load elsewhere does not tip them. The first round of each only brings both to their steady
// state and is not counted.
void BM_DropBigFolder(benchmark::State& state) {
    const std::string folder = BigFolder::path();
    const ListingProcess& yardstick = ListingProcess::instance();
    Host host;
    host.drop(folder);
    QCoreApplication::processEvents();
    yardstick.listOnce(folder);
    std::vector<double> dropWall;
    std::vector<double> dropProcessor;
    std::vector<double> listingWall;
    std::vector<double> listingProcessor;
    for (auto _ : state) {
        host.clear();
        const Spent drop = spentOn([&] {
            host.drop(folder);
            QCoreApplication::processEvents();
        });
        const Spent listing = yardstick.listOnce(folder);
        dropWall.push_back(drop.wall);
        dropProcessor.push_back(drop.processor);
        listingWall.push_back(listing.wall);
        listingProcessor.push_back(listing.processor);
        state.SetIterationTime(drop.wall);
    }
    if (host.list->entries().size() != 2 * kTracksOfEachKind)
        state.SkipWithError("the drop did not add every track");
    state.counters["bare_listing_ms"] = median(listingWall) * 1e3;
    state.counters["ratio"] = median(dropWall) / median(listingWall);
    state.counters["cpu_ratio"] = median(dropProcessor) / median(listingProcessor);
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
    // Forked while the process is still one thread with a fresh heap.
    ListingProcess::instance();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
