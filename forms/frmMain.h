// The main window: the file list, the buttons and the three job pages.
#pragma once

#include "JobBuilder.h"
#include "WindowDescription.h"

#include <QRectF>
#include <QWidget>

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

    // Every named control, in the order in which the settings store visits them.
    const std::vector<QWidget*>& controls() const { return m_controls; }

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
    void createControls();
    void setKeyOrder();
    void sizeLabelsToCaptions();
    void connectHandlers();
    double checkValue(const char* name) const;
    void applyRule(const WindowDescription::DependentRule& rule);
    void browseInto(const char* buttonName, const char* boxName);
    void showAbout();
    void load();
    void go();
    void showCleanedBoxes(const JobBuilder::CleanedBoxes& cleaned);
    void layOut();
    void tellMinimumSize();
    WindowDescription::MainWindowLayout currentLayout() const;
    QSizeF clientSizeTwips() const;

    // Looked up in a table: a search of the widget tree, run for every control at start, walks
    // past every inner part of every control.
    template <class Control> Control* control(const char* name) const {
        const auto found = m_controlsByName.find(std::string_view(name));
        return found == m_controlsByName.end() ? nullptr : qobject_cast<Control*>(found->second);
    }

    TabControl* m_tabs = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    FileListView* m_files = nullptr;
    std::vector<QWidget*> m_controls;
    std::map<std::string, QWidget*, std::less<>> m_controlsByName;
    bool m_layoutHeld = false;
};

// Selects or clears an option button. Clearing works also in an exclusive group, so a group can be
// left with none selected, as a restored setting may ask.
void setOptionButtonValue(QRadioButton& button, bool selected);
