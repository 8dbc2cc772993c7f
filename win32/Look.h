// The look both windows share: one 8.25-point dialog font, as the window's sizes were drawn for.
#pragma once

#include <windows.h>

// The font at the DPI of the screen the window stands on; the caller deletes it.
HFONT createWindowFont(int dpi, int weight = FW_NORMAL, bool underline = false);
