// The window classes: the program's own, and the system's its controls are made of; the
// controls' tool tips.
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

// The system's own control classes, with the styles each kind of control is made with.
ControlClass controlClassOf(WindowDescription::ControlKind kind) {
    using WindowDescription::ControlKind;
    switch (kind) {
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    // No button checks itself: the controller answers a click and tells the button what it shows.
    // Grayed is a value the settings may hold; a click only ever checks or clears.
    case ControlKind::PushToggle:
        return {L"BUTTON", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
        return {L"BUTTON", BS_3STATE | WS_TABSTOP, 0};
    case ControlKind::OptionButton:
        return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 0};
    case ControlKind::TextBox:
        return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::CentredTextBox:
        return {L"EDIT", ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::DropDownList:
        return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::Frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    // A label takes the mouse, so its tool tip shows.
    case ControlKind::Label:
        return {L"STATIC", SS_LEFT | SS_NOTIFY, 0};
    // The list takes files and folders dropped from the shell.
    case ControlKind::FileList:
        return {WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP,
                WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES};
    case ControlKind::Tabs:
        return {WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_TABSTOP, 0};
    }
    return {L"STATIC", 0, 0};
}

} // namespace WindowClass
