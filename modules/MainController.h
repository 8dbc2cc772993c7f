// What the main window does, whatever toolkit draws it: it holds the value of every control, made
// or not, restores and saves them, keeps the rules that follow from them, and runs "Go", the
// buttons, the browsing and On Top.
#pragma once

#include "FormModel.h"
#include "ListEntry.h"
#include "WindowDescription.h"

#include <string>
#include <string_view>
#include <vector>

// What the controller asks of the window that shows it. A control the window has not made yet is
// passed over: the window makes it from the controller's values when it first shows.
class MainSurface {
public:
    virtual ~MainSurface() = default;

    // The control shows the value, or the visibility and state, the controller holds for it now.
    virtual void showValue(const WindowDescription::ControlSpec& control) = 0;
    virtual void showState(const WindowDescription::ControlSpec& control) = 0;
    virtual void setTopMost(bool onTop) = 0;
    // The index of the selected job page.
    virtual int activePage() const = 0;

    // The file list and its columns, their widths in pixels, counted from 0.
    virtual std::vector<ListEntry> entries() const = 0;
    virtual void addFiles() = 0;
    virtual void removeSelected() = 0;
    virtual void clearEntries() = 0;
    virtual void focusFileList() = 0;
    virtual int columnCount() const = 0;
    virtual int columnWidth(int column) const = 0;
    virtual void setColumnWidth(int column, int pixels) = 0;

    // The program's message box, the folder dialog (empty when cancelled), the about window.
    virtual void showMessage(const std::string& text) = 0;
    virtual std::string browseForFolder(const char* title) = 0;
    virtual void showAbout(bool onTop) = 0;

    // The window's logical dots per inch; its place (the frame's top left corner) and outer size
    // in twips, the outer size being the client area inside the frame the layout rules were drawn
    // for, whatever frame the desktop draws, so that a stored size comes back alike.
    virtual int dpi() const = 0;
    virtual WindowDescription::TwipRect outerGeometry() const = 0;
    // Move or resize the window as the user would; the resize handling runs.
    virtual void moveTo(double left, double top) = 0;
    virtual void resizeOuter(double width, double height) = 0;
    // The restore sets the place and size one bound at a time, then tells when it has set them:
    // a window may lay itself out once then.
    virtual void boundsSet() = 0;
    // Minimized or maximized, or what was asked for the window's first showing before then.
    virtual bool shownMinimized() const = 0;
    virtual bool shownMaximized() const = 0;
    virtual void setWindowShowState(FormModel::WindowState state) = 0;
    // The character the box masks what is typed with; empty when it masks nothing.
    virtual std::string passwordChar(const WindowDescription::ControlSpec& box) const = 0;
};

class MainController {
public:
    // What a control holds, made or not. Texts are in the settings file's encoding.
    struct ControlValue {
        int check = 0;    // a check box's 0 clear, 1 ticked, 2 grayed; an option button's 1
        std::string text; // a text box's text, the drop-down list's selected entry
        bool shown = true;
        bool enabled = true;
    };

    explicit MainController(MainSurface& surface);
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    MainSurface& surface() const { return m_surface; }
    const ControlValue& valueOf(const WindowDescription::ControlSpec& control) const;
    const ControlValue& valueOf(std::string_view name) const;

    // Setting a check box's value runs the rules of what depends on it, as a click does.
    int checkValue(std::string_view name) const;
    void setCheckValue(std::string_view name, int value);
    // A click on a check box: a ticked box is cleared, a clear or grayed one ticked.
    void clickCheckBox(std::string_view name);
    // Selecting an option button clears the others; clearing one may leave none selected.
    bool optionValue(std::string_view name) const;
    void setOptionValue(std::string_view name, bool selected);
    const std::string& text(std::string_view name) const;
    void setText(std::string_view name, const std::string& text);
    // The drop-down list takes exactly the text of one of its entries; false for any other.
    bool selectEntry(std::string_view name, const std::string& entry);
    // The window's free text, kept for the settings store.
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool isOnTop() const;

    // The saved settings, or the defaults when there are none; every rule holds after.
    void load();
    // Writes the settings, as the end of the session does.
    void save();
    // Writes the settings at closing, and says so when they could not be written.
    void saveAtClosing();
    // A command button's click: the list's buttons, "About", "Go" and the browse buttons.
    void click(std::string_view button);

    // Where things go for a client area of that size; the button column is as wide as its buttons
    // are in whole pixels.
    WindowDescription::MainWindowLayout layout(WindowDescription::TwipSize client) const;

private:
    ControlValue& value(std::string_view name);
    void show(std::string_view name);
    void applyRulesOf(std::string_view checkBox);
    void applyRule(const WindowDescription::DependentRule& rule);
    void go();

    MainSurface& m_surface;
    std::vector<ControlValue> m_values; // by the control's place in the description
    std::string m_tag;
    bool m_onTop = false;
};
