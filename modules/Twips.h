// Twips (1/1440 inch), the unit of every window place and size, and the pixels of a screen of a
// given DPI.
#pragma once

namespace Twips {

// 1440 divided by the screen's logical dots per inch: 15 at 96 DPI.
double perPixel(int dpi);

// Rounded to the nearest pixel; each number on its own, so that places and sizes round alike on
// every toolkit.
int toPixels(double twips, int dpi);
double fromPixels(int pixels, int dpi);

} // namespace Twips
