// The main window: the file list, the buttons and the three job pages.
#pragma once

#include "FileList.h"
#include "JobBuilder.h"
#include "WindowDescription.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class frmMain {
public:
    // Makes the window and its controls and restores the saved settings; it is shown by show().
    frmMain();
    // Destroys the window without saving, unless it was closed before.
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    HWND handle() const { return m_window; }

    // One control of the window as its description gives it. A control is made when it first
    // shows; until then it holds what its window would hold.
    struct Control {
        const WindowDescription::ControlSpec* spec;
        HWND handle; // nullptr while it is not made
        int page;    // the job page that holds it, or -1 for a control on the window itself
        bool shown;  // its own visibility; a page not selected hides it besides
        bool enabled = true;
        int check = BST_UNCHECKED; // a check box's or option button's state
        std::string text;          // an edit box's text or the drop-down list's selected entry
    };
    // Every control, in the order in which the settings store visits them.
    const std::vector<Control>& controls() const { return m_controls; }
    // The named control's window, made now if it was not made yet; nullptr when there is no such
    // control.
    HWND control(std::string_view name);
    // The window that shows the controls' tool tips, made once the window is first shown and
    // the thread's messages are handled.
    HWND toolTips() const { return m_toolTips; }

    // The index of the selected job page: 0 "Lossless", 1 "Hybrid", 2 "Unpack".
    int Tab() const;
    // Whether "On Top" is pressed.
    bool isOnTop() const;

    // A check box's value as the settings file holds it: 0 clear, 1 checked, 2 grayed.
    int checkValue(std::string_view name) const;
    // Sets a check box's value; a change runs its handler as a click does.
    void setCheckValue(std::string_view name, int value);
    // Whether an option button is selected.
    bool optionValue(std::string_view name) const;
    // Selects an option button, which clears the others, or clears it alone.
    void setOptionValue(std::string_view name, bool selected);
    // An edit box's text, or the drop-down list's selected entry, in the ANSI code page.
    std::string text(std::string_view name) const;
    void setText(std::string_view name, const std::string& text);
    // Selects the drop-down list's entry of exactly this text; false when it has no such entry.
    bool selectEntry(std::string_view name, const std::string& entry);

    // The file list's entries in list order.
    std::vector<ListEntry> entries() const { return m_files->entries(); }

    // The window's place (its frame's top left corner) and outer size in twips. The outer size is
    // the client area inside the frame the layout rules were drawn for, whatever frame the system
    // draws, so a stored size comes back alike.
    WindowDescription::TwipRect outerGeometryTwips() const;
    // Move or resize the window as the user would; the resize handling runs at once.
    void moveTwips(double left, double top);
    void resizeOuterTwips(double width, double height);

    // Minimized, maximized or normal; before the window is first shown the wish is kept for then.
    bool isMinimized() const;
    bool isMaximized() const;
    void setShowState(int showCommand);
    // Shows the window in the state last asked for (normal unless the settings said otherwise).
    void show();

    // The window's free text, kept for the settings store.
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // Handles a message of the thread's loop that moves the focus within the window, as the
    // dialog manager does, with the Tab key following the description's key order. True when
    // it was handled and needs no dispatch.
    bool handleDialogKey(MSG& message);

    // Closing this window then ends the thread's message loop.
    void endProgramWhenClosed() { m_endsProgram = true; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    template <class Wanted> void makeControls(Wanted wanted, int selectedPage);
    void make(Control& control, int id, bool visible);
    std::vector<std::size_t> stackingOrder() const;
    int checkState(const Control& control) const;
    void setCheckState(Control& control, int state);
    void setEnabled(Control& control, bool enabled);
    void addPages(HWND tabs);
    void addToolTips();
    void addToolTip(const Control& control);
    void makeFonts();
    void moveFocus(int step);
    void onCommand(const Control& source, int notification);
    void onCheckBoxClick(const Control& box);
    void applyRulesOf(std::string_view checkBox);
    void applyRule(const WindowDescription::DependentRule& rule);
    bool isTopMost() const;
    static bool showsOn(const Control& control, int selectedPage);
    void updateVisibility();
    void go();
    void showCleanedBoxes(const JobBuilder::CleanedBoxes& cleaned);
    void load();
    void keepOnAScreen();
    void saveSettings();
    void close();
    SIZE clientSize() const;
    WindowDescription::MainWindowLayout layoutFor(SIZE client) const;
    void layOut();
    RECT pixelPlaceOf(const Control& control) const;
    void moveToItsPlace(const Control& control);
    WindowDescription::TwipRect placeOf(const Control& control) const;
    WindowDescription::TwipPoint originOf(std::string_view container) const;
    const Control* find(std::string_view name) const;
    Control* find(std::string_view name);
    int dpi() const;
    static int placeDpi();
    SIZE outerSizeFor(SIZE client) const;

    HWND m_window = nullptr;
    HWND m_toolTips = nullptr;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    std::vector<Control> m_controls;
    std::unique_ptr<FileList> m_files;
    WindowDescription::MainWindowLayout m_layout;
    SIZE m_laidOutClient{};
    std::string m_tag;
    int m_dpi = 0; // of the screen the window stands on
    int m_showCommand = SW_SHOWNORMAL;
    bool m_endsProgram = false;
};
