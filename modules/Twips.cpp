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

int toPixels(double twips, const QWidget& widget) {
    return static_cast<int>(std::lround(twips / perPixel(widget)));
}

double fromPixels(int pixels, const QWidget& widget) {
    return pixels * perPixel(widget);
}

QRect toPixels(const QRectF& twips, const QWidget& widget) {
    return {toPixels(twips.left(), widget), toPixels(twips.top(), widget),
            toPixels(twips.width(), widget), toPixels(twips.height(), widget)};
}

QRectF fromPixels(const QRect& pixels, const QWidget& widget) {
    return {fromPixels(pixels.left(), widget), fromPixels(pixels.top(), widget),
            fromPixels(pixels.width(), widget), fromPixels(pixels.height(), widget)};
}

} // namespace Twips
