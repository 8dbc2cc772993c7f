// The Windows about window: its texts and places, the link look under the mouse, the links handed
// to the shell's seam, and its showing from the main window.
#include "LinkOpener.h"
#include "Win32Testing.h"
#include "WindowDescription.h"
#include "WindowPlacement.h"
#include "WineDifferences.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>

using namespace win32test;

namespace {

class AboutWindow : public testing::Test {
protected:
    void SetUp() override {
        LinkOpener::setOpener(
            [this](HWND, const std::string& target) { m_opened.push_back(target); });
    }
    void TearDown() override { LinkOpener::setOpener({}); }

    static std::unique_ptr<frmAbout> open(bool onTop = false) {
        auto about = std::make_unique<frmAbout>(nullptr, onTop);
        about->show();
        processMessages();
        return about;
    }

    std::vector<std::string> m_opened;
};

void mouseOver(HWND window) {
    ::SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
}

void clickOn(HWND control) {
    ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ::SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    processMessages();
}

TEST_F(AboutWindow, ShowsItsTextsAtTheirPlaces) {
    auto about = open();
    EXPECT_EQ(textOf(about->handle()), "About");
    EXPECT_EQ(textOf(about->lblVersion()), "version 2.0");
    EXPECT_EQ(textOf(about->lblDescription(0)), "by Tovrin");
    EXPECT_EQ(textOf(about->lblDescription(1)), WindowDescription::kAuthorAddress);
    EXPECT_EQ(textOf(about->lblDescription(2)), "Quendral");
    for (const auto& label : WindowDescription::aboutLabels()) {
        HWND control = label.index < 0 ? about->lblVersion() : about->lblDescription(label.index);
        const RECT place = placeInWindow(control);
        EXPECT_EQ(place.left, Twips::toPixels(label.place.left, 96)) << label.caption;
        EXPECT_EQ(place.top, Twips::toPixels(label.place.top, 96)) << label.caption;
        expectToolTip(toolTipOf(about->toolTips(), about->handle(), control), label.toolTip);
    }
    const RECT picture = placeInWindow(about->picture());
    EXPECT_EQ(picture.right - picture.left, 167) << "sized to its picture";
    EXPECT_EQ(picture.bottom - picture.top, 90);
    expectToolTip(toolTipOf(about->toolTips(), about->handle(), about->picture()),
                  "Visit the WavPack website");
    const SIZE client = clientSize(about->handle());
    EXPECT_EQ(client.cx, Twips::toPixels(2610, 96));
    EXPECT_EQ(client.cy, Twips::toPixels(2730, 96));
    EXPECT_FALSE(::GetWindowLongPtrA(about->handle(), GWL_STYLE) &
                 (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
}

TEST_F(AboutWindow, StandsInTheMiddleOfTheScreen) {
    auto about = open();
    RECT outer{};
    ::GetWindowRect(about->handle(), &outer);
    EXPECT_NEAR((outer.left + outer.right) / 2.0, ::GetSystemMetrics(SM_CXSCREEN) / 2.0, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2.0, ::GetSystemMetrics(SM_CYSCREEN) / 2.0, 1);
}

TEST_F(AboutWindow, LinksTakeTheLinkLookUnderTheMouseUntilItCrossesTheBackground) {
    auto about = open();
    EXPECT_EQ(about->textColour(2), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(about->textColour(1), RGB(0, 0, 0));
    mouseOver(about->lblDescription(1));
    mouseOver(about->lblDescription(2));
    mouseOver(about->lblDescription(0));
    mouseOver(about->picture());
    EXPECT_TRUE(about->inLinkLook(1));
    EXPECT_TRUE(about->inLinkLook(2));
    EXPECT_FALSE(about->inLinkLook(0)) << "the author's name is no link";
    EXPECT_EQ(about->textColour(1), RGB(0, 0, 255));
    auto font = reinterpret_cast<HFONT>(::SendMessageA(about->lblDescription(1), WM_GETFONT, 0, 0));
    LOGFONTA described{};
    ::GetObjectA(font, sizeof described, &described);
    EXPECT_TRUE(described.lfUnderline);

    mouseOver(about->handle());
    EXPECT_FALSE(about->inLinkLook(1));
    EXPECT_FALSE(about->inLinkLook(2));
    EXPECT_EQ(about->textColour(2), RGB(0, 0, 0)) << "black once the background was crossed";
}

TEST_F(AboutWindow, ClicksHandTheirTargetsToTheShell) {
    auto about = open();
    clickOn(about->lblDescription(0));
    clickOn(about->lblVersion());
    EXPECT_TRUE(m_opened.empty());
    clickOn(about->lblDescription(1));
    clickOn(about->lblDescription(2));
    clickOn(about->picture());
    EXPECT_EQ(m_opened,
              (std::vector<std::string>{"mailto:tovrin@example.org", WindowDescription::kHomepage,
                                        WindowDescription::kWavPackWebsite}));
}

TEST_F(AboutWindow, IsTopMostOnlyWhenTheMainWindowIs) {
    for (bool onTop : {false, true}) {
        auto about = open(onTop);
        EXPECT_EQ((::GetWindowLongPtrA(about->handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop);
    }
}

// Clicks "About" on the main window and, while the about window is shown, hands it to `step`
// every tenth of a second, with the number of the step, until it closes. After 50 steps it is
// closed from its close box.
void whileAboutIsShown(frmMain& window, std::function<void(HWND about, int step)> step) {
    static std::function<void(HWND, int)> current;
    static int steps;
    current = std::move(step);
    steps = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND about = shownAbout();
        if (about == nullptr)
            return;
        if (steps == 50)
            ::PostMessageA(about, WM_CLOSE, 0, 0);
        else
            current(about, steps++);
    });
    click(window.control("cmdAbout"));
    ::KillTimer(nullptr, timer);
}

// A key pressed while the focus is where it is, as the keyboard hands it to the focused window.
void press(HWND about, WPARAM key) {
    HWND focus = ::GetFocus();
    ::PostMessageA(focus != nullptr ? focus : about, WM_KEYDOWN, key, 1);
}

class AboutFromTheMainWindow : public AboutWindow {
protected:
    void SetUp() override {
        AboutWindow::SetUp();
        std::filesystem::remove(settingsFile());
        m_main.show();
        processMessages();
    }
    frmMain m_main;
};

// "About" shows the window modally: the main window takes no input until it is closed.
TEST_F(AboutFromTheMainWindow, AboutShowsItModallyOverTheMainWindow) {
    bool seen = false;
    whileAboutIsShown(m_main, [&](HWND about, int) {
        seen =
            !::IsWindowEnabled(m_main.handle()) && ::GetWindow(about, GW_OWNER) == m_main.handle();
        ::PostMessageA(about, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(::IsWindowEnabled(m_main.handle()));
}

// Another program's window, made and served by a thread of its own until the object goes.
class AnotherProgramsWindow {
public:
    AnotherProgramsWindow() {
        m_thread = std::thread([this] {
            m_window = ::CreateWindowExW(0, L"STATIC", L"Another program",
                                         WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                         nullptr, ::GetModuleHandleW(nullptr), nullptr);
            m_threadId = ::GetCurrentThreadId();
            m_made.set_value();
            MSG message{};
            while (::GetMessageW(&message, nullptr, 0, 0) > 0)
                ::DispatchMessageW(&message);
            ::DestroyWindow(m_window);
        });
        m_made.get_future().wait();
    }
    ~AnotherProgramsWindow() {
        ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    AnotherProgramsWindow(const AnotherProgramsWindow&) = delete;
    AnotherProgramsWindow& operator=(const AnotherProgramsWindow&) = delete;

private:
    std::thread m_thread;
    std::promise<void> m_made;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
};

// Esc closes the window, and the main window is active again rather than another program's: it
// takes input again before the about window goes.
TEST_F(AboutFromTheMainWindow, EscClosesItAndLeavesTheMainWindowActive) {
    AnotherProgramsWindow another;
    ::SetForegroundWindow(m_main.handle());
    processMessages();
    int pressed = 0;
    whileAboutIsShown(m_main, [&](HWND about, int) {
        press(about, VK_ESCAPE);
        ++pressed;
    });
    processMessages();
    EXPECT_EQ(pressed, 1) << "closed by the first Esc";
    EXPECT_EQ(::GetForegroundWindow(), m_main.handle());
    EXPECT_EQ(::GetActiveWindow(), m_main.handle());
}

// Tab goes from link to link, the address and the product name, in the order they stand; Enter
// and Space open the link that has the focus. The other labels are no stops.
TEST_F(AboutFromTheMainWindow, TabReachesTheLinksAndEnterOrSpaceOpensThem) {
    std::vector<std::string> focused;
    whileAboutIsShown(m_main, [&](HWND about, int step) {
        if (step % 2 == 1) {
            focused.push_back(textOf(::GetFocus()));
            const WPARAM keys[] = {VK_RETURN, VK_SPACE, VK_ESCAPE};
            press(about, keys[std::min(step / 2, 2)]);
        } else {
            press(about, VK_TAB);
        }
    });
    EXPECT_EQ(focused, (std::vector<std::string>{"Quendral", WindowDescription::kAuthorAddress,
                                                 "Quendral"}));
    EXPECT_EQ(m_opened, (std::vector<std::string>{WindowDescription::kHomepage,
                                                  std::string("mailto:") +
                                                      WindowDescription::kAuthorAddress}));
}

// Screen readers ask each control through MSAA. The picture is named by its own text, the labels
// by their captions. Windows gives the system's roles of static controls; Wine's oleacc knows no
// static control and calls each a client area.
TEST_F(AboutWindow, ScreenReadersReadTheNameAndRoleOfEachControl) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    auto about = open();
    struct Expected {
        HWND control;
        std::string name;
        long role;
    };
    const Expected table[] = {
        {about->picture(), WindowDescription::kPictureAccessibleName, ROLE_SYSTEM_GRAPHIC},
        {about->lblDescription(2), "Quendral", ROLE_SYSTEM_STATICTEXT},
        {about->lblDescription(1), WindowDescription::kAuthorAddress, ROLE_SYSTEM_STATICTEXT},
        {about->lblVersion(), "version 2.0", ROLE_SYSTEM_STATICTEXT},
    };
    for (const Expected& expected : table) {
        IAccessible* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(::AccessibleObjectFromWindow(expected.control, OBJID_CLIENT,
                                                           __uuidof(IAccessible),
                                                           reinterpret_cast<void**>(&object))));
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        EXPECT_EQ(object->get_accName(self, &name), S_OK) << expected.name;
        EXPECT_EQ(platform::narrow(name != nullptr ? name : L""), expected.name);
        ::SysFreeString(name);
        VARIANT role{};
        EXPECT_EQ(object->get_accRole(self, &role), S_OK);
        EXPECT_EQ(role.lVal, runningUnderWine() ? ROLE_SYSTEM_CLIENT : expected.role)
            << expected.name;
        object->Release();
    }
    about.reset();
    ::CoUninitialize();
}

// In a high-contrast theme every text takes the system's colours; otherwise the design's. Wine
// never reports a high-contrast theme, so the window itself shows the design's colours there.
TEST_F(AboutWindow, TextsTakeTheSystemsColoursInAHighContrastTheme) {
    using Look = AboutController::Look;
    struct Case {
        Look look;
        COLORREF normal;
        COLORREF highContrast;
    };
    const Case cases[] = {
        {Look::Plain, RGB(0, 0, 0), ::GetSysColor(COLOR_WINDOWTEXT)},
        {Look::ButtonText, ::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_WINDOWTEXT)},
        {Look::Link, RGB(0, 0, 255), ::GetSysColor(COLOR_HOTLIGHT)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frmAbout::colourOf(c.look, false), c.normal) << static_cast<int>(c.look);
        EXPECT_EQ(frmAbout::colourOf(c.look, true), c.highContrast) << static_cast<int>(c.look);
    }
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0);
    auto about = open();
    EXPECT_EQ(about->textColour(1),
              frmAbout::colourOf(Look::Plain, (setting.dwFlags & HCF_HIGHCONTRASTON) != 0));
}

int fontHeightOf(HWND control) {
    auto font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA described{};
    ::GetObjectA(font, sizeof described, &described);
    return described.lfHeight;
}

// Moved to a screen of twice the DPI, the window draws its fonts, places, picture and size anew
// for that DPI alone, where the system suggests. Wine sends no such message itself and draws the
// frame at the system's DPI, so only the outer size is checked; a real mixed-DPI machine shows
// the move between monitors.
TEST_F(AboutWindow, ADpiChangeDrawsEverythingForTheNewDpi) {
    constexpr int kDoubleDpi = 192;
    auto about = open();
    EXPECT_EQ(about->dpi(), Twips::dpiOf(about->handle()));
    RECT outer{};
    ::GetWindowRect(about->handle(), &outer);
    RECT suggested{outer.left - 10, outer.top - 20, outer.left + 500, outer.top + 500};
    ::SendMessageA(about->handle(), WM_DPICHANGED, MAKEWPARAM(kDoubleDpi, kDoubleDpi),
                   reinterpret_cast<LPARAM>(&suggested));
    processMessages();

    EXPECT_EQ(about->dpi(), kDoubleDpi);
    RECT expected{0, 0, Twips::toPixels(2610, kDoubleDpi), Twips::toPixels(2730, kDoubleDpi)};
    ::AdjustWindowRectExForDpi(&expected, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE,
                               WS_EX_DLGMODALFRAME, kDoubleDpi);
    RECT now{};
    ::GetWindowRect(about->handle(), &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right - now.left, expected.right - expected.left);
    EXPECT_EQ(now.bottom - now.top, expected.bottom - expected.top);
    for (const auto& label : WindowDescription::aboutLabels()) {
        HWND control = label.index < 0 ? about->lblVersion() : about->lblDescription(label.index);
        EXPECT_EQ(fontHeightOf(control), -22) << "8.25 points at 192 DPI, " << label.caption;
        const RECT place = placeInWindow(control);
        EXPECT_EQ(place.left, Twips::toPixels(label.place.left, kDoubleDpi)) << label.caption;
        EXPECT_EQ(place.top, Twips::toPixels(label.place.top, kDoubleDpi)) << label.caption;
    }
    const RECT picture = placeInWindow(about->picture());
    EXPECT_EQ(picture.left, Twips::toPixels(64, kDoubleDpi));
    EXPECT_EQ(picture.right - picture.left, 2 * 167);
    EXPECT_EQ(picture.bottom - picture.top, 2 * 90);
}

// The window opens in the middle of its owner's monitor. Wine shows one monitor here, so that
// the second monitor of a real machine is left to the placement's own tests.
TEST_F(AboutFromTheMainWindow, StandsInTheMiddleOfItsOwnersMonitor) {
    auto about = std::make_unique<frmAbout>(m_main.handle(), false);
    const f_commdlg::WindowRect screen = m_Main::screenOf(m_main.handle());
    RECT outer{};
    ::GetWindowRect(about->handle(), &outer);
    EXPECT_NEAR((outer.left + outer.right) / 2.0, (screen.left + screen.right) / 2.0, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2.0, (screen.top + screen.bottom) / 2.0, 1);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(m_main.handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_EQ(screen.left, monitor.rcMonitor.left);
    EXPECT_EQ(screen.right, monitor.rcMonitor.right);
}

} // namespace
