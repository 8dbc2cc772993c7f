// Tests of the program's message box as the user sees it.
#include "MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// captionRoom is the caption's width plus twelve line heights, a lower bound the box's width must
// reach so the title has room.
struct Seen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = 0;
    QString buttonText;
    int width = 0;
    int captionRoom = 0;
    bool textFits = false;
};

// Whether the label shows its whole text: on one line, or wrapped into lines that all fit.
bool showsWholeText(const QLabel& label) {
    if (label.wordWrap())
        return label.height() >= label.heightForWidth(label.width());
    return label.width() >= label.fontMetrics().horizontalAdvance(label.text());
}

// Shows a real box and reads it once it is up, then presses its one button.
Seen showAndRead(const QString& text) {
    Seen seen;
    // A zero-delay timer fires inside the box's own event loop while show blocks, so seen is still
    // alive when the lambda writes to it. An ASSERT in the lambda returns only from the lambda.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.buttonText = box->buttons().value(0)->text();
        seen.width = box->width();
        const QFontMetrics metrics = box->fontMetrics();
        seen.captionRoom = metrics.horizontalAdvance(seen.caption) + 12 * metrics.height();
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        seen.textFits = label && showsWholeText(*label);
        box->buttons().value(0)->click();
    });
    MessageBox::show(nullptr, text);
    return seen;
}

// The texts run from a single character to long sentences. Each box must carry the program's
// caption, no icon, and one button reading "OK" once the mnemonic ampersand is removed.
TEST(MessageBoxTest, OneOkButtonNoIconTheProgramsCaptionAndRoomForIt) {
    const QString texts[] = {
        "Nothing to do!", "x",
        "wavpack 5.6.0 cannot create self-extracting executables. Untick \"Create "
        "self-extracting executable\" to go on.",
        "The job could not be started: no terminal program was found (set TERMINAL or install "
        "xterm)."};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const Seen seen = showAndRead(text);
        EXPECT_EQ(seen.caption, "Quendral");
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_EQ(QString(seen.buttonText).remove(QChar('&')), "OK");
        EXPECT_GE(seen.width, seen.captionRoom);
        EXPECT_TRUE(seen.textFits);
    }
}

} // namespace
