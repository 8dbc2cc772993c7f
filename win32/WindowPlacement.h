// Window placement helpers of m_Main: the top-most band and centring a window on its screen.
#pragma once

#include "f_commdlg.h"

#include <windows.h>

namespace m_Main {

// Mode 0 leaves the top-most band, 1 joins it, 2 brings the window to the top of its band; any
// other mode does nothing. The window keeps its place and size, and is activated.
void SetTopMost(HWND window, int mode);

// Centres the window's outer frame on its screen. A window that can't be moved (minimized or
// maximized) stays where it is.
void CenterForm(HWND window);

// The monitor a window belongs on: its owner's when it has one, else its own; the primary monitor
// for no window.
f_commdlg::WindowRect screenOf(HWND window);

} // namespace m_Main
