// The Windows main window: its controls made from the description, their handlers, the layout,
// drops onto the list, the settings file and "Go", driven through window messages.
#include "FileList.h"
#include "FolderDialog.h"
#include "OpenFileDialog.h"
#include "ProgramMessage.h"
#include "Win32Testing.h"
#include "WindowDescription.h"
#include "WineDifferences.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace win32test;
using WindowDescription::ControlKind;

namespace {

// The DPI at which every pixel place below is worked out. SetUp stops any test on a system of
// another DPI, since all the expected pixels would differ.
constexpr int kStandardDpi = 96;
// Twips in one pixel at 96 DPI: 1440 twips to the inch over 96 pixels. A client area 601 pixels
// wide is therefore 9015 twips.
constexpr double kTwipsPerPixel = 15;

// Goes through the window's own converter, so expected pixels round as the window's do. For
// example, 6015 twips give 401 pixels and 915 give 61.
int pixels(double twips) {
    return Twips::toPixels(twips, kStandardDpi);
}

class MainWindow : public testing::Test {
protected:
    // An ASSERT here ends the test before its body runs. Removing the settings file makes each
    // test start as a first run, at the defaults, unless it writes a file of its own.
    void SetUp() override {
        ASSERT_EQ(Twips::dpiOf(nullptr), kStandardDpi)
            << "the places below are worked out at 96 DPI";
        std::filesystem::remove(settingsFile());
    }
    // Clears every hook a test may have replaced: the script starter, the folder dialog, the
    // open-dialog runner and the message shower. The next test then gets none of this one's
    // lambdas, which capture objects that are gone. The settings file the window wrote on closing
    // is removed too.
    void TearDown() override {
        JobBuilder::setScriptStarter({});
        m_Folder::setFolderDialog({});
        f_commdlg::setDialogRunner({});
        ProgramMessage::setShower({});
        std::filesystem::remove(settingsFile());
    }

    // Handles the messages that showing queued before returning, so the layout and any controls
    // made on first showing are in place when the test looks.
    static std::unique_ptr<frmMain> open() {
        auto window = std::make_unique<frmMain>();
        window->show();
        processMessages();
        return window;
    }

    // Each key line the caller passes must end in \r\n, or the next section's header would run
    // into its last value. An empty string leaves that section without keys.
    static void writeSettings(const std::string& formData, const std::string& controlData) {
        writeFile(settingsFile(),
                  "[Form Data]\r\n" + formData + "[Control Data]\r\n" + controlData);
    }
};

// The list's rows as the job reads them.
std::vector<std::string> pathsIn(const frmMain& window) {
    // The tag holds the folder with its trailing backslash, as the drop test shows, so tag plus
    // text is the whole path.
    std::vector<std::string> paths;
    for (const ListEntry& entry : window.entries())
        paths.push_back(entry.Tag + entry.Text);
    return paths;
}

// The mask names only the selected bit. Each row is added to the selection, rows selected before
// stay selected, and the focus is left where it was.
void selectRows(HWND list, std::initializer_list<int> rows) {
    for (int row : rows) {
        LVITEMA item{};
        item.state = LVIS_SELECTED;
        item.stateMask = LVIS_SELECTED;
        ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&item));
    }
}

// WM_DROPFILES carries the drop handle in wParam. Because it is sent rather than posted, the
// window has added the files by the time this returns.
void drop(frmMain& window, const std::vector<std::string>& paths) {
    ::SendMessageA(window.control("lvMp3"), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths)),
                   0);
}

// ---- The control table ----

struct ExpectedClass {
    // The class name GetClassName reports for a control of this kind.
    const char* windowClass;
    LONG_PTR typeBits; // the style bits that tell the kind of button, edit box or list
};

// Maps each described kind to the class and type bits it must be made with. A check box is a
// three-state button, and a push toggle is a check box drawn as a push button. A kind that is not
// listed gets an empty class, which no control matches.
ExpectedClass expectedClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        return {"Button", BS_PUSHBUTTON};
    case ControlKind::PushToggle:
        return {"Button", BS_CHECKBOX | BS_PUSHLIKE};
    case ControlKind::CheckBox:
        return {"Button", BS_3STATE};
    case ControlKind::OptionButton:
        return {"Button", BS_RADIOBUTTON};
    case ControlKind::TextBox:
        return {"Edit", 0};
    case ControlKind::CentredTextBox:
        return {"Edit", ES_CENTER};
    case ControlKind::DropDownList:
        return {"ComboBox", CBS_DROPDOWNLIST};
    case ControlKind::Frame:
        return {"Button", BS_GROUPBOX};
    case ControlKind::Label:
        return {"Static", 0};
    case ControlKind::FileList:
        return {"SysListView32", LVS_REPORT};
    case ControlKind::Tabs:
        return {"SysTabControl32", 0};
    }
    return {"", 0};
}

// Where each container's places count from at the design size, in twips: a page from the tab
// control's corner, a frame from its own corner on its page.
std::map<std::string, std::pair<double, double>> designOrigins() {
    // The window's own controls, whose parent is the empty name, count from the client area's
    // corner.
    std::map<std::string, std::pair<double, double>> origins{{"", {0, 0}}};
    // The tab control's left edge lies 3008 twips before the middle of the 6135-twip design width:
    // 3067.5 − 3008 = 59.5. That is the left the table test expects of the tab control.
    const double tabsLeft = 6135 / 2.0 - 3008;
    // Every page starts at the tab control's corner, 2400 twips down, the tab control's own top.
    for (const char* page : WindowDescription::kPageCaptions)
        origins[WindowDescription::plainCaption(page)] = {tabsLeft, 2400};
    // A frame counts from its parent's origin. at() throws unless the parent, whether page or
    // frame, is already in the map, so the table must list each frame after the frame it sits in.
    for (const auto& spec : WindowDescription::mainWindowControls())
        if (spec.kind == ControlKind::Frame)
            origins[spec.name] = {origins.at(spec.parent).first + spec.place.left,
                                  origins.at(spec.parent).second + spec.place.top};
    return origins;
}

