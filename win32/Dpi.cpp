// Twips (1/1440 inch), the unit of every window place and size, and the pixels of a window's
// screen at its DPI.
#include "Dpi.h"

#include <iterator>

namespace Twips {

namespace {
constexpr int kStandardDpi = 96;
}

int dpiOf(HWND window) {
    const UINT dpi = window != nullptr ? ::GetDpiForWindow(window) : ::GetDpiForSystem();
    return dpi != 0 ? static_cast<int>(dpi) : kStandardDpi;
}

void keepOwnLayout(HWND dialog) {
    using Behaviour = BOOL WINAPI(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    HMODULE user = ::GetModuleHandleW(L"user32.dll");
    const FARPROC address = ::GetProcAddress(user, "SetDialogDpiChangeBehavior");
    if (address == nullptr)
        return;
    // Through the type that stands for any routine, which converts to each without a warning.
    auto* keep = reinterpret_cast<Behaviour*>(reinterpret_cast<void (*)()>(address));
    keep(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

// Place and size are rounded each on its own, as the Linux windows do, so both draw alike.
RECT toPixels(const WindowDescription::TwipRect& twips, int dpi) {
    const int left = toPixels(twips.left, dpi);
    const int top = toPixels(twips.top, dpi);
    return {left, top, left + toPixels(twips.width, dpi), top + toPixels(twips.height, dpi)};
}

} // namespace Twips

SIZE captionSize(HWND control, HFONT font) {
    wchar_t text[256] = {};
    ::GetWindowTextW(control, text, static_cast<int>(std::size(text)));
    // Measured as the static draws it: the "&" that marks an Alt letter takes no room.
    const UINT prefix = (::GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    HDC context = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(context, font);
    RECT extent{};
    ::DrawTextW(context, text, -1, &extent, DT_CALCRECT | DT_SINGLELINE | prefix);
    ::SelectObject(context, old);
    ::ReleaseDC(control, context);
    return {extent.right - extent.left, extent.bottom - extent.top};
}
