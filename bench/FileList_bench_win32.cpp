// The Windows file list with 100,000 entries, under Wine: the time to fill it through "Add Files"
// (four choices),
// the time to remove every other entry, and the process's memory with the list filled against
// its peak while "Go" runs. Prints the figures and the targets; ends with status 1 when a target
// is missed. The WavPack tools must lie beside the program, where "Go" looks for them.
#include "JobBuilder.h"
#include "OpenFileDialog.h"
#include "ProgramMessage.h"
#include "frmMain.h"

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 100000;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The memory the process holds for itself (its commit charge), now and at its peak so far.
PROCESS_MEMORY_COUNTERS memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

double megabytes(SIZE_T bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void processMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void click(HWND button) {
    ::SendMessageW(button, BM_CLICK, 0, 0);
    processMessages();
}

// "Add Files" answered with kPerChoice names in one folder, as a choice in the dialog would be;
// each choice names other files. One choice holds at most 32,767 files.
constexpr int kPerChoice = 25000;

void answerTheDialogWithManyFiles() {
    f_commdlg::setDialogRunner([choice = 0](OPENFILENAMEW& request) mutable {
        std::wstring reply = L"C:\\Music";
        for (int entry = 0; entry < kPerChoice; ++entry)
            (reply += L'\0') += std::to_wstring(choice * kPerChoice + entry) + L".wv";
        reply += std::wstring(2, L'\0');
        std::copy(reply.begin(), reply.end(), request.lpstrFile);
        request.nFileOffset = 9;
        ++choice;
        return TRUE;
    });
}

} // namespace

int main() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    ProgramMessage::setShower(
        [](HWND, const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    frmMain window;
    window.show();
    processMessages();
    answerTheDialogWithManyFiles();

    const SIZE_T empty = memory().PagefileUsage;
    const Clock::time_point fillStart = Clock::now();
    for (int choice = 0; choice < kEntries / kPerChoice; ++choice)
        click(window.control("cmdAdd"));
    const double fill = secondsSince(fillStart);
    const std::size_t listed = window.entries().size();
    const SIZE_T filled = memory().PagefileUsage;

    // The peak while "Go" runs: caught when the job's script is started, with everything Go made
    // still held, and from the system's own peak should it have risen before.
    SIZE_T atStart = 0;
    bool started = false;
    JobBuilder::setScriptStarter([&](const std::string&, const std::string&) {
        atStart = memory().PagefileUsage;
        started = true;
        return succeeded();
    });
    const SIZE_T peakBefore = memory().PeakPagefileUsage;
    click(window.control("cmdGo"));
    const SIZE_T peakAfter = memory().PeakPagefileUsage;
    const SIZE_T goPeak = std::max(atStart, peakAfter > peakBefore ? peakAfter : SIZE_T{0});

    HWND list = window.control("lvMp3");
    for (int row = 0; row < kEntries; row += 2) {
        LVITEMW item{};
        item.state = LVIS_SELECTED;
        item.stateMask = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&item));
    }
    const Clock::time_point removeStart = Clock::now();
    click(window.control("cmdRmv"));
    const double remove = secondsSince(removeStart);
    const std::size_t left = window.entries().size();

    std::printf("fill %d entries through Add Files: %.2f s, %zu listed\n", kEntries, fill, listed);
    std::printf("remove every other entry:          %.2f s (%.2fx the fill; target at most 2x), "
                "%zu entries left\n",
                remove, remove / fill, left);
    std::printf("memory with the list empty:        %.1f MB\n", megabytes(empty));
    std::printf("memory with the list filled:       %.1f MB\n", megabytes(filled));
    std::printf("peak memory during Go:             %.1f MB (%.2fx; target at most 1.5x)%s\n",
                megabytes(goPeak), static_cast<double>(goPeak) / static_cast<double>(filled),
                started ? "" : " - the job did not start");
    const bool met = started && listed == kEntries && left == kEntries / 2 && remove <= 2 * fill &&
                     static_cast<double>(goPeak) <= 1.5 * static_cast<double>(filled);
    return met ? 0 : 1;
}
