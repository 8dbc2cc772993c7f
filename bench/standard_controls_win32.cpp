// The floor of the Windows start-up benchmark: a program with Quendral's manifest that makes the
// standard controls Quendral's window shows at start (the first page's, at their places, in the
// dialog font) and shows them, with none of Quendral's own work. With QUENDRAL_EXIT_WHEN_SHOWN
// set it prints "shown" once it is up and ends.
#include "Look.h"
#include "Twips.h"
#include "WideText.h"
#include "WindowClass.h"
#include "WindowDescription.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

// The design was drawn at 96 DPI, where the benchmark runs.
constexpr int kDpi = 96;

// Works at the fixed 96 DPI rather than the machine's own DPI, so every control gets the same size
// wherever the benchmark runs.
int pixels(double twips) {
    return Twips::toPixels(twips, kDpi);
}

// At their design places: the pages' contents count from the tab control's design corner.
void makeControls(HWND window, HFONT font) {
    // The tab control's design rectangle is read once and its top-left corner is passed for every
    // control.
    const WindowDescription::TwipRect tabs = WindowDescription::controlNamed("SSTab1")->place;
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        // Only controls that are not hidden and whose page is 0 or less are made.
        if (WindowDescription::pageOf(spec) > 0 || spec.hidden)
            continue;
        const WindowClass::ControlClass control = WindowClass::controlClassOf(spec.kind);
        // Only left and top are shifted by the origin; width and height are converted unchanged.
        const WindowDescription::TwipPoint origin =
            WindowDescription::containerOrigin(spec.parent, {tabs.left, tabs.top});
        const WindowDescription::TwipRect& place = spec.place;
        HWND made = ::CreateWindowExW(
            control.extendedStyle, control.name, platform::widen(spec.caption).c_str(),
            WS_CHILD | WS_VISIBLE | control.style, pixels(origin.left + place.left),
            pixels(origin.top + place.top), pixels(place.width), pixels(place.height), window,
            nullptr, nullptr, nullptr);
        ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Adds one tab for each caption in kPageCaptions, in that order, at indexes 0, 1, 2 and so
        // on.
        if (spec.kind == ControlKind::Tabs) {
            int index = 0;
            for (const char* page : WindowDescription::kPageCaptions) {
                std::wstring text = platform::widen(page);
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = text.data();
                ::SendMessageW(made, TCM_INSERTITEMW, static_cast<WPARAM>(index++),
                               reinterpret_cast<LPARAM>(&item));
            }
        }
        if (spec.kind == ControlKind::FileList) {
            std::wstring header = platform::widen(WindowDescription::kFileListHeader);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            // The single column is 4 pixels narrower than the list, so a list 400 pixels wide gets
            // a column 396 wide.
            column.cx = pixels(place.width) - 4;
            column.pszText = header.data();
            ::SendMessageW(made, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The list view, tab and bar classes must be registered before CreateWindowExW can make
    // controls of those classes.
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
    // The design client size in pixels is widened by the frame and caption, so the window's client
    // area matches the design.
    RECT outer{0, 0, pixels(client.width), pixels(client.height)};
    ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window =
        ::CreateWindowExW(0, L"StandardControls", L"Standard controls", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    // Each control gets the font without being redrawn, because the window is shown and painted
    // only after all of them are made.
    makeControls(window, createWindowFont(kDpi));
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    // UpdateWindow has already sent the paint message, so "shown" is printed only once the window
    // has been painted.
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
    // GetMessageW returns 0 on WM_QUIT, and that message's wParam holds the exit code.
    return static_cast<int>(message.wParam);
}
