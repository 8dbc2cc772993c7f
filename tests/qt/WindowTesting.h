// Helpers for tests and benchmarks that work real Qt widgets: finding controls, dropping files,
// answering the open-file dialog.
#pragma once

#include "JobBuilder.h"
#include "MessageBox.h"
#include "ScratchFolder.h"
#include "frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMimeData>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The child control of that name, reported as a failure when there is none.
template <class W = QWidget> W* child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The main window's control of that name, made with its page if that page was not shown yet.
template <class W = QWidget> W* child(frmMain& window, const char* name) {
    auto* found = qobject_cast<W*>(window.controlNamed(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Every control the window has made draws the state its controller holds for it: shown or
// hidden, enabled or grayed out. The rules that give those states are the controller's.
inline void expectDrawsTheControllersStates(frmMain& window) {
    for (const WindowDescription::ControlSpec& spec : WindowDescription::mainWindowControls()) {
        const QWidget* widget = window.made<QWidget>(spec.name);
        if (!widget)
            continue;
        const ControlValues::ControlValue& value = window.controller().values().valueOf(spec);
        EXPECT_EQ(!widget->isHidden(), value.shown) << spec.name;
        EXPECT_EQ(widget->isEnabled(), value.enabled) << spec.name;
    }
}

// Catches what "Go" would show and start: the messages and the job scripts it writes.
struct CaughtGo {
    CaughtGo() {
        MessageBox::setShower([this](QWidget*, const QString& text) { messages.push_back(text); });
        JobBuilder::setScriptStarter([this](const std::string& script, const std::string&) {
            scripts.push_back(readFile(script));
            return succeeded();
        });
    }
    CaughtGo(const CaughtGo&) = delete;
    CaughtGo& operator=(const CaughtGo&) = delete;
    ~CaughtGo() {
        MessageBox::setShower({});
        JobBuilder::setScriptStarter({});
    }

    std::vector<QString> messages;
    std::vector<std::string> scripts;
};

inline QList<QUrl> fileUrls(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    return urls;
}

struct DropOutcome {
    bool entered = false;  // the target took the drag when it came in
    bool accepted = false; // the drop itself was accepted, which the source reads as a move
};

// The text/uri-list a file manager hands over: the bytes of each path percent-encoded, whatever
// their encoding, each line ended by CR LF.
inline QByteArray uriList(const std::vector<std::string>& paths) {
    QByteArray list;
    for (const std::string& path : paths)
        list += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    return list;
}

// Drags the data over `target` at `where` and lets go, the way the window system delivers a drop
// to the window holding it; a drag that is not taken in is not dropped.
inline DropOutcome dragAndDrop(QWidget& target, const QMimeData& data, Qt::DropActions actions,
                               QPoint where) {
    QWidget* window = target.window();
    const QPoint at = target.mapTo(window, where);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &enter);
    if (!enter.isAccepted())
        return {};
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &drop);
    return {true, drop.isAccepted()};
}

inline DropOutcome dragAndDrop(QWidget& target, const QList<QUrl>& urls, Qt::DropActions actions,
                               QPoint where) {
    QMimeData data;
    data.setUrls(urls);
    return dragAndDrop(target, data, actions, where);
}

// Drops a file manager's URI list of the paths, byte for byte.
inline DropOutcome dragAndDropPaths(QWidget& target, const std::vector<std::string>& paths,
                                    Qt::DropActions actions, QPoint where) {
    QMimeData data;
    data.setData("text/uri-list", uriList(paths));
    return dragAndDrop(target, data, actions, where);
}

// Types the text into the open-file dialog's name box in `folder` and presses "Open" when it is
// offered.
inline void typeAndOpen(QFileDialog& dialog, const std::string& folder, const QString& text) {
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText(text);
    QPushButton* open =
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
    if (open->isEnabled())
        open->click();
}

// The file types the dialog's type box offers, in order.
inline QStringList comboTexts(QFileDialog& dialog) {
    QStringList texts;
    const auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Matches the file types offered when tracks are added.
inline auto offersTrackFileTypes() {
    return ::testing::ElementsAre("WavPack and Wave files (*.wv,*.wav)", "Wave files (*.wav)",
                                  "WavPack files (*.wv)", "All files (*.*)");
}
