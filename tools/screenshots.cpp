// Makes a picture of each job page and of the about window: as it opens, with the keyboard focus
// moved to a link by Tab, and in a high-contrast palette with the mouse over the address:
// quendral_screenshots <folder>.
#include "TabControl.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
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

// Black, white text and yellow links, as the desktops' high-contrast themes draw them.
QPalette highContrast() {
    QPalette palette(Qt::white, Qt::black);
    palette.setColor(QPalette::Link, Qt::yellow);
    return palette;
}

void hover(QLabel& label) {
    const QPointF inside(2, 2);
    QMouseEvent move(QEvent::MouseMove, inside, label.mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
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
    if (!save(about, folder, "about.png"))
        return 1;
    QApplication::setActiveWindow(&about);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    if (!save(about, folder, "about-focus.png"))
        return 1;
    about.close();
    QApplication::setPalette(highContrast());
    frmAbout dark(false);
    dark.show();
    hover(*dark.lblDescription(1));
    return save(dark, folder, "about-high-contrast.png") ? 0 : 1;
}
