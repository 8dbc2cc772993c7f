// Copies of the test program that stand for copies of Quendral closing at the same moment: each
// opens the main window with values of its own, and closes it, saving them, when the test lets
// both go at once.
#pragma once

#include "ScopedSettingsFolder.h"
#include "WideText.h"
#include "frmMain.h"
#include "platform.h"

#include <windows.h>

#include <string>

namespace win32test {

// The test program runs as such a copy when started as
// "<program> --saving-copy <A or B> <settings folder> <the test's process id>".
inline constexpr char kSavingCopyFlag[] = "--saving-copy";

// The values the copy's window saves.
struct SavingCopyValues {
    int left = 0; // pixels
    std::string path;
    std::string bitrate;
    bool deleteSource = false; // else it copies the time stamp
};

inline SavingCopyValues savingCopyValues(const std::string& who) {
    if (who == "A")
        return {100, "C:\\music\\A", "192", true};
    return {200, "C:\\music\\B", "256", false};
}

// The events between the test and its copies, named after the test's process.
inline std::wstring copyEventName(const std::string& test, const std::string& what) {
    return platform::widen("Local\\Quendral test " + test + " " + what);
}

// The copy itself: its window gets its values, tells the test it is ready, and closes once the
// test lets it go.
inline int runSavingCopy(const std::string& who, const std::string& folder,
                         const std::string& test) {
    const ScopedSettingsFolder settings(folder);
    frmMain window;
    window.show();
    const SavingCopyValues values = savingCopyValues(who);
    ::SetWindowPos(window.handle(), nullptr, values.left, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    MainController& controller = window.controller();
    controller.values().setText("txtPath", values.path);
    controller.values().setText("txtBitrate", values.bitrate);
    controller.values().setCheckValue("chkDel", values.deleteSource ? 1 : 0);
    controller.values().setCheckValue("chkTime", values.deleteSource ? 0 : 1);
    const HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, copyEventName(test, who).c_str());
    const HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, copyEventName(test, "go").c_str());
    if (!ready || !go || !::SetEvent(ready) || ::WaitForSingleObject(go, 60'000) != WAIT_OBJECT_0)
        return 2;
    ::SendMessageW(window.handle(), WM_CLOSE, 0, 0);
    return 0;
}

// Two copies, A and B, saving into the folder's settings file.
class SavingCopies {
public:
    explicit SavingCopies(std::string folder) : m_folder(std::move(folder)) {}
    ~SavingCopies() {
        for (const HANDLE handle : m_handles)
            ::CloseHandle(handle);
    }
    SavingCopies(const SavingCopies&) = delete;
    SavingCopies& operator=(const SavingCopies&) = delete;

    // Starts both, lets them close at once when both are ready, and waits for them; true when
    // each ended well.
    bool startAndLetGo() {
        const std::string test = std::to_string(::GetCurrentProcessId());
        const HANDLE go = event(copyEventName(test, "go"));
        HANDLE ready[2] = {event(copyEventName(test, "A")), event(copyEventName(test, "B"))};
        HANDLE copies[2] = {start("A", test), start("B", test)};
        if (!copies[0] || !copies[1] ||
            ::WaitForMultipleObjects(2, ready, TRUE, 60'000) != WAIT_OBJECT_0)
            return false;
        ::SetEvent(go);
        if (::WaitForMultipleObjects(2, copies, TRUE, 60'000) != WAIT_OBJECT_0)
            return false;
        DWORD codes[2] = {1, 1};
        ::GetExitCodeProcess(copies[0], &codes[0]);
        ::GetExitCodeProcess(copies[1], &codes[1]);
        return codes[0] == 0 && codes[1] == 0;
    }

private:
    HANDLE event(const std::wstring& name) {
        const HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, name.c_str());
        m_handles.push_back(made);
        return made;
    }
    HANDLE start(const std::string& who, const std::string& test) {
        wchar_t program[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring commandLine = L"\"" + std::wstring(program) + L"\" " +
                                   platform::widen(std::string(kSavingCopyFlag) + " " + who +
                                                   " \"" + m_folder + "\" " + test);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process))
            return nullptr;
        ::CloseHandle(process.hThread);
        m_handles.push_back(process.hProcess);
        return process.hProcess;
    }

    std::string m_folder;
    std::vector<HANDLE> m_handles;
};

} // namespace win32test
