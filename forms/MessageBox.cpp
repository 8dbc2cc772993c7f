// The program's message box: one OK button, no icon, the program's title as caption.
#include "MessageBox.h"

#include "f_INI.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

namespace MessageBox {

namespace {

// Beside its caption a title bar holds an icon and up to three buttons; a box narrower than all
// of that gets its caption cut short by some window managers.
constexpr int kTitleBarRoomInLines = 12;

void showReal(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, f_INI::kProgramTitle, text, QMessageBox::Ok, owner);
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
        const QFontMetrics metrics = box.fontMetrics();
        const int captionRoom =
            metrics.horizontalAdvance(box.windowTitle()) + kTitleBarRoomInLines * metrics.height();
        // A longer text widens the box by itself; a minimum set on its label would keep the box
        // from wrapping it, and cut it off instead.
        if (label->sizeHint().width() < captionRoom)
            label->setMinimumWidth(captionRoom);
    }
    box.exec();
}

Shower& current() {
    static Shower shower = showReal;
    return shower;
}

} // namespace

void show(QWidget* owner, const QString& text) {
    current()(owner, text);
}

void setShower(Shower shower) {
    current() = shower ? std::move(shower) : Shower(showReal);
}

} // namespace MessageBox
