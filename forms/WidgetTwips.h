// Twips and the pixels of a widget's screen.
#pragma once

#include "Twips.h"

#include <QRect>
#include <QRectF>

class QWidget;

namespace Twips {

// The logical dots per inch of the widget's screen.
int dpiOf(const QWidget& widget);

double perPixel(const QWidget& widget);
int toPixels(double twips, const QWidget& widget);
double fromPixels(int pixels, const QWidget& widget);

QRect toPixels(const QRectF& twips, const QWidget& widget);
// For many rectangles at once: the resolution is asked once, not for each.
QRect toPixels(const QRectF& twips, int dpi);
QRectF fromPixels(const QRect& pixels, const QWidget& widget);

} // namespace Twips
