// Conversion between twips (1/1440 inch), the unit of every window place and size, and pixels.
#include "Twips.h"

#include <QWidget>

#include <cmath>

namespace Twips {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

double perPixel(const QWidget& widget) {
    return kTwipsPerInch / widget.logicalDpiY();
}

// Each asking for the resolution goes through the widget's screen.
int toPixels(double twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

int toPixels(double twips, const QWidget& widget) {
    return toPixels(twips, perPixel(widget));
}

double fromPixels(int pixels, const QWidget& widget) {
    return pixels * perPixel(widget);
}

QRect toPixels(const QRectF& twips, double twipsPerPixel) {
    return {toPixels(twips.left(), twipsPerPixel), toPixels(twips.top(), twipsPerPixel),
            toPixels(twips.width(), twipsPerPixel), toPixels(twips.height(), twipsPerPixel)};
}

QRect toPixels(const QRectF& twips, const QWidget& widget) {
    return toPixels(twips, perPixel(widget));
}

QRectF fromPixels(const QRect& pixels, const QWidget& widget) {
    const double twipsPerPixel = perPixel(widget);
    return {pixels.left() * twipsPerPixel, pixels.top() * twipsPerPixel,
            pixels.width() * twipsPerPixel, pixels.height() * twipsPerPixel};
}

} // namespace Twips
