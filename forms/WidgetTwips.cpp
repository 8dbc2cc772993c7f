// Twips and the pixels of a widget's screen.
#include "WidgetTwips.h"

#include <QWidget>

namespace Twips {

// Each asking for the resolution goes through the widget's screen.
int dpiOf(const QWidget& widget) {
    return widget.logicalDpiY();
}

double perPixel(const QWidget& widget) {
    return perPixel(dpiOf(widget));
}

int toPixels(double twips, const QWidget& widget) {
    return toPixels(twips, dpiOf(widget));
}

double fromPixels(int pixels, const QWidget& widget) {
    return fromPixels(pixels, dpiOf(widget));
}

QRect toPixels(const QRectF& twips, int dpi) {
    return {toPixels(twips.left(), dpi), toPixels(twips.top(), dpi), toPixels(twips.width(), dpi),
            toPixels(twips.height(), dpi)};
}

QRect toPixels(const QRectF& twips, const QWidget& widget) {
    return toPixels(twips, dpiOf(widget));
}

QRectF fromPixels(const QRect& pixels, const QWidget& widget) {
    const double twipsPerPixel = perPixel(widget);
    return {pixels.left() * twipsPerPixel, pixels.top() * twipsPerPixel,
            pixels.width() * twipsPerPixel, pixels.height() * twipsPerPixel};
}

} // namespace Twips