// For every row of the control table this checks, in order: the window exists, its parent chain,
// its class and type bits, its text, its tooltip and its place and size in the main window's
// client area.
TEST_F(MainWindow, MakesEveryControlOfTheTableWithItsKindCaptionToolTipAndPlace) {
    auto window = open();
    const auto origins = designOrigins();
    for (const auto& spec : WindowDescription::mainWindowControls()) {
        SCOPED_TRACE(spec.name);
        HWND control = window->control(spec.name);
        ASSERT_NE(control, nullptr);
        // A control on a page has the page's window as parent, and that window's parent is the
        // main window. Any other control is a direct child of the main window.
        const bool onAPage = WindowDescription::pageOf(spec) >= 0;
        HWND parent = ::GetParent(control);
        EXPECT_EQ(onAPage ? ::GetParent(parent) : parent, window->handle());
        if (onAPage) {
            // WS_EX_CONTROLPARENT on the page makes Tab and the arrow keys reach the page's
            // controls instead of skipping the page as one control.
            EXPECT_TRUE(::GetWindowLongPtrA(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
                << "the dialog manager goes into the page";
        }
        const ExpectedClass expected = expectedClassOf(spec.kind);
        EXPECT_EQ(classOf(control), expected.windowClass);
        // A button's or edit box's type sits in the low four bits of its style. Only the expected
        // bits must be set there: a three-state box needs 5, a radio button 4. Kinds whose bits
        // are 0 pass on class alone.
        EXPECT_EQ(styleOf(control) & 0xF & expected.typeBits, expected.typeBits & 0xF);
        // Text boxes show the value the controller holds, not the caption. Lists, combo boxes and
        // the tab control are left out because their window text is not a caption.
        if (spec.kind == ControlKind::TextBox || spec.kind == ControlKind::CentredTextBox) {
            EXPECT_EQ(textOf(control), window->controller().values().text(spec.name));
        } else if (spec.kind != ControlKind::DropDownList && spec.kind != ControlKind::Tabs &&
                   spec.kind != ControlKind::FileList) {
            EXPECT_EQ(textOf(control), spec.caption);
        }
        expectToolTip(toolTipOf(window->toolTips(), window->handle(), control), spec.toolTip);

        // The parent's origin plus the row's own place gives the design place in twips, converted
        // at 96 DPI below.
        const auto [originLeft, originTop] = origins.at(spec.parent);
        const double left = originLeft + spec.place.left;
        const double top = originTop + spec.place.top;
        const RECT place = placeInWindow(control);
        // The tab control is not placed from its table row. It stands at 59.5 twips across and
        // 2400 down, the origin every page counts from.
        if (spec.kind == ControlKind::Tabs) {
            EXPECT_EQ(place.left, pixels(59.5));
            EXPECT_EQ(place.top, pixels(2400));
        } else {
            EXPECT_EQ(place.left, pixels(left));
            EXPECT_EQ(place.top, pixels(top));
        }
        const int width = place.right - place.left;
        const int height = place.bottom - place.top;
        // The list's design size comes from the client area less its margins: 6015 − 180 − 915 =
        // 4920 twips wide and 5970 − 3700 = 2270 high, the same formula the resize test checks.
        if (spec.kind == ControlKind::FileList) {
            EXPECT_EQ(width, pixels(4920));
            EXPECT_EQ(height, pixels(2270));
        } else if (spec.kind == ControlKind::Label) {
            // A label's width is taken from its caption's text, so only a real width is asked for.
            EXPECT_GT(width, 0) << "sized to its caption";
        } else {
            EXPECT_EQ(width, pixels(spec.place.width));
            // A drop-down list's height is not compared with the table, only its width.
            if (spec.kind != ControlKind::DropDownList) {
                EXPECT_EQ(height, pixels(spec.place.height));
            }
        }
    }
}

TEST_F(MainWindow, GoIsTheOnlyBoldCaption) {
    auto window = open();
    for (const auto& spec : WindowDescription::mainWindowControls()) {
        auto font =
            reinterpret_cast<HFONT>(::SendMessageA(window->control(spec.name), WM_GETFONT, 0, 0));
        LOGFONTA described{};
        ASSERT_TRUE(::GetObjectA(font, sizeof described, &described)) << spec.name;
        // Only cmdGo may have a weight of FW_BOLD or more. Every other control must be lighter.
        EXPECT_EQ(described.lfWeight >= FW_BOLD, spec.name == std::string("cmdGo")) << spec.name;
        // A negative lfHeight is the character height in pixels: 8.25 points × 96 / 72 = 11.
        EXPECT_EQ(described.lfHeight, -11) << "8.25 points at 96 DPI, " << spec.name;
    }
}

TEST_F(MainWindow, StartsWithoutSettingsAtTheDefaults) {
    auto window = open();
    // Tab() is the index of the chosen page, and the first page is 0.
    EXPECT_EQ(window->Tab(), 0);
    EXPECT_EQ(::SendMessageA(window->control("optNormal"), BM_GETCHECK, 0, 0), BST_CHECKED);
    for (const char* other : {"optVeryFast", "optFast", "optHigh"})
        EXPECT_EQ(::SendMessageA(window->control(other), BM_GETCHECK, 0, 0), BST_UNCHECKED)
            << other;
    // cmbRaw holds its default choice even while hidden, so it is read before the loop checks that
    // it is hidden.
    EXPECT_EQ(textOf(window->control("cmbRaw")), translated("stereo"));
    for (const char* hidden : {"cmbRaw", "txtOpt", "txtOptLossy", "txtOptUnpack"})
        EXPECT_FALSE(shown(window->control(hidden))) << hidden;
    EXPECT_EQ(textOf(window->control("txtBitrate")), "320");
    EXPECT_FALSE(::GetWindowLongPtrA(window->handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    const SIZE client = clientSize(window->handle());
    // 6015 × 5970 twips, 401 × 398 pixels: the smallest client area, the same size the minimum
    // test holds the window to.
    EXPECT_EQ(client.cx, pixels(6015));
    EXPECT_EQ(client.cy, pixels(5970));
}

TEST_F(MainWindow, ShowsOnlyTheSelectedPagesFrames) {
    auto window = open();
    // A few controls of each page, frames among them, enough to show which page is drawn.
    const std::map<int, std::vector<const char*>> pages{
        {0, {"Frame1", "Frame2", "Frame6", "Frame10", "chkDel", "optHigh", "txtPath"}},
        {1, {"Frame3", "Frame4", "Frame7", "Frame9", "txtBitrate", "Label1", "chkCorrection"}},
        {2, {"Frame5", "Frame8", "Frame11", "chkVerify", "Command3"}}};
    for (const auto& [page, names] : pages) {
        clickTab(window->control("SSTab1"), page);
        EXPECT_EQ(window->Tab(), page);
        // After each page is chosen, every listed control must be visible exactly when it belongs
        // to that page, including controls of the pages not chosen.
        for (const auto& [other, otherNames] : pages)
            for (const char* name : otherNames)
                EXPECT_EQ(::IsWindowVisible(window->control(name)) != FALSE, other == page)
                    << name << " on " << page;
    }
}

// Every control the window has made draws the state its controller holds for it: shown or
// hidden, enabled or grayed out. The rules that give those states are the controller's.
void expectDrawsTheControllersStates(frmMain& window) {
    // Compares the visibility and enabled state of each made control with the controller's value
    // for its row. The controller's rules decide the states; the window only has to draw them.
    for (const frmMain::Control& control : window.controls()) {
        // Controls not yet made have no handle and nothing drawn to compare.
        if (control.handle == nullptr)
            continue;
        const ControlValues::ControlValue& value =
            window.controller().values().valueOf(*control.spec);
        EXPECT_EQ(shown(control.handle), value.shown) << control.spec->name;
        EXPECT_EQ(::IsWindowEnabled(control.handle) != FALSE, value.enabled) << control.spec->name;
    }
}

// Finds the control by name and reports whether it has a window yet. A name missing from the list
// also gives false.
bool isMade(const frmMain& window, std::string_view name) {
    for (const frmMain::Control& control : window.controls())
        if (control.spec->name == name)
            return control.handle != nullptr;
    return false;
}

// A control is made when it first shows, with what the settings gave it, and lies where it would
// had it been made with the rest.
TEST_F(MainWindow, AControlIsMadeWhenItFirstShowsWithWhatTheSettingsGaveIt) {
    // Values for controls that are hidden or lie on later pages. They must reach those controls
    // when the controls are finally made. chkHigh's 2 is the grayed state.
    writeSettings("", "frmMain.chkOptLossy.Value=1\r\nfrmMain.txtOptLossy.Value=-x2\r\n"
                      "frmMain.txtBitrate.Value=256\r\nfrmMain.chkHigh.Value=2\r\n"
                      "frmMain.chkVerify.Value=1\r\nfrmMain.txtPathUnpack.Value=D:\\Out\r\n"
                      "frmMain.cmbRaw.Value=mono\r\n");
    auto window = open();
    // At start, a control has a window only if the controller shows it and it lies on the first
    // page or on none (page ≤ 0).
    for (const frmMain::Control& control : window->controls())
        EXPECT_EQ(control.handle != nullptr,
                  window->controller().values().valueOf(*control.spec).shown && control.page <= 0)
            << control.spec->name;

    // Ticking chkRaw shows cmbRaw for the first time. It is made then, with the saved "mono"
    // rather than the default.
    click(window->control("chkRaw"));
    ASSERT_TRUE(isMade(*window, "cmbRaw"));
    EXPECT_TRUE(shown(window->control("cmbRaw")));
    EXPECT_EQ(textOf(window->control("cmbRaw")), translated("mono"));

    clickTab(window->control("SSTab1"), 1);
    EXPECT_TRUE(shown(window->control("txtOptLossy")));
    EXPECT_EQ(textOf(window->control("txtOptLossy")), "-x2");
    EXPECT_EQ(textOf(window->control("txtBitrate")), "256");
    // The saved 2 gives the grayed third state of a three-state box.
    EXPECT_EQ(::SendMessageA(window->control("chkHigh"), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    expectToolTip(toolTipOf(window->toolTips(), window->handle(), window->control("chkHigh")),
                  "Highest quality hybrid compression, but CPU intensive");

    clickTab(window->control("SSTab1"), 2);
    EXPECT_EQ(::SendMessageA(window->control("chkVerify"), BM_GETCHECK, 0, 0), BST_CHECKED);
    // By now controls were made at three different moments, and all of them must agree with the
    // controller.
    expectDrawsTheControllersStates(*window);
    EXPECT_EQ(textOf(window->control("txtPathUnpack")), "D:\\Out");
    // No chkOptUnpack key was saved, so its box stays unticked and its text box stays hidden.
    EXPECT_FALSE(shown(window->control("txtOptUnpack")));
}

// Whatever lies under a control (its frame, the tab control) must not take its clicks: the
// selected page lies over the tab control, and each control over its frame.
TEST_F(MainWindow, EachPagesControlsLieOverTheirFramesAndTheTabControl) {
    auto window = open();
    // Page 0 comes last, so the loop also covers going back to the page chosen at start.
    for (int page : {1, 2, 0}) {
        clickTab(window->control("SSTab1"), page);
        for (const frmMain::Control& control : window->controls()) {
            // Frames are skipped because they are what must lie underneath. A hidden control would
            // not be found by CWP_SKIPINVISIBLE anyway.
            if (control.page != page || control.spec->kind == ControlKind::Frame ||
                !shown(control.handle))
                continue;
            const RECT place = placeInWindow(control.handle);
            POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
            HWND pageWindow = ::GetParent(control.handle);
            // Two levels are checked. In the main window, the middle of the control must hit the
            // page's window, not the tab control or a frame.
            EXPECT_EQ(::ChildWindowFromPointEx(window->handle(), middle, CWP_SKIPINVISIBLE),
                      pageWindow)
                << control.spec->name << " on page " << page;
            ::MapWindowPoints(window->handle(), pageWindow, &middle, 1);
            // Within the page, the same point, now in the page's coordinates, must hit the control
            // itself rather than the frame around it.
            EXPECT_EQ(::ChildWindowFromPointEx(pageWindow, middle, CWP_SKIPINVISIBLE),
                      control.handle)
                << control.spec->name << " on page " << page;
        }
    }
}

// Under a tab control drawn by the desktop's theme (Wine's own light theme paints its pages white,
// the window grey) a frame stood as a grey box on the page; it shows the page's background now.
// Without a theme both are the window's colour, and this holds either way.
TEST_F(MainWindow, FramesOnAPageShowThePagesBackground) {
    auto window = open();
    const RECT frame = placeInWindow(window->control("Frame1"));
    const RECT beside = placeInWindow(window->control("Frame2"));
    HDC canvas = ::GetDC(window->handle());
    // A point just inside the frame's lower right corner: 5 pixels in from its right edge and 6 up
    // from its bottom, inside the frame's box.
    const COLORREF insideTheFrame = ::GetPixel(canvas, frame.right - 5, frame.bottom - 6);
    // A point between Frame2's right edge and Frame1's left edge, at the height of Frame1's
    // middle, where only the page shows.
    const COLORREF onThePage =
        ::GetPixel(canvas, (beside.right + frame.left) / 2, (frame.top + frame.bottom) / 2);
    ::ReleaseDC(window->handle(), canvas);
    // GetPixel gives CLR_INVALID for a point outside the clip region, which would make the
    // comparison meaningless.
    ASSERT_NE(onThePage, CLR_INVALID);
    EXPECT_EQ(insideTheFrame, onThePage);
}

// ---- Dependent states ----

// Each rule's dependents draw what the controller gives them as their box is clicked, and keep
// what they hold.
TEST_F(MainWindow, ClicksShowAndEnableTheDependentControlsAndKeepTheirValues) {
    using WindowDescription::Aspect;
    // Runs each dependent rule of the description through real clicks on its box, on the page the
    // box lies on.
    auto window = open();
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules()) {
        // A rule with no dependents has nothing to draw here.
        if (rule.dependents.empty())
            continue; // the top-most band has a test of its own
        SCOPED_TRACE(rule.checkBox);
        clickTab(window->control("SSTab1"),
                 WindowDescription::pageOf(*WindowDescription::controlNamed(rule.checkBox)));
        HWND box = window->control(rule.checkBox);
        // Only the first dependent is watched. expectDrawsTheControllersStates below covers the
        // rest.
        HWND first = window->control(rule.dependents.front());
        // A rule shows or hides its dependents, or enables and grays them. The watched aspect is
        // read from the window.
        const auto drawn = [&] {
            return rule.aspect == Aspect::Visible ? shown(first)
                                                  : ::IsWindowEnabled(first) != FALSE;
        };
        // Taken before any click, so the check holds whichever way the rule points at start.
        const bool atStart = drawn();
        ::SetWindowTextA(first, "-kept");
        const std::string kept = textOf(first);
        // Three clicks go from unticked to ticked, back to unticked, then ticked again. The drawn
        // state must differ from the start exactly while the box is ticked.
        for (bool checked : {true, false, true}) {
            click(box);
            EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0),
                      checked ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(drawn() != atStart, checked);
            expectDrawsTheControllersStates(*window);
        }
        // Hiding or graying a text box must not clear what the user typed into it.
        EXPECT_EQ(textOf(first), kept);
    }
}

TEST_F(MainWindow, RestoredCheckBoxesSetTheirDependentStates) {
    // chkRaw is ticked but no cmbRaw key was saved, so the combo box falls back to its default.
    // optFast is stored as True, not 1.
    writeSettings("", "frmMain.chkOpt.Value=1\r\nfrmMain.txtOpt.Value=-x3\r\n"
                      "frmMain.chkVerify.Value=1\r\nfrmMain.chkRaw.Value=1\r\n"
                      "frmMain.optFast.Value=True\r\n");
    auto window = open();
    EXPECT_EQ(textOf(window->control("txtOpt")), "-x3");
    EXPECT_EQ(textOf(window->control("cmbRaw")), translated("stereo"))
        << "the raw mode's key is missing";
    ASSERT_NE(window->control("chkVerify"), nullptr) << "makes the \"Unpack\" page's box";
    // Read from the controller, to show that the box on the unmade third page was given the saved
    // value.
    EXPECT_EQ(window->controller().values().checkValue("chkVerify"), 1);
    expectDrawsTheControllersStates(*window);
    EXPECT_EQ(::SendMessageA(window->control("optFast"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(window->control("optNormal"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(MainWindow, ModeButtonsClearEachOther) {
    auto window = open();
    // Every button is chosen from every other, ending at optNormal, the default.
    for (const char* chosen : {"optHigh", "optVeryFast", "optFast", "optNormal"}) {
        click(window->control(chosen));
        for (const char* option : {"optVeryFast", "optFast", "optNormal", "optHigh"})
            EXPECT_EQ(::SendMessageA(window->control(option), BM_GETCHECK, 0, 0) == BST_CHECKED,
                      option == std::string(chosen))
                << option << " after " << chosen;
    }
}

// ---- Keys ----

// The Tab key, with Shift held or not, as the program's message loop hands it to the window.
void pressTab(frmMain& window, bool shift) {
    // The whole keyboard state is read and written back, so only Shift changes. Bit 0x80 is the
    // key-down bit that GetKeyState reports.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    // The MSG fields in order are window, message, wParam and lParam, so this is a Tab press sent
    // to the focused control.
    MSG message{::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // handleDialogKey returns whether the window took the key. A key it passed on would move no
    // focus.
    EXPECT_TRUE(window.handleDialogKey(message));
    // Shift is released again, so later presses and later tests do not inherit it.
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
}

struct KeyOrderCase {
    int page;
    std::vector<const char*> clicked; // on the first page, before the page is chosen
    // The expected ring of focus stops. The list comes first because the test gives it the focus
    // before the first press.
    std::vector<const char*> stops;   // the stops the Tab key goes round, from the file list
};

// The key order of the description, over the controls the page shows: the tab control comes
// after the button column, though it lies under the pages' contents; the mode buttons are one
// stop, the chosen one.
const KeyOrderCase kKeyOrderCases[] = {
    {0,
     {},
     {"lvMp3", "cmdAdd", "cmdClear", "cmdRmv", "chkOntop", "cmdAbout", "SSTab1", "chkDel",
      "chkSelf", "chkTime", "chkYes", "chkRaw", "optNormal", "cmdGo", "txtPath", "Command1",
      "chkOpt"}},
    {0,
     {"chkOpt", "chkRaw"},
     {"lvMp3", "cmdAdd", "cmdClear", "cmdRmv", "chkOntop", "cmdAbout", "SSTab1", "chkDel",
      "chkSelf", "chkTime", "chkYes", "chkRaw", "optNormal", "cmdGo", "txtPath", "Command1",
      "txtOpt", "chkOpt", "cmbRaw"}},
    {1,
     {},
     {"lvMp3", "cmdAdd", "cmdClear", "cmdRmv", "chkOntop", "cmdAbout", "SSTab1", "txtBitrate",
      "chkHigh", "chkCorrection", "chkSelfLossy", "chkDelLossy", "chkTimeLossy", "chkYesLossy",
      "cmdGo", "txtPathLossy", "Command2", "chkOptLossy"}},
    {2,
     {},
     {"lvMp3", "cmdAdd", "cmdClear", "cmdRmv", "chkOntop", "cmdAbout", "SSTab1", "chkVerify",
      "chkDelUnpack", "chkTimeUnpack", "chkYesUnpack", "cmdGo", "txtPathUnpack", "Command3",
      "chkOptUnpack"}},
};

TEST_F(MainWindow, TheTabKeyGoesRoundThePagesStopsInKeyOrder) {
    // Each case opens a fresh window, so boxes clicked in one case do not change the stops of the
    // next.
    for (const KeyOrderCase& keyOrder : kKeyOrderCases) {
        SCOPED_TRACE("page " + std::to_string(keyOrder.page));
        auto window = open();
        for (const char* box : keyOrder.clicked)
            click(window->control(box));
        clickTab(window->control("SSTab1"), keyOrder.page);
        const std::vector<const char*>& stops = keyOrder.stops;
        ::SetFocus(window->control(stops.front()));
        for (std::size_t step = 1; step <= stops.size(); ++step) {
            pressTab(*window, false);
            // The modulo makes the last press wrap to the first stop. With 17 stops, press 17
            // expects stops[0], the list.
            const char* expected = stops[step % stops.size()];
            EXPECT_EQ(::GetFocus(), window->control(expected)) << "Tab number " << step;
        }
        // Shift+Tab from the list goes back to the last stop of the ring.
        pressTab(*window, true);
        EXPECT_EQ(::GetFocus(), window->control(stops.back())) << "Shift+Tab goes back";
        // The window is destroyed before the next case opens another, so two windows never share
        // the focus.
        window.reset();
    }
}

// Among the mode buttons the arrow keys are the dialog manager's, which goes into the page: they
// go round the buttons only, in key order. On Windows a radio button that takes the focus from the
// keyboard also reports a click, which chooses it; Wine 8's button does not, so only the focus is
// checked here.
TEST_F(MainWindow, TheArrowKeysGoRoundTheModeButtons) {
    auto window = open();
    ::SetFocus(window->control("optNormal"));
    // From optNormal, four presses of Down visit the other three buttons and return to optNormal.
    // The keys never leave the group for another control.
    for (const char* expected : {"optHigh", "optVeryFast", "optFast", "optNormal"}) {
        MSG message{::GetFocus(), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
        EXPECT_TRUE(window->handleDialogKey(message));
        // The dialog manager moves the focus with messages, which are handled before the focus is
        // read.
        processMessages();
        EXPECT_EQ(::GetFocus(), window->control(expected)) << expected;
    }
}

TEST_F(MainWindow, AnEditBoxTakingTheFocusFromTheTabKeySelectsItsText) {
    auto window = open();
    ::SetWindowTextA(window->control("txtPath"), "C:\\packed");
    ::SetFocus(window->control("cmdGo"));
    // cmdGo is the stop just before txtPath in the first page's ring, so one Tab lands in the box.
    pressTab(*window, false);
    ASSERT_EQ(::GetFocus(), window->control("txtPath"));
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(window->control("txtPath"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
}

TEST_F(MainWindow, OnTopMovesTheWindowInAndOutOfTheTopMostBandWhereItStands) {
    auto window = open();
    RECT before{};
    ::GetWindowRect(window->handle(), &before);
    // Each click toggles the state. The window must gain or lose WS_EX_TOPMOST without moving or
    // resizing.
    for (bool onTop : {true, false, true}) {
        click(window->control("chkOntop"));
        EXPECT_EQ(window->isOnTop(), onTop);
        EXPECT_EQ((::GetWindowLongPtrA(window->handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop);
        RECT now{};
        ::GetWindowRect(window->handle(), &now);
        EXPECT_TRUE(::EqualRect(&now, &before));
    }
}

// ---- Resize ----

void resizeOuter(HWND window, int width, int height) {
    ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    // Handles the layout messages the resize caused before the test measures.
    processMessages();
}

TEST_F(MainWindow, ResizingMovesTheButtonsAndTabsAndGrowsTheList) {
    auto window = open();
    RECT outer{};
    ::GetWindowRect(window->handle(), &outer);
    // The frame keeps its size, so 200 and 100 more pixels outside mean as many more inside, as
    // the next two asserts check.
    resizeOuter(window->handle(), outer.right - outer.left + 200, outer.bottom - outer.top + 100);
    const SIZE client = clientSize(window->handle());
    ASSERT_EQ(client.cx, pixels(6015) + 200);
    ASSERT_EQ(client.cy, pixels(5970) + 100);
    const RECT list = placeInWindow(window->control("lvMp3"));
    // The list grows with the client area. Width: 601 × 15 = 9015 twips, minus 180 and 915, is
    // 7920 twips. Height: 498 × 15 = 7470 twips, minus 3700, is 3770.
    EXPECT_EQ(list.right - list.left, pixels(client.cx * kTwipsPerPixel - 180 - 915));
    EXPECT_EQ(list.bottom - list.top, pixels(client.cy * kTwipsPerPixel - 3700));
    // The design outer size is the client size plus the frame: 6015 + 120 = 6135 wide, 5970 + 405
    // = 6375 high. The layout counts from these outer twips.
    const double outerWidth = client.cx * kTwipsPerPixel + 120;
    const double outerHeight = client.cy * kTwipsPerPixel + 405;
    // The button column keeps 1095 twips from the outer right edge. At the design size that is
    // 6135 − 1095 = 5040, the left the minimum test expects of cmdGo.
    for (const char* button : {"cmdAdd", "cmdRmv", "cmdClear", "chkOntop", "cmdAbout", "cmdGo"})
        EXPECT_EQ(placeInWindow(window->control(button)).left, pixels(outerWidth - 1095)) << button;
    const RECT tabs = placeInWindow(window->control("SSTab1"));
    // The tab control stays centred on the outer width and 3975 twips above the outer bottom. At
    // the design size that is 6375 − 3975 = 2400.
    EXPECT_EQ(tabs.left, pixels(outerWidth / 2 - 3008));
    EXPECT_EQ(tabs.top, pixels(outerHeight - 3975));
    EXPECT_EQ(tabs.right - tabs.left, pixels(5900)) << "the tab control keeps its size";
    EXPECT_EQ(placeInWindow(window->control("Frame1")).top, tabs.top + pixels(480))
        << "the pages move with their tab control";
}

TEST_F(MainWindow, NeverGetsSmallerThanTheMinimum) {
    auto window = open();
    MINMAXINFO limits{};
    ::SendMessageA(window->handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The minimum client area, 401 × 398 pixels, turned into an outer size. The frame is that of
    // WS_OVERLAPPEDWINDOW with no menu.
    RECT minimumOuter{0, 0, pixels(6015), pixels(5970)};
    ::AdjustWindowRectEx(&minimumOuter, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(limits.ptMinTrackSize.x, minimumOuter.right - minimumOuter.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, minimumOuter.bottom - minimumOuter.top);

    // Not even when a program asks, which the drag limit does not hold.
    ::SetWindowPos(window->handle(), nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    processMessages();
    // A program's SetWindowPos to 200 × 150 outside is not bound by the drag limit, yet the client
    // area must stay at the minimum.
    const SIZE client = clientSize(window->handle());
    EXPECT_EQ(client.cx, pixels(6015));
    EXPECT_EQ(client.cy, pixels(5970));
    // 5040 twips is 6135 − 1095, the column's place at the minimum size.
    EXPECT_EQ(placeInWindow(window->control("cmdGo")).left, pixels(5040));
}

// The font's height in pixels, negative for a character height, as GetObject describes the font
// the control was given.
int fontHeightOf(HWND control) {
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return font.lfHeight;
}

// On a monitor of twice the DPI the window's place is saved in the system's DPI, as it is restored,
// so it comes back where it was.
TEST_F(MainWindow, APlaceSavedOnAMonitorOfAnotherDpiComesBackThere) {
    // 1200 and 900 twips are 80 and 60 pixels at 96 DPI.
    writeSettings("frmMain.Left=1200\r\nfrmMain.Top=900\r\nfrmMain.Height=6375\r\n"
                  "frmMain.Width=6135\r\n",
                  "");
    auto window = open();
    // Where the system puts the window on the other monitor: the client area twice as large, in
    // the frame of that DPI, the corner where it was.
    RECT outer{};
    RECT client{};
    ::GetWindowRect(window->handle(), &outer);
    ::GetClientRect(window->handle(), &client);
    // Builds the rectangle the system would suggest for twice the DPI. The client area is doubled
    // and wrapped in the frame of 192 DPI.
    RECT suggested{0, 0, 2 * client.right, 2 * client.bottom};
    ::AdjustWindowRectExForDpi(&suggested, static_cast<DWORD>(styleOf(window->handle())), FALSE, 0,
                               2 * kStandardDpi);
    ::OffsetRect(&suggested, outer.left - suggested.left, outer.top - suggested.top);
    ::SendMessageA(window->handle(), WM_DPICHANGED, MAKEWPARAM(2 * kStandardDpi, 2 * kStandardDpi),
                   reinterpret_cast<LPARAM>(&suggested));
    processMessages();
    ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    // The size is left out: Wine draws the frame at the system's DPI whatever the window's, so
    // the client area it leaves is not the one Windows would.
    const std::string saved = readFile(settingsFile());
    // After the change, the saved place must still be 1200 and 900 twips, read in the system's
    // DPI, not 2400 and 1800.
    for (const char* key : {"frmMain.Left=1200\r\n", "frmMain.Top=900\r\n"})
        EXPECT_NE(saved.find(key), std::string::npos) << key << saved;
}

// Moved to a screen of twice the DPI, the window makes its fonts and places anew from twips.
TEST_F(MainWindow, ADpiChangeMakesTheFontsAndPlacesAnewForTheNewDpi) {
    constexpr int kDoubleDpi = 2 * kStandardDpi;
    auto window = open();
    const RECT labelBefore = placeInWindow(window->control("Label1"));
    RECT outer{};
    ::GetWindowRect(window->handle(), &outer);
    // The suggested place has the same corner and twice the outer size.
    RECT suggested{outer.left, outer.top, outer.left + 2 * (outer.right - outer.left),
                   outer.top + 2 * (outer.bottom - outer.top)};
    ::SendMessageA(window->handle(), WM_DPICHANGED, MAKEWPARAM(kDoubleDpi, kDoubleDpi),
                   reinterpret_cast<LPARAM>(&suggested));
    processMessages();

    RECT now{};
    ::GetWindowRect(window->handle(), &now);
    EXPECT_TRUE(::EqualRect(&now, &suggested)) << "the window takes the suggested place";
    for (const char* name : {"cmdRmv", "cmdGo", "chkDel", "lvMp3", "Label1"})
        EXPECT_EQ(fontHeightOf(window->control(name)), -22) << "8.25 points at 192 DPI, " << name;
    // Sizes and offsets are recomputed from twips at 192 DPI, not scaled from the old pixels, so
    // they round the same way a window made at 192 DPI would.
    const auto doubled = [](double twips) { return Twips::toPixels(twips, kDoubleDpi); };
    const RECT remove = placeInWindow(window->control("cmdRmv"));
    EXPECT_EQ(remove.right - remove.left, doubled(915));
    EXPECT_EQ(remove.bottom - remove.top, doubled(375));
    const RECT frame = placeInWindow(window->control("Frame1"));
    const RECT box = placeInWindow(window->control("chkDel"));
    // chkDel's offset from its frame is 120 twips across and 360 down, the same twips as before,
    // now at the new DPI.
    EXPECT_EQ(box.left - frame.left, doubled(120));
    EXPECT_EQ(box.top - frame.top, doubled(360));
    EXPECT_EQ(box.right - box.left, doubled(2535));
    const RECT label = placeInWindow(window->control("Label1"));
    // The caption at twice the font size needs nearly twice the width, so more than one and a half
    // times the old width shows the label was measured again.
    EXPECT_GT(label.right - label.left, (labelBefore.right - labelBefore.left) * 3 / 2)
        << "a label takes the width of its caption in the larger font";
}

// The pages are dialogs: the dialog manager must not lay their controls out a second time when
// the DPI changes. Wine has no such manager (nor the routine that asks it), so only Windows
// checks this; the test above shows the window's own layout after the change on both.
TEST_F(MainWindow, ThePagesKeepTheWindowsOwnLayoutWhenTheDpiChanges) {
    using Behaviour = DIALOG_DPI_CHANGE_BEHAVIORS WINAPI(HWND);
    // Looked up at run time. If user32 lacks the routine, the test is skipped instead of failing
    // to load.
    const FARPROC address =
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDialogDpiChangeBehavior");
    if (address == nullptr)
        GTEST_SKIP() << "this system has no dialog manager that follows DPI changes";
    // The address is cast through a plain function pointer on its way to the routine's real type.
    auto* behaviourOf = reinterpret_cast<Behaviour*>(reinterpret_cast<void (*)()>(address));
    auto window = open();
    for (int page : {0, 1, 2}) {
        clickTab(window->control("SSTab1"), page);
        // The page's window is the parent of one known box per page, and the page is chosen first
        // so that box exists.
        HWND pageWindow = ::GetParent(window->control(page == 0   ? "chkDel"
                                                      : page == 1 ? "chkDelLossy"
                                                                  : "chkDelUnpack"));
        // DDC_DISABLE_ALL tells the dialog manager to leave the page's fonts, sizes and places
        // alone on a DPI change.
        EXPECT_EQ(behaviourOf(pageWindow), DDC_DISABLE_ALL) << "page " << page;
    }
}

TEST_F(MainWindow, MinimizingLaysNothingOutAndRestoringLaysOutAgain) {
    auto window = open();
    const RECT before = placeInWindow(window->control("cmdGo"));
    ::ShowWindow(window->handle(), SW_MINIMIZE);
    processMessages();
    // A minimized window has an empty client area. No layout may run then, so the button keeps its
    // place.
    const RECT minimized = placeInWindow(window->control("cmdGo"));
    EXPECT_TRUE(::EqualRect(&before, &minimized));
    ::ShowWindow(window->handle(), SW_MAXIMIZE);
    processMessages();
    const SIZE client = clientSize(window->handle());
    EXPECT_GT(client.cx, pixels(6015));
    const RECT list = placeInWindow(window->control("lvMp3"));
    // After maximizing, the list follows the same formula as in the resize test, at the larger
    // client width.
    EXPECT_EQ(list.right - list.left, pixels(client.cx * kTwipsPerPixel - 180 - 915));
}

// ---- The file list ----

TEST_F(MainWindow, ADropAddsFilesOfAnyTypeAndTheTracksOfFolders) {
    // The folder holds two tracks, a text file and a subfolder with a track. A text file is also
    // dropped by itself, and a folder with only a picture is dropped too.
    ScratchFolder scratch;
    const std::string folder = (scratch.path() / "album").string();
    scratch.file("album/b.wav");
    scratch.file("album/a.wv");
    scratch.file("album/notes.txt");
    scratch.file("album/inner/c.wav");
    const std::string text = scratch.file("readme.txt");
    scratch.file("empty/cover.jpg");
    auto window = open();
    drop(*window, {text, folder, (scratch.path() / "empty").string()});
    // A file dropped by itself is added whatever its type. From a folder, only its own .wv and
    // .wav files are added, sorted by name; the text file and the subfolder's track are left out.
    // The folder with only a picture adds nothing.
    EXPECT_EQ(pathsIn(*window),
              (std::vector<std::string>{text, folder + "\\a.wv", folder + "\\b.wav"}));
    // The first row's tag is the scratch folder with its trailing backslash, and its text is
    // readme.txt.
    EXPECT_EQ(window->entries().front().Tag, scratch.path().string() + "\\");
    // The single column is as wide as the list's client area.
    EXPECT_EQ(::SendMessageA(window->control("lvMp3"), LVM_GETCOLUMNWIDTH, 0, 0),
              clientSize(window->control("lvMp3")).cx)
        << "the column fills the list";
}

TEST_F(MainWindow, RemoveDeleteKeyAndClearEmptyTheList) {
    ScratchFolder scratch;
    std::vector<std::string> files;
    for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"})
        files.push_back(scratch.file(name));
    auto window = open();
    HWND list = window->control("lvMp3");
    drop(*window, files);

    // Remove with nothing selected must leave all five rows.
    click(window->control("cmdRmv"));
    EXPECT_EQ(pathsIn(*window).size(), 5u) << "nothing selected, nothing removed";

    // Rows 1 and 3 go together, and the three that stay keep their order.
    selectRows(list, {1, 3});
    click(window->control("cmdRmv"));
    EXPECT_EQ(pathsIn(*window), (std::vector<std::string>{files[0], files[2], files[4]}));

    // WM_KEYUP's lParam 0xC0000001 is a repeat count of 1 with the previous-state and transition
    // bits set, as a real key release has.
    selectRows(list, {0});
    ::SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
    ::SendMessageA(list, WM_KEYUP, VK_DELETE, 0xC0000001);
    EXPECT_EQ(pathsIn(*window), (std::vector<std::string>{files[2], files[4]}));

    click(window->control("cmdClear"));
    EXPECT_TRUE(pathsIn(*window).empty());
}

// Remove in a long list, of rows spread over it and of a few rows at its end: the rows that stay
// keep their order and folders, and the current entry is the next one that stays (else the last
// one before it), marked.
TEST_F(MainWindow, RemoveKeepsTheRestInOrderAndMarksTheNextEntry) {
    // Enough rows to show that one Remove takes many rows and keeps the order of the rest.
    constexpr int kRows = 3000;
    struct Case {
        const char* what;
        std::function<bool(int)> selected;
        int focused;
        // Case one: the even rows are removed and the focus was on row 1500, itself removed. The
        // next row that stays is 1501, and 751 even rows from 0 to 1500 went before it, so it
        // becomes row 750. Case two: the focused last row goes with no row after it, so row 2996
        // (kRows − 4) is the current one.
        int current; // the current entry's row afterwards
    };
    const Case cases[] = {
        {"every other row", [](int row) { return row % 2 == 0; }, 1500, 750},
        {"the last three", [](int row) { return row >= kRows - 3; }, kRows - 1, kRows - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = open();
        // Stands in for the open dialog's reply to a multiple choice: the folder, then each name,
        // each ended by a null.
        f_commdlg::setDialogRunner([&](OPENFILENAMEW& request) {
            std::wstring reply = L"C:\\Music";
            for (int row = 0; row < kRows; ++row)
                (reply += L'\0') += std::to_wstring(row) + L".wav";
            // The second null after the last name ends the list.
            reply += std::wstring(2, L'\0');
            std::copy(reply.begin(), reply.end(), request.lpstrFile);
            // 9 is the length of "C:\Music", 8, plus its null, so the offset points at the first
            // name.
            request.nFileOffset = 9;
            return TRUE;
        });
        click(window->control("cmdAdd"));
        HWND list = window->control("lvMp3");
        ASSERT_EQ(window->entries().size(), static_cast<std::size_t>(kRows));
        // The mask covers focus and selection, while state sets only focus. The focused row is
        // therefore unselected unless the rule below selects it.
        LVITEMA item{};
        item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        item.state = LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(c.focused),
                       reinterpret_cast<LPARAM>(&item));
        std::vector<std::string> staying;
        for (int row = 0; row < kRows; ++row) {
            if (c.selected(row))
                selectRows(list, {row});
            else
                staying.push_back("C:\\Music\\" + std::to_string(row) + ".wav");
        }

        click(window->control("cmdRmv"));

        EXPECT_EQ(pathsIn(*window), staying);
        // After Remove, one row is both focused and selected, and it is the same row.
        EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
                  c.current);
        EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
                  c.current);
        EXPECT_EQ(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    }
}

TEST_F(MainWindow, AddFilesTakesTheChoiceOfTheOpenDialogWithOneFolderTag) {
    auto window = open();
    std::string filter;
    f_commdlg::setDialogRunner([&](OPENFILENAMEW& request) {
        // 200 characters reach past the description's null. Only the part before that null is
        // compared below.
        filter = platform::narrow(std::wstring_view(request.lpstrFilter, 200));
        // Passing the count makes the string keep the embedded nulls between the folder and the
        // names.
        const std::wstring reply(L"C:\\Music\0a.wav\0b.wv\0\0", 20);
        std::copy(reply.begin(), reply.end(), request.lpstrFile);
        request.nFileOffset = 9;
        return TRUE;
    });
    click(window->control("cmdAdd"));
    // Both names get the one folder, "C:\Music\", as their tag.
    EXPECT_EQ(pathsIn(*window), (std::vector<std::string>{"C:\\Music\\a.wav", "C:\\Music\\b.wv"}));
    EXPECT_EQ(filter.substr(0, filter.find('\0')), "WavPack and Wave files (*.wv,*.wav)");
}

// The real dialog of the system: the first move it gets is the hook's, which must put it in the
// middle of the screen at the size it then has. A timer closes it once it is up.
TEST_F(MainWindow, TheOpenDialogComesUpInTheMiddleOfTheScreen) {
    auto window = open();
    // Static because a lambda used as a hook procedure cannot capture. It is reset here so nothing
    // from a run before carries over.
    static std::optional<WINDOWPOS> firstMove;
    firstMove.reset();
    // WH_CALLWNDPROCRET on this thread sees each WM_WINDOWPOSCHANGED the "Open" dialog handles.
    // Only the first with a real move is kept.
    HHOOK watch = ::SetWindowsHookExA(
        WH_CALLWNDPROCRET,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
            if (call->message == WM_WINDOWPOSCHANGED && classOf(call->hwnd) == "#32770" &&
                textOf(call->hwnd) == "Open" && !firstMove) {
                const auto* place = reinterpret_cast<const WINDOWPOS*>(call->lParam);
                if (!(place->flags & SWP_NOMOVE))
                    firstMove = *place;
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    // A timer with no window is run by any loop that dispatches this thread's messages, here the
    // dialog's own modal loop. It cancels the dialog once it is visible.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = ::FindWindowA("#32770", "Open");
        if (dialog != nullptr && ::IsWindowVisible(dialog))
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    DWORD failure = 0;
    f_commdlg::setDialogRunner([&](OPENFILENAMEW& request) {
        const BOOL chosen = ::GetOpenFileNameW(&request);
        // CommDlgExtendedError is 0 for a plain cancel and nonzero when the dialog could not come
        // up.
        failure = ::CommDlgExtendedError();
        return chosen;
    });
    click(window->control("cmdAdd"));
    ::KillTimer(nullptr, timer);
    ::UnhookWindowsHookEx(watch);
    EXPECT_EQ(failure, 0u) << "the dialog came up";
    EXPECT_TRUE(pathsIn(*window).empty()) << "cancelled";
    ASSERT_TRUE(firstMove) << "the dialog was moved";
    // The first move changed only the place: size, z-order and activation were left alone.
    EXPECT_EQ(firstMove->flags & (SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE),
              static_cast<UINT>(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    // The dialog's left is half the screen's spare width, within half a pixel for odd differences.
    EXPECT_NEAR(firstMove->x, (::GetSystemMetrics(SM_CXSCREEN) - firstMove->cx) / 2.0, 0.5);
    EXPECT_NEAR(firstMove->y, (::GetSystemMetrics(SM_CYSCREEN) - firstMove->cy) / 2.0, 0.5);
}

TEST_F(MainWindow, BrowseButtonsFillTheirPagesBoxAndACancelEmptiesIt) {
    auto window = open();
    // Each browse button, the page it lies on and the box it fills.
    const std::map<const char*, std::pair<int, const char*>> buttons{
        {"Command1", {0, "txtPath"}},
        {"Command2", {1, "txtPathLossy"}},
        {"Command3", {2, "txtPathUnpack"}}};
    std::string title;
    std::string answer;
    // The folder dialog is replaced. It checks that the window owns the dialog, keeps the title,
    // and returns the set answer, where an empty answer is a cancel.
    m_Folder::setFolderDialog([&](HWND owner, const std::string& asked) {
        EXPECT_EQ(owner, window->handle());
        title = asked;
        return answer;
    });
    for (const auto& [button, target] : buttons) {
        clickTab(window->control("SSTab1"), target.first);
        answer = "D:\\Packed";
        click(window->control(button));
        EXPECT_EQ(textOf(window->control(target.second)), "D:\\Packed");
        // A cancel from a filled box must leave it empty, not keep the folder chosen before.
        answer = "";
        click(window->control(button));
        EXPECT_EQ(textOf(window->control(target.second)), "");
    }
    EXPECT_EQ(title, "Select an output directory");
}

// What the folder dialog test does once the system's dialog is up: it picks a folder, or cancels.
struct FolderDialogAnswer {
    // The window the dialog must be owned by, so ownedDialog can find it.
    HWND owner = nullptr;
    std::string folder; // empty: cancel
    std::string title;  // the dialog's text that names the title asked for, once seen
    // The timer's runs so far, counted to give up after 200 of them, ten seconds at 50
    // milliseconds.
    int ticks = 0;
};
// Global because a timer procedure has no context argument to reach the test's state through.
FolderDialogAnswer folderDialogAnswer;

// Looks among this thread's top-level windows for a visible dialog-class window owned by the given
// window.
HWND ownedDialog(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto* wanted = reinterpret_cast<Search*>(data);
            if (::GetWindow(window, GW_OWNER) != wanted->owner || !::IsWindowVisible(window) ||
                classOf(window) != "#32770")
                return TRUE;
            wanted->found = window;
            // Returning FALSE ends the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of the item selected in the dialog's folder tree.
std::string selectedFolderName(HWND dialog) {
    // The folder dialog's tree view. TVGN_CARET asks for its selected item.
    HWND tree = ::FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    const auto item =
        reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    wchar_t text[MAX_PATH] = {};
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = text;
    request.cchTextMax = MAX_PATH;
    // No tree, no selection or a failed read gives an empty name, which differs from any wanted
    // folder, so the timer tries again.
    if (item == nullptr ||
        !::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&request)))
        return {};
    return platform::narrow(text);
}

// Runs inside the dialog's own message loop, every tick until the dialog has been answered. The
// folder is asked for until the dialog shows it chosen: a dialog just up may still be filling
// its tree.
void CALLBACK answerFolderDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    FolderDialogAnswer& answer = folderDialogAnswer;
    // The dialog may not be up on the first ticks. The timer keeps running until it is, or until
    // it gives up.
    HWND dialog = ownedDialog(answer.owner);
    // Counted on every tick, found or not, so the timer ends even if the dialog never shows its
    // folder chosen.
    const bool gaveUp = ++answer.ticks >= 200;
    if (dialog == nullptr) {
        if (gaveUp)
            ::KillTimer(nullptr, timer);
        return;
    }
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM) {
            if (textOf(child) == "Select an output directory")
                folderDialogAnswer.title = textOf(child);
            return TRUE;
        },
        0);
    // The folder travels as wide text, so a name in any script reaches the dialog whole.
    const std::wstring folder = platform::widen(answer.folder);
    // The tree shows only the last part of the path, so that part is what the selection is
    // compared with.
    const std::string wanted = platform::narrow(std::filesystem::path(folder).filename().wstring());
    // While the wanted folder is not selected, selection is asked again and the answer waits.
    // wParam TRUE means lParam is a path, not an item list.
    if (!answer.folder.empty() && selectedFolderName(dialog) != wanted && !gaveUp) {
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        return;
    }
    ::KillTimer(nullptr, timer);
    ::PostMessageA(dialog, WM_COMMAND, answer.folder.empty() ? IDCANCEL : IDOK, 0);
}

// The browse buttons open the system's own folder dialog over the window, with the title; the
// folder chosen in it, named in any script, fills the page's box, and a cancel empties it.
TEST_F(MainWindow, TheSystemsFolderDialogFillsThePagesBox) {
    ScratchFolder scratch;
    // A folder name with non-ASCII letters, to show the chosen path survives the round trip
    // through the dialog.
    const std::string name = "Packed \u03a8\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2 \u5c71\u7530";
    scratch.file(name + "\\track.wv");
    const std::string folder = platform::narrow((scratch.path() / platform::widen(name)).wstring());
    auto window = open();
    for (const std::string& chosen : {folder, std::string()}) {
        SCOPED_TRACE(chosen.empty() ? "cancelled" : "chosen");
        // Reset before each click, so the title and ticks of the first round do not stand in the
        // second.
        folderDialogAnswer = {window->handle(), chosen, "", 0};
        ::SetTimer(nullptr, 0, 50, answerFolderDialog);
        click(window->control("Command1"));
        EXPECT_EQ(folderDialogAnswer.title, "Select an output directory");
        const std::string shown = textOf(window->control("txtPath"));
        if (chosen.empty())
            EXPECT_EQ(shown, "");
        else
            EXPECT_TRUE(!shown.empty() && std::filesystem::equivalent(platform::widen(shown),
                                                                      platform::widen(chosen)))
                << shown << " for " << chosen;
    }
}

// ---- Settings and "Go" ----

TEST_F(MainWindow, ClosingWritesTheSameSettingsFileAsTheLinuxWindow) {
    // 1200 and 900 twips, 80 and 60 pixels, set directly on the window.
    auto window = open();
    ::SetWindowPos(window->handle(), nullptr, pixels(1200), pixels(900), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
    // The boxes and choices are spread over all three pages, so every page is made and every kind
    // of control is saved.
    for (const char* box : {"chkOpt", "chkTime", "chkRaw"})
        click(window->control(box));
    clickTab(window->control("SSTab1"), 1);
    for (const char* box : {"chkYesLossy", "chkCorrection"})
        click(window->control(box));
    clickTab(window->control("SSTab1"), 2);
    click(window->control("chkVerify"));
    click(window->control("chkOntop"));
    click(window->control("optHigh"));
    ::SetWindowTextA(window->control("txtOpt"), "-m -x6");
    ::SetWindowTextA(window->control("txtPath"), "/home/user/Music/packed");
    ::SetWindowTextA(window->control("txtBitrate"), "256");
    pickEntry(window->control("cmbRaw"), 1);
    ::SendMessageA(window->control("lvMp3"), LVM_SETCOLUMNWIDTH, 0, 321);
    ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    // After WM_CLOSE the window is destroyed, and handle() is null.
    EXPECT_EQ(window->handle(), nullptr) << "closing is never refused";
    // The saved file must match the reference byte for byte, after the reference is put into the
    // form the system's profile writer gives.
    EXPECT_EQ(readFile(settingsFile()),
              asTheProfileWriterLeavesIt(readFile(QUENDRAL_TEST_DATA "/frmMain_saved.ini")));
}

// Runs twice: first saving with the later pages never made, then after showing each one. Both
// saves must write back exactly what they read.
TEST_F(MainWindow, PagesNeverShownWriteBackWhatTheSettingsGaveThem) {
    const std::string saved =
        asTheProfileWriterLeavesIt(readFile(QUENDRAL_TEST_DATA "/frmMain_saved.ini"));
    for (bool everyPageShown : {false, true}) {
        SCOPED_TRACE(everyPageShown ? "every page shown" : "only the first page shown");
        writeFile(settingsFile(), saved);
        auto window = open();
        if (everyPageShown)
            for (int page : {1, 2, 0})
                clickTab(window->control("SSTab1"), page);
        ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(readFile(settingsFile()), saved);
    }
}

// A place saved on a monitor that is gone comes up whole on the nearest monitor's work area; a
// place on a monitor comes back exactly (the virtual display is one monitor of 1280 x 1024).
TEST_F(MainWindow, ASavedPlaceOnNoMonitorComesUpWholeOnTheNearest) {
    struct Case {
        int left, top; // twips
        bool kept;
    };
    // The first place is on the screen. The others lie far to the right, far above and to the
    // left, or far below it.
    for (const Case c : {Case{1200, 900, true}, Case{30000, 900, false},
                         Case{-30000, -30000, false}, Case{1200, 30000, false}}) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        writeSettings("frmMain.Left=" + std::to_string(c.left) +
                          "\r\nfrmMain.Top=" + std::to_string(c.top) +
                          "\r\nfrmMain.Height=6375\r\nfrmMain.Width=6135\r\n",
                      "");
        auto window = open();
        RECT outer{};
        ::GetWindowRect(window->handle(), &outer);
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        if (c.kept) {
            // 1200 and 900 twips are 80 and 60 pixels, unchanged.
            EXPECT_EQ(outer.left, 80);
            EXPECT_EQ(outer.top, 60);
        } else {
            // A place off every monitor must end up wholly inside the work area.
            EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top &&
                        outer.right <= work.right && outer.bottom <= work.bottom)
                << outer.left << "," << outer.top << " " << outer.right << "," << outer.bottom;
            // It must also touch an edge of the work area, so it was moved only as far as needed.
            EXPECT_TRUE(outer.left == work.left || outer.right == work.right ||
                        outer.top == work.top || outer.bottom == work.bottom)
                << "moved no further than onto the monitor";
        }
        ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    }
}

TEST_F(MainWindow, SavedSettingsComeBackAtTheNextStart) {
    {
        auto window = open();
        click(window->control("chkOpt"));
        ::SetWindowTextA(window->control("txtOpt"), "-x4");
        click(window->control("optVeryFast"));
        pickEntry(window->control("cmbRaw"), 1);
        // The outer size is set in pixels. After the save and a fresh open, the window must have
        // exactly this size again.
        resizeOuter(window->handle(), 700, 600);
        ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    }
    auto window = open();
    EXPECT_TRUE(shown(window->control("txtOpt")));
    EXPECT_EQ(textOf(window->control("txtOpt")), "-x4");
    EXPECT_EQ(::SendMessageA(window->control("optVeryFast"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(window->control("optNormal"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(textOf(window->control("cmbRaw")), translated("mono"));
    RECT outer{};
    ::GetWindowRect(window->handle(), &outer);
    EXPECT_EQ(outer.right - outer.left, 700);
    EXPECT_EQ(outer.bottom - outer.top, 600);
}

// A logoff or shutdown asks first, then ends the session: the window agrees, stays, and saves
// what it holds only once the end is sure; a session that goes on saves nothing.
TEST_F(MainWindow, TheEndOfTheSessionSavesTheSettings) {
    auto window = open();
    ::SetWindowTextA(window->control("txtOpt"), "-x5");
    // Agreeing to end the session must not save or close the window yet.
    EXPECT_EQ(::SendMessageA(window->handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    ::SendMessageA(window->handle(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "the session went on";

    ::SendMessageA(window->handle(), WM_QUERYENDSESSION, 0, 0);
    ::SendMessageA(window->handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_NE(window->handle(), nullptr);
    EXPECT_NE(readFile(settingsFile()).find("frmMain.txtOpt.Value=-x5\r\n"), std::string::npos)
        << readFile(settingsFile());
}

// The tool check looks beside the program; the script is caught before it runs.
class GoTest : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        // An empty file named wavpack.exe beside the program is enough for the check that looks
        // for the tool.
        writeFile(m_tool, "");
        // The starter reads the script when it is handed over and reports success, so no console
        // is started.
        JobBuilder::setScriptStarter([this](const std::string& script, const std::string&) {
            m_script = readFile(script);
            return succeeded();
        });
        // Collects every message box's text, so a test can check that none came or which one did.
        ProgramMessage::setShower([this](HWND, const std::string& text) { m_messages += text; });
    }
    void TearDown() override {
        std::filesystem::remove(m_tool);
        MainWindow::TearDown();
    }

    std::filesystem::path m_tool = platform::programFolder() + "\\wavpack.exe";
    std::string m_script;
    std::string m_messages;
};

TEST_F(GoTest, AGrayedCheckBoxIsNotCountedAsTicked) {
    // chkDel at 2 is grayed and chkTime at 1 is ticked.
    writeSettings("", "frmMain.chkDel.Value=2\r\nfrmMain.chkTime.Value=1\r\n");
    ScratchFolder scratch;
    auto window = open();
    EXPECT_EQ(::SendMessageA(window->control("chkDel"), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    drop(*window, {scratch.file("a.wav")});
    click(window->control("cmdGo"));
    // The script's line keeps -t for the time stamp but carries no delete option, because the
    // grayed box does not count as ticked.
    EXPECT_NE(m_script.find("\r\nwavpack -t @"), std::string::npos)
        << "copy the time stamp, but do not delete:\n"
        << m_script << m_messages;
    // After Go, the focus goes back to the file list.
    EXPECT_EQ(::GetFocus(), window->control("lvMp3"));
}

// A page chosen from code, without the notification a click gives, is not made; its job still
// takes what the settings gave it, and the cleaned boxes keep what the job used.
TEST_F(GoTest, APageNeverShownGoesWithWhatTheSettingsGaveIt) {
    writeSettings("", "frmMain.chkTimeLossy.Value=1\r\nfrmMain.txtBitrate.Value=256\r\n");
    ScratchFolder scratch;
    auto window = open();
    ::SendMessageA(window->control("SSTab1"), TCM_SETCURSEL, 1, 0);
    // Set in the controller because the page's box has no window yet.
    window->controller().values().setText("txtPathLossy", "  C:\\Out  ");
    drop(*window, {scratch.file("a.wav")});
    click(window->control("cmdGo"));
    // The saved bitrate of 256 and the saved chkTimeLossy give "-b256 -t" in the script, though
    // the page was never made.
    EXPECT_NE(m_script.find("\r\nwavpack -b256 -t "), std::string::npos) << m_script << m_messages;
    EXPECT_TRUE(std::none_of(window->controls().begin(), window->controls().end(),
                             [](const frmMain::Control& control) {
                                 return control.page == 1 && control.handle != nullptr;
                             }))
        << "the page was made";
    // The spaces around the path were trimmed before the job used it, and the trimmed value is
    // kept.
    EXPECT_EQ(window->controller().values().text("txtPathLossy"), "C:\\Out");
    EXPECT_EQ(textOf(window->control("txtPathLossy")), "C:\\Out");
}

TEST_F(GoTest, AnEmptyListIsReportedInTheProgramsMessageBox) {
    auto window = open();
    click(window->control("cmdGo"));
    // An empty list gives exactly this one message, and no script is started.
    EXPECT_EQ(m_messages, "Nothing to do!");
    EXPECT_TRUE(m_script.empty());
}

} // namespace
