// The look both windows share: Fusion with tighter check boxes, and one 8.25-point sans-serif font.
#pragma once

class QFont;
class QWidget;

namespace Look {

// Liberation Sans at 8.25 points: Arial's metrics, for which the window's sizes were drawn.
QFont windowFont();

// Gives the window and every control already on it the shared style and font.
void apply(QWidget& window);

} // namespace Look
