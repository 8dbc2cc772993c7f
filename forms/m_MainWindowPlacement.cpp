// Window placement helpers of m_Main: the top-most band and centring a form on its screen.
#include "m_MainWindowPlacement.h"

#include "WidgetTwips.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace m_Main {

namespace {

enum TopMostMode { kLeaveTopMost = 0, kJoinTopMost = 1, kToTopOfBand = 2 };

// A window that exists on the screen switches the band on its native window, which keeps its id,
// place and size: re-creating it would make it flicker and lose it for screen readers. A window
// not made yet only records the wish.
void setStaysOnTop(QWidget& window, bool onTop) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (QWindow* native = window.windowHandle()) {
        window.overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        window.setWindowFlags(flags);
    }
}

bool canMove(const QWidget& form) {
    return !(form.windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void SetTopMost(QWidget& window, int mode) {
    switch (mode) {
    case kLeaveTopMost:
        setStaysOnTop(window, false);
        break;
    case kJoinTopMost:
        setStaysOnTop(window, true);
        break;
    case kToTopOfBand:
        break;
    default:
        return;
    }
    window.raise();
    window.activateWindow();
}

QPointF centredPlace(const QSizeF& screen, const QSizeF& form) {
    return {screen.width() / 2 - form.width() / 2, screen.height() / 2 - form.height() / 2};
}

void CenterForm(QWidget& form) {
    const QScreen* screen = form.screen();
    if (screen == nullptr || !canMove(form))
        return;
    const QRectF outer = Twips::fromPixels(form.frameGeometry(), form);
    const QRectF screenArea = Twips::fromPixels(screen->geometry(), form);
    const QPointF place = centredPlace(screenArea.size(), outer.size()) + screenArea.topLeft();
    form.move(Twips::toPixels(QRectF(place, outer.size()), form).topLeft());
}

} // namespace m_Main
