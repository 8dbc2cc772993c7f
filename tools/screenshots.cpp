// Makes a picture of each job page of the main window: quendral_screenshots <folder>.
#include "TabControl.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    frmMain window;
    window.show();
    auto* tabs = window.findChild<TabControl*>("SSTab1");
    const char* const pages[] = {"lossless.png", "hybrid.png", "unpack.png"};
    for (int page = 0; page < 3; ++page) {
        tabs->setTab(page);
        QApplication::processEvents();
        if (!window.grab().save(folder.filePath(pages[page]))) {
            std::fprintf(stderr, "cannot write %s\n", pages[page]);
            return 1;
        }
    }
    return 0;
}
