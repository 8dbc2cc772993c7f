// The look both windows share: Fusion with tighter check boxes, and one 8.25-point sans-serif font.
#pragma once

class QFont;
class QWidget;

namespace Look {

// Liberation Sans at 8.25 points: Arial's metrics, for which the window's sizes were drawn.
QFont windowFont();

// Makes the shared style and font the application's and the window's, so every control is made
// with them. Windows call it before they create their controls, which would otherwise be laid
// out anew.
void apply(QWidget& window);

} // namespace Look
