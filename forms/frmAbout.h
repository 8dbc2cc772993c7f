// The about window: the program's name, version and author, and links to its pages.
#pragma once

#include "AboutController.h"

#include <QDialog>
#include <QUrl>

#include <array>
#include <functional>

class QLabel;

class frmAbout : public QDialog, private AboutSurface {
    Q_OBJECT
public:
    // Hands a link to the user's mail program or browser; failures are ignored.
    using LinkOpener = std::function<void(const QUrl&)>;
    // Replaces the link opener (tests watch it); an empty function restores the system's.
    static void setLinkOpener(LinkOpener opener);

    // Top-most when the main window is.
    explicit frmAbout(bool mainWindowOnTop, QWidget* parent = nullptr);

    // The three description labels: 0 the author, 1 the e-mail address, 2 the product name.
    QLabel* lblDescription(int index) const { return m_descriptions.at(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A link label is a stop of the Tab key that Enter and Space open.
    QLabel* addLabel(const QString& name, const QString& caption, double left, double top,
                     bool link);
    void createControls();
    // What the controller asks of the window.
    void showLook(int index) override;
    void openLink(const std::string& target) override;
    int descriptionIndexOf(const QObject* control) const;

    AboutController m_controller{*this};
    bool m_onTop;
    std::array<QLabel*, 3> m_descriptions{};
    QLabel* m_picture = nullptr;
};
