// Starts Quendral with its main window.
#include "FirstPaint.h"
#include "SessionEnd.h"
#include "frmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// With QUENDRAL_EXIT_WHEN_SHOWN set, the program prints "shown" once its window is painted and
// ends: the start-up benchmark measures the time until then.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt's own words, in the file dialog and on the message box's button, in the user's language
    // too, where the system has Qt's translations.
    QTranslator qtWords;
    if (qtWords.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);
    frmMain window;
    const SessionEnd sessionEnd(window);
    if (qEnvironmentVariableIsSet("QUENDRAL_EXIT_WHEN_SHOWN"))
        FirstPaint::reportAndQuit(window);
    window.show();
    return QApplication::exec();
}
