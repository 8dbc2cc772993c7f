// The Windows main window for a keyboard and a screen reader: the names MSAA gives its controls,
// the Alt letters, Enter, Ctrl+Tab, the mode buttons as one stop, and where the focus goes back to.
#include "OpenFileDialog.h"
#include "ProgramMessage.h"
#include "Win32Testing.h"
#include "WindowDescription.h"
#include "WineDifferences.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <cstring>
#include <memory>

using namespace win32test;
using WindowDescription::ControlKind;

namespace {

class MainWindowKeys : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(settingsFile());
        m_window = std::make_unique<frmMain>();
        m_window->show();
        processMessages();
    }
    void TearDown() override {
        m_window.reset();
        ProgramMessage::setShower({});
        f_commdlg::setDialogRunner({});
        setKeys({});
        std::filesystem::remove(settingsFile());
    }

    HWND control(const char* name) { return m_window->control(name); }

    // The keys held down while the next message is handled.
    static void setKeys(std::initializer_list<int> held) {
        BYTE keys[256] = {};
        for (int key : held)
            keys[key] = 0x80;
        ::SetKeyboardState(keys);
    }

    // A key as the program's message loop hands it to the window, with the given keys held.
    bool press(UINT message, WPARAM key, std::initializer_list<int> held = {}) {
        setKeys(held);
        MSG sent{::GetFocus(), message, key, message == WM_SYSCHAR ? (1 << 29) : 0, 0, {}};
        const bool handled = m_window->handleDialogKey(sent);
        if (!handled) {
            ::TranslateMessage(&sent);
            ::DispatchMessageW(&sent);
        }
        processMessages();
        setKeys({});
        return handled;
    }

    bool pressAlt(char letter) { return press(WM_SYSCHAR, static_cast<WPARAM>(letter), {VK_MENU}); }

    std::unique_ptr<frmMain> m_window;
};

// ---- Names through MSAA ----

struct AccessibleText {
    std::string name;
    std::string shortcut;
    long role = 0;
};

std::string narrowed(BSTR text) {
    const std::string narrow = text != nullptr ? platform::narrow(text) : std::string();
    ::SysFreeString(text);
    return narrow;
}

// What a screen reader asks a control through MSAA.
AccessibleText askMsaa(HWND control) {
    IAccessible* accessible = nullptr;
    AccessibleText answer;
    const HRESULT made =
        ::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                     __uuidof(IAccessible), reinterpret_cast<void**>(&accessible));
    if (FAILED(made))
        return answer;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (accessible->get_accName(self, &text) == S_OK)
        answer.name = narrowed(text);
    text = nullptr;
    if (accessible->get_accKeyboardShortcut(self, &text) == S_OK)
        answer.shortcut = narrowed(text);
    VARIANT role{};
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        answer.role = role.lVal;
    accessible->Release();
    return answer;
}

bool isBox(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::CentredTextBox ||
           kind == ControlKind::DropDownList;
}

// A box is named after the static just before it, which says what the box is for; a button by
// its caption with its Alt letter; no code name reaches a screen reader. Wine's oleacc has no
// handler for buttons and drop-down lists, so their role is only "client" here where Windows says
// "push button", "check box" and so on; the "..." buttons read as their caption on both.
TEST_F(MainWindowKeys, MsaaNamesEveryBoxForWhatItIsForAndEveryButtonByItsCaption) {
    for (const auto& spec : WindowDescription::mainWindowControls()) {
        SCOPED_TRACE(spec.name);
        const AccessibleText asked = askMsaa(control(spec.name));
        EXPECT_NE(asked.name, spec.name);
        HWND handle = control(spec.name);
        if (spec.kind == ControlKind::DropDownList && runningUnderWine()) {
            EXPECT_EQ(textOf(::GetWindow(handle, GW_HWNDPREV)), WindowDescription::spokenName(spec))
                << "Wine's oleacc reads a drop-down list's entry, Windows' the static before it";
        } else if (isBox(spec.kind)) {
            EXPECT_EQ(asked.name, WindowDescription::spokenName(spec));
            EXPECT_EQ(asked.role, ROLE_SYSTEM_TEXT);
        } else if (spec.kind != ControlKind::FileList && spec.kind != ControlKind::Tabs) {
            EXPECT_EQ(asked.name, WindowDescription::plainCaption(translated(spec.caption)));
        }
        // The letter after "&" in the user's language, in any script.
        const std::wstring caption = platform::widen(translated(spec.caption));
        const std::size_t mark = caption.find(L'&');
        if (mark != std::wstring::npos) {
            EXPECT_EQ(asked.shortcut, "Alt+" + platform::narrow(caption.substr(mark + 1, 1)));
        }
    }
}

