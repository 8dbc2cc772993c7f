// The yardsticks for Quendral's start-up: one empty Qt window, or with the argument "text" one
// window that shows a single line of text. Either prints "shown" once it is painted and ends.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    const std::unique_ptr<QWidget> window =
        withText ? std::make_unique<QLabel>("Quendral") : std::make_unique<QWidget>();
    FirstPaint::reportAndQuit(*window);
    window->show();
    return QApplication::exec();
}
