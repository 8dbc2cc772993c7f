// The floor of the Windows start-up benchmark: a program with Quendral's manifest that makes the
// standard controls Quendral's window shows at start (the first page's, at their places, in the
// dialog font) and shows them, with none of Quendral's own work. With QUENDRAL_EXIT_WHEN_SHOWN
// set it prints "shown" once it is up and ends.
#include "WindowClass.h"
#include "WindowDescription.h"

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

// The control's place in the client area: a page's places count from the tab control's corner, a
// frame's contents from the frame's.
WindowDescription::TwipRect placeOf(const ControlSpec& spec) {
    WindowDescription::TwipRect place = spec.place;
    for (std::string_view parent = spec.parent; !parent.empty();) {
        if (WindowDescription::pageIndexOf(parent) >= 0) {
            const ControlSpec& tabs = *WindowDescription::controlNamed("SSTab1");
            place.left += tabs.place.left;
            place.top += tabs.place.top;
            break;
        }
        const ControlSpec& frame = *WindowDescription::controlNamed(parent);
        place.left += frame.place.left;
        place.top += frame.place.top;
        parent = frame.parent;
    }
    return place;
}

int pixels(double twips) {
    return static_cast<int>(std::lround(twips / 15));
}

void makeControls(HWND window, HFONT font) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        if (WindowDescription::pageOf(spec) > 0 || spec.hidden)
            continue;
        const WindowClass::ControlClass control = WindowClass::controlClassOf(spec.kind);
        const WindowDescription::TwipRect place = placeOf(spec);
        wchar_t caption[64] = {};
        ::MultiByteToWideChar(CP_UTF8, 0, spec.caption, -1, caption, 64);
        HWND made = ::CreateWindowExW(control.extendedStyle, control.name, caption,
                                      WS_CHILD | WS_VISIBLE | control.style, pixels(place.left),
                                      pixels(place.top), pixels(place.width), pixels(place.height),
                                      window, nullptr, nullptr, nullptr);
        ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (spec.kind == ControlKind::Tabs) {
            for (const char* page : WindowDescription::kPageCaptions) {
                wchar_t text[16] = {};
                ::MultiByteToWideChar(CP_UTF8, 0, page, -1, text, 16);
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                ::SendMessageW(made, TCM_INSERTITEMW, 3, reinterpret_cast<LPARAM>(&item));
            }
        }
        if (spec.kind == ControlKind::FileList) {
            wchar_t header[] = L"Files";
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = pixels(place.width) - 4;
            column.pszText = header;
            ::SendMessageW(made, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                           ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"StandardControls";
    ::RegisterClassExW(&windowClass);
    const WindowDescription::TwipSize client = WindowDescription::kDesignClientSize;
    RECT outer{0, 0, pixels(client.width), pixels(client.height)};
    ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window =
        ::CreateWindowExW(0, L"StandardControls", L"Standard controls", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    LOGFONTW face{};
    face.lfHeight = -11; // 8.25 points at 96 DPI
    face.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(face.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    makeControls(window, ::CreateFontIndirectW(&face));
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    if (std::getenv("QUENDRAL_EXIT_WHEN_SHOWN") != nullptr) {
        std::puts("shown");
        std::fflush(stdout);
        ::ExitProcess(0);
    }
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
