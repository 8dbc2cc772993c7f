// Window placement helpers of m_Main: the top-most band and centring a form on its screen.
#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

namespace m_Main {

// Mode 0 leaves the top-most band, 1 joins it, 2 brings the window to the top of its band; any
// other mode does nothing. The window keeps its place and size, and is activated.
void SetTopMost(QWidget& window, int mode);

// Where a form of the given outer size stands when centred on a screen of the given size, all in
// twips: x is Left, y is Top.
QPointF centredPlace(const QSizeF& screen, const QSizeF& form);

// Centres the form's outer frame on its screen. A form that can't be moved (minimized, maximized
// or full screen) stays where it is.
void CenterForm(QWidget& form);

} // namespace m_Main
