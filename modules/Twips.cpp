// Twips (1/1440 inch), the unit of every window place and size, and the pixels of a screen of a
// given DPI.
#include "Twips.h"

#include <cmath>

namespace Twips {

namespace {
constexpr double kTwipsPerInch = 1440;
}

double perPixel(int dpi) {
    return kTwipsPerInch / dpi;
}

int toPixels(double twips, int dpi) {
    return static_cast<int>(std::lround(twips / perPixel(dpi)));
}

double fromPixels(int pixels, int dpi) {
    return pixels * perPixel(dpi);
}

} // namespace Twips
