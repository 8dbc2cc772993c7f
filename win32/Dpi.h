// Twips (1/1440 inch), the unit of every window place and size, and the pixels of a window's
// screen at its DPI.
#pragma once

#include "Twips.h"
#include "WindowDescription.h"

#include <windows.h>

namespace Twips {

// The logical dots per inch of the window's screen: 96 unless the system says otherwise.
int dpiOf(HWND window);

RECT toPixels(const WindowDescription::TwipRect& twips, int dpi);

// The dialog keeps the window's own layout when its DPI changes: the dialog manager neither
// resizes it nor moves or re-fonts its controls. Systems before Windows 10 1703 do neither anyway.
void keepOwnLayout(HWND dialog);

} // namespace Twips

// The size in pixels of the control's caption written in the font.
SIZE captionSize(HWND control, HFONT font);
