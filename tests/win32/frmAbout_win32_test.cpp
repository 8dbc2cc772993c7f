// The Windows about window: its texts and places, the link look under the mouse, the links handed
// to the shell's seam, and its showing from the main window.
#include "LinkOpener.h"
#include "Win32Testing.h"
#include "WindowDescription.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <memory>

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

// "About" shows the window modally: the main window takes no input until it is closed.
TEST_F(AboutWindow, AboutShowsItModallyOverTheMainWindow) {
    std::filesystem::remove(settingsFile());
    frmMain window;
    window.show();
    static HWND mainWindow;
    static bool seen;
    mainWindow = window.handle();
    seen = false;
    // Looked for among this thread's windows rather than as the active one: a console window
    // that another test opens on the same display may hold the activation.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND about = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND candidate, LPARAM found) {
                if (::IsWindowVisible(candidate) && textOf(candidate) == "About")
                    *reinterpret_cast<HWND*>(found) = candidate;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&about));
        if (about == nullptr)
            return;
        seen = !::IsWindowEnabled(mainWindow) && ::GetWindow(about, GW_OWNER) == mainWindow;
        ::PostMessageA(about, WM_CLOSE, 0, 0);
    });
    click(window.control("cmdAbout"));
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(::IsWindowEnabled(window.handle()));
}

} // namespace
