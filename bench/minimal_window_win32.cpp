// The yardstick of the Windows start-up benchmark: a program that shows one window with one line
// of text, and with QUENDRAL_EXIT_WHEN_SHOWN set prints "shown" once it is up and ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "MinimalWindow";
    ::RegisterClassExA(&windowClass);
    HWND window =
        ::CreateWindowExA(0, "MinimalWindow", "Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 400, 120, nullptr, nullptr, instance, nullptr);
    ::CreateWindowExA(0, "STATIC", "One line of text", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20,
                      window, nullptr, instance, nullptr);
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    if (std::getenv("QUENDRAL_EXIT_WHEN_SHOWN") != nullptr) {
        std::puts("shown");
        std::fflush(stdout);
        return 0;
    }
    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&message);
    return 0;
}
