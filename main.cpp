// Starts Quendral with its main window.
#include "FirstPaint.h"
#include "SessionEnd.h"
#include "frmMain.h"

#include <QApplication>

// With QUENDRAL_EXIT_WHEN_SHOWN set, the program prints "shown" once its window is painted and
// ends: the start-up benchmark measures the time until then.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    frmMain window;
    const SessionEnd sessionEnd(window);
    if (qEnvironmentVariableIsSet("QUENDRAL_EXIT_WHEN_SHOWN"))
        FirstPaint::reportAndQuit(window);
    window.show();
    return QApplication::exec();
}
