// Conversion between twips (1/1440 inch), the unit of every window place and size, and pixels.
#pragma once

#include <QRect>
#include <QRectF>

class QWidget;

namespace Twips {

// 1440 divided by the logical dots per inch of the widget's screen: 15 at 96 DPI.
double perPixel(const QWidget& widget);

int toPixels(double twips, const QWidget& widget);
// For many numbers at once: the resolution is asked once, not for each.
int toPixels(double twips, double twipsPerPixel);
double fromPixels(int pixels, const QWidget& widget);

QRect toPixels(const QRectF& twips, const QWidget& widget);
// For many rectangles at once: the resolution is asked once, not for each.
QRect toPixels(const QRectF& twips, double twipsPerPixel);
QRectF fromPixels(const QRect& pixels, const QWidget& widget);

} // namespace Twips
