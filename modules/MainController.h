// What the main window does, whatever toolkit draws it: it holds the value of every control, made
// or not, restores and saves them, keeps the rules that follow from them, and runs "Go", the
// buttons, the browsing and On Top. The window forwards what the user does and draws what it is
// told.
#pragma once

#include "ControlValues.h"
#include "JobBuilder.h"
#include "MainSettingsForm.h"
#include "MainSurface.h"
#include "WindowDescription.h"

#include <string>
#include <string_view>

class MainController {
public:
    explicit MainController(MainSurface& surface);
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    const ControlValues& values() const { return m_values; }
    ControlValues& values() { return m_values; }

    // What the user did to a control. A click on a check box follows the click rule (a grayed box
    // is ticked), one on an option button selects it, one on a command button does its command.
    void clicked(std::string_view control);
    // A text typed into a box, an entry picked in the list (empty for none): the control shows it
    // already.
    void typed(std::string_view box, const std::string& text);
    void picked(std::string_view list, const std::string& entry);

    // The saved settings, or the defaults when there are none; every rule holds after, and the
    // window stands on a screen.
    void load();
    // The window closes, or the desktop session ends with it open: the settings are saved; at
    // closing the window says so when they could not be written.
    void closing();
    void sessionEnding();

    // The window as the settings store walks it.
    MainSettingsForm settingsForm();

    // Where things go for a client area of that size; the button column is as wide as its buttons
    // are in whole pixels.
    WindowDescription::MainWindowLayout layout(WindowDescription::TwipSize client) const;

private:
    Status save();
    void run(WindowDescription::Command command, const WindowDescription::ControlSpec& button);
    void go();
    JobBuilder::ActiveTab activeJob(int page) const;
    void keepOnAScreen();

    MainSurface& m_surface;
    ControlValues m_values;
};
