// Starts Quendral with its main window.
#include "frmMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

// With QUENDRAL_EXIT_WHEN_SHOWN set, the program prints "shown" once its window is up and ends:
// the start-up benchmark measures the time until then.
static void exitWhenShownIfAsked(QApplication& app) {
    if (!qEnvironmentVariableIsSet("QUENDRAL_EXIT_WHEN_SHOWN"))
        return;
    QTimer::singleShot(0, &app, [] {
        std::puts("shown");
        std::fflush(stdout);
        QApplication::quit();
    });
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    frmMain window;
    window.show();
    exitWhenShownIfAsked(app);
    return QApplication::exec();
}
