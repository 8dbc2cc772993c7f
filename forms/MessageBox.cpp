// The program's message box: one OK button, no icon, the program's title as caption.
#include "MessageBox.h"

#include "f_INI.h"

#include <QMessageBox>

namespace MessageBox {

namespace {

void showReal(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, f_INI::kProgramTitle, text, QMessageBox::Ok, owner);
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
