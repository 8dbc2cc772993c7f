// The main window: the file list, the buttons and the three job pages.
#pragma once

#include "MainController.h"
#include "WindowDescription.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QRadioButton;
class FileListView;
class TabControl;

class frmMain : public QWidget, private MainSurface {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // What the window does; it holds every control's value, made or not.
    MainController& controller() { return m_controller; }

    // The controls of the "Hybrid" and "Unpack" pages are made when their page is first shown,
    // from the values the controller holds for them.

    // The control of that name, made with its page if that page has not been shown yet; nullptr
    // when the window has no control of that name.
    QWidget* controlNamed(std::string_view name);
    // The control of that name if it has been made, else nullptr.
    template <class Control> Control* made(std::string_view name) const {
        const auto found = m_controlsByName.find(name);
        return found == m_controlsByName.end() ? nullptr : qobject_cast<Control*>(found->second);
    }

    // The index of the selected job page: 0 "Lossless", 1 "Hybrid", 2 "Unpack".
    int Tab() const;

    // Whether "On Top" is pressed.
    bool isOnTop() const;

    // The window's place (its frame's top left corner) and outer size in twips. The outer size is
    // the client area inside the frame the layout rules were drawn for, whatever frame the desktop
    // draws: so it is known before the window is first shown, and a stored size comes back alike.
    QRectF outerGeometryTwips() const;
    // Move or resize the window as the user would; the resize handling runs at once, also before
    // the window is first shown.
    void moveTwips(const QPointF& place);
    void resizeOuterTwips(const QSizeF& outer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // What the controller asks of the window.
    void showValue(const WindowDescription::ControlSpec& control) override;
    void showState(const WindowDescription::ControlSpec& control) override;
    void setTopMost(bool onTop) override;
    int activePage() const override;
    std::vector<ListEntry> entries() const override;
    void addFiles() override;
    void removeSelected() override;
    void clearEntries() override;
    void focusFileList() override;
    int columnCount() const override;
    int columnWidth(int column) const override;
    void setColumnWidth(int column, int pixels) override;
    void showMessage(const std::string& text) override;
    std::string browseForFolder(const std::string& title) override;
    void showAbout(bool onTop) override;
    int dpi() const override;
    WindowDescription::TwipRect outerGeometry() const override;
    void restorePlacement(const RestoredPlacement& placement) override;
    bool shownMinimized() const override;
    bool shownMaximized() const override;
    ScreenPlace::Rect frameOnDesktop() const override;
    std::vector<ScreenPlace::Rect> screenAreas() const override;
    void moveFrameTo(int left, int top) override;
    std::string passwordChar(const WindowDescription::ControlSpec& box) const override;

    void makeControls(std::initializer_list<int> pages);
    void makeControl(const WindowDescription::ControlSpec& spec, int dpi);
    QWidget* parentOf(const WindowDescription::ControlSpec& spec);
    void forwardChanges(const WindowDescription::ControlSpec& spec, QWidget* control);
    void makePage(int page);
    void addPageKeys();
    void setKeyOrder();
    void layOut();
    void tellMinimumSize();
    WindowDescription::MainWindowLayout currentLayout() const;
    QSizeF clientSizeTwips() const;

    MainController m_controller{*this};
    TabControl* m_tabs = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    FileListView* m_files = nullptr;
    // The controls made so far, looked up in a table: a search of the widget tree, run for every
    // control at start, walks past every inner part of every control.
    std::map<std::string, QWidget*, std::less<>> m_controlsByName;
    std::vector<bool> m_pageMade;
};

// Selects or clears an option button. Clearing works also in an exclusive group, so a group can be
// left with none selected, as a restored setting may ask.
void setOptionButtonValue(QRadioButton& button, bool selected);
