// The main window: the file list, the buttons and the three job pages.
#pragma once

#include "JobBuilder.h"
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

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // The controls of the "Hybrid" and "Unpack" pages are made when their page is first shown:
    // until then the window holds their values, and their dependent states follow from those
    // values when they are made.

    // The control of that name, made with its page if that page has not been shown yet; nullptr
    // when the window has no control of that name.
    QWidget* controlNamed(std::string_view name);
    // The control of that name if it has been made, else nullptr.
    template <class Control> Control* made(std::string_view name) const {
        const auto found = m_controlsByName.find(name);
        return found == m_controlsByName.end() ? nullptr : qobject_cast<Control*>(found->second);
    }

    // A check box's value as the settings file holds it, made or not: 0 clear, 1 checked,
    // 2 grayed (a push button that stays down takes only 0 and 1). Setting it runs the rules of
    // the controls that depend on it, as a click would.
    int checkValue(std::string_view name) const;
    void setCheckValue(std::string_view name, int value);
    // A text box's text, made or not.
    QString text(std::string_view name) const;
    void setText(std::string_view name, const QString& text);

    // The index of the selected job page: 0 "Lossless", 1 "Hybrid", 2 "Unpack".
    int Tab() const;

    // Whether "On Top" is pressed.
    bool isOnTop() const;

    // Writes the settings as closing does, the window staying as it is.
    void saveSettings();

    // The window's place (its frame's top left corner) and outer size in twips. The outer size is
    // the client area inside the frame the layout rules were drawn for, whatever frame the desktop
    // draws: so it is known before the window is first shown, and a stored size comes back alike.
    QRectF outerGeometryTwips() const;
    // Move or resize the window as the user would; the resize handling runs at once, also before
    // the window is first shown.
    void moveTwips(const QPointF& place);
    void resizeOuterTwips(const QSizeF& outer);
    // While the layout is held, moves and resizes lay nothing out; releasing it lays the window
    // out once, at the size it has then.
    void holdLayout();
    void releaseLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<const char*> makeControls(std::initializer_list<int> pages);
    void makeControl(const WindowDescription::ControlSpec& spec, int dpi);
    QWidget* parentOf(const WindowDescription::ControlSpec& spec);
    void takeHeldValue(const WindowDescription::ControlSpec& spec);
    void connectRulesAndBrowsing(const std::vector<const char*>& madeNames);
    void makePage(int page);
    void setKeyOrder();
    void connectButtons();
    void applyRulesOf(std::string_view checkBox);
    void applyRule(const WindowDescription::DependentRule& rule);
    void browseInto(const char* buttonName, const char* boxName);
    void showAbout();
    void load();
    void keepOnAScreen();
    void go();
    void showCleanedBoxes(const JobBuilder::CleanedBoxes& cleaned);
    void layOut();
    void tellMinimumSize();
    WindowDescription::MainWindowLayout currentLayout() const;
    QSizeF clientSizeTwips() const;

    // What a check box or a text box not made yet holds.
    struct HeldValue {
        int check = 0;
        QString text;
    };

    TabControl* m_tabs = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    FileListView* m_files = nullptr;
    // The controls made so far, looked up in a table: a search of the widget tree, run for every
    // control at start, walks past every inner part of every control.
    std::map<std::string, QWidget*, std::less<>> m_controlsByName;
    std::map<std::string, HeldValue, std::less<>> m_held;
    std::vector<bool> m_pageMade;
    bool m_layoutHeld = false;
};

// Selects or clears an option button. Clearing works also in an exclusive group, so a group can be
// left with none selected, as a restored setting may ask.
void setOptionButtonValue(QRadioButton& button, bool selected);
