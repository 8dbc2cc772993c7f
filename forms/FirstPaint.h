// Ending the program once its window has been painted for the first time: start-up is timed to
// what the user sees, and a test of the installed program checks that its window comes up.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace FirstPaint {

// Prints "shown" and quits the event loop once `window` has been painted. Every widget of a window
// is painted in the same pass as the window itself, so a call queued at the window's own paint
// runs when the whole window is done.
inline void reportAndQuit(QWidget& window) {
    class Watch : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                QTimer::singleShot(0, QCoreApplication::instance(), [] {
                    std::puts("shown");
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
            return false;
        }
    };
    window.installEventFilter(new Watch(&window));
}

} // namespace FirstPaint
