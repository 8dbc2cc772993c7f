// What the main window's controller asks of the window that shows it, whatever toolkit draws it.
#pragma once

#include "ListEntry.h"
#include "ScreenPlace.h"
#include "WindowDescription.h"

#include <optional>
#include <string>
#include <vector>

// Where the settings put the window: each bound they gave, in twips, and whether it is maximized.
// A bound they did not give stays as it is.
struct RestoredPlacement {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    bool maximized = false;
    bool operator==(const RestoredPlacement&) const = default;
};

// A control the window has not made yet is passed over: the window makes it from the controller's
// values when it first shows.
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
    virtual std::string browseForFolder(const std::string& title) = 0;
    virtual void showAbout(bool onTop) = 0;

    // The window's logical dots per inch; its place (the frame's top left corner) and outer size
    // in twips, the outer size being the client area inside the frame the layout rules were drawn
    // for, whatever frame the desktop draws, so that a stored size comes back alike.
    virtual int dpi() const = 0;
    virtual WindowDescription::TwipRect outerGeometry() const = 0;
    // Puts the window where the settings say, in one step: it is laid out once.
    virtual void restorePlacement(const RestoredPlacement& placement) = 0;
    // Minimized or maximized, or what was asked for the window's first showing before then.
    virtual bool shownMinimized() const = 0;
    virtual bool shownMaximized() const = 0;
    // The window's frame and the usable areas of the screens, in pixels of the virtual desktop;
    // the frame moves keeping its size.
    virtual ScreenPlace::Rect frameOnDesktop() const = 0;
    virtual std::vector<ScreenPlace::Rect> screenAreas() const = 0;
    virtual void moveFrameTo(int left, int top) = 0;
    // The character the box masks what is typed with; empty when it masks nothing.
    virtual std::string passwordChar(const WindowDescription::ControlSpec& box) const = 0;
};
