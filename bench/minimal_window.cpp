// The yardsticks for Quendral's start-up: one empty Qt window, or with the argument "text" one
// window that shows a single line of text. Either prints "shown" once it is up and ends.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    const std::unique_ptr<QWidget> window =
        withText ? std::make_unique<QLabel>("Quendral") : std::make_unique<QWidget>();
    window->show();
    QTimer::singleShot(0, &app, [] {
        std::puts("shown");
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
