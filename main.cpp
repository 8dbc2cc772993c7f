// Starts Quendral with its main window.
#include "frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    frmMain window;
    window.show();
    return QApplication::exec();
}
