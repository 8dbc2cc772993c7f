// Makes a picture of each job page and of the about window: quendral_screenshots <folder>.
#include "TabControl.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool save(QWidget& window, const QDir& folder, const char* name) {
    QApplication::processEvents();
    if (window.grab().save(folder.filePath(name)))
        return true;
    std::fprintf(stderr, "cannot write %s\n", name);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The pictures show the window as it first starts, whatever the user's own settings hold.
    const QTemporaryDir noSettings;
    qputenv("XDG_CONFIG_HOME", noSettings.path().toLocal8Bit());
    frmMain window;
    window.show();
    auto* tabs = window.findChild<TabControl*>("SSTab1");
    const char* const pages[] = {"lossless.png", "hybrid.png", "unpack.png"};
    for (int page = 0; page < 3; ++page) {
        tabs->setTab(page);
        if (!save(window, folder, pages[page]))
            return 1;
    }
    frmAbout about(false);
    about.show();
    return save(about, folder, "about.png") ? 0 : 1;
}