TEST_F(MainWindowKeys, TheNamesOfTheBoxesTakeNoRoomAndDrawNothing) {
    HWND box = control("txtBitrate");
    HWND name = ::GetWindow(box, GW_HWNDPREV);
    ASSERT_EQ(classOf(name), "Static");
    EXPECT_EQ(textOf(name), "Bitrate (kb/s)");
    RECT place{};
    ::GetWindowRect(name, &place);
    EXPECT_TRUE(::IsRectEmpty(&place));
    EXPECT_FALSE(styleOf(name) & WS_TABSTOP);
}

// ---- Keys ----

struct AltLetterCase {
    int page;          // chosen by a click on its tab first
    char letter;       // pressed with Alt
    const char* focus; // where the focus is then, or nullptr when it stays
    int pageAfter;     // the page selected then
};

// A page's letter selects it, a frame's or a label's gives its box the focus, a button's presses
// it (the dialog manager's part).
const AltLetterCase kAltLetterCases[] = {
    {0, 'h', "SSTab1", 1},     {0, 'U', "SSTab1", 2},       {2, 'l', "SSTab1", 0},
    {0, 'p', "txtPath", 0},    {1, 'p', "txtPathLossy", 1}, {2, 'p', "txtPathUnpack", 2},
    {1, 'i', "txtBitrate", 1},
};

TEST_F(MainWindowKeys, AltWithAPagesAFramesOrALabelsLetterGoesThere) {
    for (const AltLetterCase& pressed : kAltLetterCases) {
        SCOPED_TRACE(std::string("page ") + std::to_string(pressed.page) + " Alt+" +
                     pressed.letter);
        clickTab(control("SSTab1"), pressed.page);
        ::SetFocus(control("lvMp3"));
        EXPECT_TRUE(pressAlt(pressed.letter));
        EXPECT_EQ(m_window->Tab(), pressed.pageAfter);
        EXPECT_EQ(::GetFocus(), control(pressed.focus));
    }
}

TEST_F(MainWindowKeys, AltWithAButtonsLetterPressesIt) {
    ::SetFocus(control("lvMp3"));
    pressAlt('o');
    EXPECT_TRUE(m_window->isOnTop()) << "On Top";
    pressAlt('d');
    EXPECT_EQ(::SendMessageA(control("chkDel"), BM_GETCHECK, 0, 0), BST_CHECKED);
    pressAlt('i');
    EXPECT_EQ(::SendMessageA(control("optHigh"), BM_GETCHECK, 0, 0), BST_CHECKED)
        << "the mode button, as the bitrate label is on another page";
    bool asked = false;
    f_commdlg::setDialogRunner([&asked](OPENFILENAMEW&) {
        asked = true;
        return false;
    });
    pressAlt('a');
    EXPECT_TRUE(asked) << "Add Files";
}

