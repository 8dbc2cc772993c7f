// Helpers of the Windows window tests: messages to controls, places in twips, a scratch folder
// and the settings file beside the program.
#pragma once

#include "Dpi.h"
#include "WideText.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace win32test {

// Runs what is queued for the thread's windows.
inline void processMessages() {
    MSG message{};
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

inline std::string textOf(HWND window) {
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return platform::narrow(text);
}

// The about window of the main window's "About", found among this thread's windows rather than as
// the active one: a console window that another test opens on the same display may hold the
// activation.
inline HWND shownAbout() {
    HWND about = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM found) {
            if (::IsWindowVisible(candidate) && textOf(candidate) == "About")
                *reinterpret_cast<HWND*>(found) = candidate;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&about));
    return about;
}

inline std::string classOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

inline LONG_PTR styleOf(HWND window) {
    return ::GetWindowLongPtrA(window, GWL_STYLE);
}

// Whether the window itself is shown, whatever its parent.
inline bool shown(HWND window) {
    return (styleOf(window) & WS_VISIBLE) != 0;
}

// A control's place in its window's client area, whether it lies on the window or on a page.
inline RECT placeInWindow(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetAncestor(control, GA_ROOT),
                      reinterpret_cast<POINT*>(&place), 2);
    return place;
}

inline SIZE clientSize(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// A click of the left mouse button in the middle of a button, as the user gives it.
inline void click(HWND button) {
    ::SendMessageA(button, BM_CLICK, 0, 0);
    processMessages();
}

// An entry picked from a drop-down list as the user picks it: the list tells its window of the
// change, which a selection made from code does not.
inline void pickEntry(HWND list, int entry) {
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    ::SendMessageA(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    processMessages();
}

// A click on a tab of a tab control, which selects its page.
inline void clickTab(HWND tabs, int page) {
    RECT item{};
    ::SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(page),
                   reinterpret_cast<LPARAM>(&item));
    const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageA(tabs, WM_LBUTTONUP, 0, point);
    processMessages();
}

// The text of a control's tool tip, or nothing. Wine hands back no more than its first 79
// characters.
inline std::string toolTipOf(HWND toolTips, HWND owner, HWND control) {
    char text[512] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    ::SendMessageA(toolTips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

inline void expectToolTip(const std::string& shown, const std::string& expected) {
    constexpr std::size_t kWineLimit = 79;
    EXPECT_EQ(shown,
              expected.substr(0, std::min(expected.size(), std::max(shown.size(), kWineLimit))));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<no file " + path.string() + ">";
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A folder of its own for one test, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("quendral-" + std::string(test->name()) + "-" +
                  std::to_string(::GetCurrentProcessId()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The file's path in the program's text (UTF-8); the name is given in it too.
    std::string file(const std::string& name, const std::string& content = "") const {
        const std::filesystem::path path = m_path / platform::widen(name);
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, content);
        return platform::narrow(path.wstring());
    }

private:
    std::filesystem::path m_path;
};

// The settings file the program keeps beside itself.
inline std::filesystem::path settingsFile() {
    return platform::widen(platform::programFolder() + "\\Quendral.ini");
}

// A drop from the shell: the paths (UTF-8) in a DROPFILES block of wide names, as Explorer hands
// them over.
inline HDROP dropOf(const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& path : paths)
        names += platform::widen(path) + L'\0';
    names += L'\0';
    HGLOBAL block = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(header + 1));
    ::GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

} // namespace win32test
