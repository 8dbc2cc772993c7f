// Window placement helpers of m_Main: the top-most band and centring a window on its screen.
#include "WindowPlacement.h"

namespace m_Main {

void SetTopMost(HWND window, int mode) {
    HWND placeAfter = nullptr;
    switch (mode) {
    case 0:
        placeAfter = HWND_NOTOPMOST;
        break;
    case 1:
        placeAfter = HWND_TOPMOST;
        break;
    case 2:
        placeAfter = HWND_TOP;
        break;
    default:
        return;
    }
    ::SetWindowPos(window, placeAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The open-file dialog's centring rule serves every window that is centred on the screen.
void CenterForm(HWND window) {
    if (::IsIconic(window) || ::IsZoomed(window))
        return;
    RECT outer{};
    if (!::GetWindowRect(window, &outer))
        return;
    const f_commdlg::WindowPosition place = f_commdlg::centreOnScreen(
        screenOf(window), {outer.left, outer.top, outer.right, outer.bottom});
    ::SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

f_commdlg::WindowRect screenOf(HWND window) {
    HWND owner = window != nullptr ? ::GetWindow(window, GW_OWNER) : nullptr;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(
        ::MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcMonitor;
    return {area.left, area.top, area.right, area.bottom};
}

} // namespace m_Main
