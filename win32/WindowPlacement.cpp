// Window placement helpers of m_Main: the top-most band and centring a window on its screen.
#include "WindowPlacement.h"

#include "f_commdlg.h"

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
    const f_commdlg::WindowPosition place =
        f_commdlg::centreOnScreen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                                  {outer.left, outer.top, outer.right, outer.bottom});
    ::SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace m_Main
