// Runs the window tests inside one QApplication on Qt's offscreen platform.
#include "platform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests close main windows; that must not end the modal loops of later tests.
    app.setQuitOnLastWindowClosed(false);
    // The catalogue as the build made it; the language is each test's own.
    platform::setCatalogueFolderForTests(QUENDRAL_CATALOGUE_FOLDER);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