TEST_F(MainWindowKeys, EnterPressesTheFocusedButton) {
    std::string shown;
    ProgramMessage::setShower([&shown](HWND, const std::string& text) { shown = text; });
    ::SetFocus(control("cmdGo"));
    EXPECT_TRUE(press(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(shown, "Nothing to do!");
}

struct PageKeyCase {
    WPARAM key;
    bool shift;
    int pageAfter; // from the first page
};

const PageKeyCase kPageKeyCases[] = {
    {VK_TAB, false, 1}, {VK_TAB, true, 2}, {VK_NEXT, false, 1}, {VK_PRIOR, false, 2}};

// From the list the focus stays where it is; from the page that goes it goes to the tabs.
TEST_F(MainWindowKeys, CtrlTabAndCtrlPageKeysTurnThePageFromAnywhere) {
    for (const PageKeyCase& pressed : kPageKeyCases) {
        for (const char* from : {"lvMp3", "chkDel", "txtPath"}) {
            SCOPED_TRACE(std::string(from) + " key " + std::to_string(pressed.key) +
                         (pressed.shift ? " with Shift" : ""));
            clickTab(control("SSTab1"), 0);
            ::SetFocus(control(from));
            if (pressed.shift)
                press(WM_KEYDOWN, pressed.key, {VK_CONTROL, VK_SHIFT});
            else
                press(WM_KEYDOWN, pressed.key, {VK_CONTROL});
            EXPECT_EQ(m_window->Tab(), pressed.pageAfter);
            EXPECT_EQ(::GetFocus(), control(from == std::string("lvMp3") ? "lvMp3" : "SSTab1"));
        }
    }
}

// The Tab key goes into the mode buttons at the chosen one and out after it.
TEST_F(MainWindowKeys, TheModeButtonsAreOneStopAtTheChosenOne) {
    for (const char* chosen : {"optVeryFast", "optHigh"}) {
        SCOPED_TRACE(chosen);
        click(control(chosen));
        ::SetFocus(control("chkRaw"));
        press(WM_KEYDOWN, VK_TAB);
        EXPECT_EQ(::GetFocus(), control(chosen));
        press(WM_KEYDOWN, VK_TAB);
        EXPECT_EQ(::GetFocus(), control("cmdGo"));
        press(WM_KEYDOWN, VK_TAB, {VK_SHIFT});
        EXPECT_EQ(::GetFocus(), control(chosen));
    }
}

// ---- Focus ----

TEST_F(MainWindowKeys, TheFileListHasTheFocusAtStart) {
    EXPECT_EQ(::GetFocus(), control("lvMp3"));
}

// The fake box is a window of its own that takes the activation while the main window is
// disabled, as a message box does.
TEST_F(MainWindowKeys, AMessageBoxGivesTheFocusBackToTheControlThatHadIt) {
    bool tookTheActivation = false;
    ProgramMessage::setShower([&tookTheActivation](HWND owner, const std::string&) {
        HWND box = ::CreateWindowExW(0, L"Static", L"Quendral", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                     50, owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::EnableWindow(owner, FALSE);
        ::SetActiveWindow(box);
        processMessages();
        tookTheActivation = ::GetActiveWindow() == box;
        ::EnableWindow(owner, TRUE);
        ::DestroyWindow(box);
        processMessages();
    });
    ::SetFocus(control("cmdGo"));
    press(WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(tookTheActivation);
    EXPECT_EQ(::GetActiveWindow(), m_window->handle());
    EXPECT_EQ(::GetFocus(), control("cmdGo"));
}

TEST_F(MainWindowKeys, AnotherWindowGivesTheFocusBackWhenTheWindowIsActiveAgain) {
    click(control("chkOpt"));
    ::SetFocus(control("txtOpt"));
    HWND other =
        ::CreateWindowExW(0, L"Static", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                          200, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetActiveWindow(other);
    processMessages();
    EXPECT_NE(::GetFocus(), control("txtOpt"));
    ::SetActiveWindow(m_window->handle());
    processMessages();
    EXPECT_EQ(::GetFocus(), control("txtOpt"));
    ::DestroyWindow(other);
}

// About runs its own loop until it is closed, from a timer here.
TEST_F(MainWindowKeys, AboutGivesTheFocusBackToItsButton) {
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        if (HWND about = shownAbout(); about != nullptr)
            ::PostMessageA(about, WM_CLOSE, 0, 0);
    });
    ::SetFocus(control("cmdAbout"));
    press(WM_KEYDOWN, VK_RETURN);
    ::KillTimer(nullptr, timer);
    processMessages();
    EXPECT_EQ(::GetActiveWindow(), m_window->handle());
    EXPECT_EQ(::GetFocus(), control("cmdAbout"));
}

} // namespace
