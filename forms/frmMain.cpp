// The main window: the file list, the buttons and the three job pages.
#include "frmMain.h"

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName("frmMain");
    setWindowTitle("Quendral");
}
