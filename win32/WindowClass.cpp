// The program's own window classes and their controls' tool tips.
#include "WindowClass.h"

#include "WideText.h"

#include <commctrl.h>

#include <string>

namespace WindowClass {

void registerClass(const wchar_t* name, WNDPROC procedure, int iconId) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    if (iconId != 0) {
        windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(iconId));
        windowClass.hIconSm = static_cast<HICON>(
            ::LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                         ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    }
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    ::RegisterClassExW(&windowClass);
}

// The object comes with the creation data of WM_NCCREATE, the first message that carries it.
void* ownerObject(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        void* self = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return self;
    }
    return reinterpret_cast<void*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void release(HWND window) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

HWND createToolTips() {
    return ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void addToolTip(HWND toolTips, HWND owner, HWND control, const char* text) {
    if (*text == '\0')
        return;
    std::wstring wideText = platform::widen(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wideText.data();
    ::SendMessageW(toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace WindowClass
