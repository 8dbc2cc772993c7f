// The main window: the file list, the buttons and the three job pages.
#pragma once

#include "FileList.h"
#include "MainController.h"
#include "WindowClass.h"
#include "WindowDescription.h"

#include <windows.h>

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class frmMain : private MainSurface {
public:
    // Makes the window and its controls and restores the saved settings; it is shown by show().
    frmMain();
    // Destroys the window without saving, unless it was closed before.
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    HWND handle() const { return m_window; }

    // What the window does; it holds every control's value, made or not.
    MainController& controller() { return m_controller; }

    // One control of the window as its description gives it. A control is made when it first
    // shows, from what the controller holds for it.
    struct Control {
        const WindowDescription::ControlSpec* spec;
        HWND handle; // nullptr while it is not made
        int page;    // the job page that holds it, or -1 for a control on the window itself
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

    // The file list's entries in list order.
    std::vector<ListEntry> entries() const override { return m_files->entries(); }

    // The window's place (its frame's top left corner) and outer size in twips. The outer size is
    // the client area inside the frame the layout rules were drawn for, whatever frame the system
    // draws, so a stored size comes back alike.
    WindowDescription::TwipRect outerGeometryTwips() const;
    // Move or resize the window as the user would; the resize handling runs at once.
    void moveTwips(double left, double top);
    void resizeOuterTwips(double width, double height);

    // Shows the window in the state last asked for (normal unless the settings said otherwise).
    void show();

    // Handles a message of the thread's loop that moves the focus within the window, as the
    // dialog manager does, with the Tab key following the description's key order. True when
    // it was handled and needs no dispatch.
    bool handleDialogKey(MSG& message);

    // Closing this window then ends the thread's message loop.
    void endProgramWhenClosed() { m_endsProgram = true; }

private:
    // What the controller asks of the window.
    void showValue(const WindowDescription::ControlSpec& control) override;
    void showState(const WindowDescription::ControlSpec& control) override;
    void setTopMost(bool onTop) override;
    int activePage() const override;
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

    friend LRESULT CALLBACK WindowClass::procedure<frmMain>(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    template <class Wanted> void makeControls(Wanted wanted);
    void make(Control& control, int id, bool visible);
    bool shows(const Control& control) const;
    HWND pageWindow(int index);
    void placePages();
    HWND parentOf(const Control& control) const;
    std::vector<std::size_t> stackingOrder() const;
    void addPages(HWND tabs);
    void addToolTips();
    void addToolTip(const Control& control);
    void makeFonts();
    void moveFocus(int step);
    HWND modeStop() const;
    const Control* controlOf(HWND window) const;
    bool handleMnemonic(wchar_t letter);
    void turnPage(int step);
    void selectPage(int page);
    void nameForScreenReaders(const Control& box);
    void onActivate(bool active);
    void onCommand(const Control& source, int notification);
    Control& controlFor(const WindowDescription::ControlSpec& spec);
    const Control& tabs() const;
    void showSelectedPage();
    void close();
    SIZE clientSize() const;
    WindowDescription::MainWindowLayout layoutFor(SIZE client) const;
    void layOut();
    RECT pixelPlaceOf(const Control& control) const;
    void moveToItsPlace(const Control& control);
    const Control* find(std::string_view name) const;
    Control* find(std::string_view name);
    static int placeDpi();
    SIZE outerSizeFor(SIZE client) const;

    MainController m_controller{*this};
    HWND m_window = nullptr;
    HWND m_toolTips = nullptr;
    // The control that had the focus when the window was last active; nullptr for the file list.
    HWND m_lastFocus = nullptr;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    std::vector<Control> m_controls;
    // The job pages, each made with its first control, by their index.
    std::array<HWND, std::size(WindowDescription::kPageCaptions)> m_pages{};
    std::unique_ptr<FileList> m_files;
    WindowDescription::MainWindowLayout m_layout;
    SIZE m_laidOutClient{};
    int m_dpi = 0; // of the screen the window stands on
    int m_showCommand = SW_SHOWNORMAL;
    bool m_endsProgram = false;
};
