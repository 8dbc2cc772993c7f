// Starts Quendral with its main window.
#include "SystemRoutine.h"
#include "frmMain.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

// With QUENDRAL_EXIT_WHEN_SHOWN set, the program prints "shown" once its window is up and ends:
// the start-up benchmark measures the time until then.
static bool exitWhenShown() {
    return std::getenv("QUENDRAL_EXIT_WHEN_SHOWN") != nullptr;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    loadLibrariesFromTheSystemFolderOnly();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    frmMain window;
    window.endProgramWhenClosed();
    window.show();
    // The program ends as the yardstick does, leaving its window to the system: destroying it
    // first would wait for the display, which is no part of starting.
    if (exitWhenShown()) {
        std::puts("shown");
        std::fflush(stdout);
        ::ExitProcess(0);
    }
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.handleDialogKey(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
