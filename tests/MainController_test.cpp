// Tests of what the main window does, against a surface that records what it is told.
#include "MainController.h"
#include "MainSettingsForm.h"
#include "ScopedSettingsFolder.h"
#include "ScratchFolder.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using FormModel::WindowState;
using WindowDescription::ControlSpec;

namespace {

// Every control counts as made: it keeps what it was last told to show.
class RecordingSurface : public MainSurface {
public:
    // Names are kept in call order, so a test can check both that a value was shown once and in
    // which order; showState goes into a set instead, so repeated state updates collapse and the
    // test compares only which controls had their state shown.
    void showValue(const ControlSpec& control) override { valuesShown.push_back(control.name); }
    void showState(const ControlSpec& control) override { statesShown.insert(control.name); }
    // Each call is logged with its flag; ticking chkOntop twice and then clearing it must leave
    // exactly {true, false} here.
    void setTopMost(bool onTop) override { topMostCalls.push_back(onTop); }
    // The controller asks this to learn which tab's job cmdGo runs; the Go test sets page to 1.
    int activePage() const override { return page; }

    std::vector<ListEntry> entries() const override { return files; }
    void addFiles() override { actions.push_back("addFiles"); }
    void removeSelected() override { actions.push_back("removeSelected"); }
    void clearEntries() override { actions.push_back("clearEntries"); }
    void focusFileList() override { actions.push_back("focusFileList"); }
    // A single column whose width lives in `column`: save reads it, and the next surface's load
    // writes it back, which is how 450 survives in the saved-values test.
    int columnCount() const override { return 1; }
    int columnWidth(int) const override { return column; }
    void setColumnWidth(int, int pixels) override { column = pixels; }

    void showMessage(const std::string& text) override { messages.push_back(text); }
    // The title is logged and folderChosen is returned; an empty folderChosen acts as a cancelled
    // dialog, after which the controller empties the box.
    std::string browseForFolder(const char* title) override {
        actions.push_back(std::string("browse: ") + title);
        return folderChosen;
    }
    // The log tells whether the about dialog was asked to sit on top, following chkOntop.
    void showAbout(bool onTop) override { actions.push_back(onTop ? "about on top" : "about"); }

    int dpi() const override { return screenDpi; }
    WindowDescription::TwipRect outerGeometry() const override { return outer; }
    // moveTo and resizeOuter write into outer, so outerGeometry gives back whatever the controller
    // last set; the saved-values test reads left and height after load.
    void moveTo(double left, double top) override {
        outer.left = left;
        outer.top = top;
    }
    void resizeOuter(double width, double height) override {
        outer.width = width;
        outer.height = height;
    }
    // Counted so the saved-values test can require exactly one layout after the bounds are
    // restored.
    void boundsSet() override { ++boundsSetCalls; }
    // Both answers come from state, which setWindowShowState writes, so the surface reports back
    // the show state it was last given.
    bool shownMinimized() const override { return state == WindowState::Minimized; }
    bool shownMaximized() const override { return state == WindowState::Maximized; }
    void setWindowShowState(WindowState shown) override { state = shown; }
    std::string passwordChar(const ControlSpec&) const override { return ""; }

    int page = 0;
    std::vector<ListEntry> files;
    int column = 300;
    std::string folderChosen;
    int screenDpi = 96;
    // The starting outer rectangle in twips, as left, top, width, height, matching the fields that
    // moveTo and resizeOuter set.
    WindowDescription::TwipRect outer{1200, 900, 6135, 6375};
    WindowState state = WindowState::Normal;
    int boundsSetCalls = 0;

    std::vector<std::string> valuesShown;
    std::set<std::string> statesShown;
    std::vector<bool> topMostCalls;
    std::vector<std::string> actions;
    std::vector<std::string> messages;
};

#ifdef _WIN32
// The tool check finds an empty stand-in beside the program, as in the window tests; the script is
// caught before anything could run it.
struct ToolForTheCheck {
    // The empty wavpack.exe sits beside the program for this object's life and is removed in the
    // destructor; copying is deleted so only one object ever removes it.
    std::filesystem::path tool = pathOf(platform::programFolder() + "\\wavpack.exe");
    ToolForTheCheck() { writeFile(textOf(tool), ""); }
    ~ToolForTheCheck() { std::filesystem::remove(tool); }
    ToolForTheCheck(const ToolForTheCheck&) = delete;
    ToolForTheCheck& operator=(const ToolForTheCheck&) = delete;
};
#else
// The installed tool on the search path passes the check.
struct ToolForTheCheck {};
#endif

// Members are built in declaration order: the scratch folder comes first, then the settings folder
// is pointed at it, and only then is the controller made from the surface declared before it.
struct MainControllerTest : ::testing::Test {
    ScratchFolder settings;
    ScopedSettingsFolder settingsFolder{settings.path()};
    RecordingSurface surface;
    MainController controller{surface};

    std::string settingsFile() const { return settings / "Quendral.ini"; }
};

} // namespace

// Before load, values come from the window description alone; after load with no settings file,
// the defaults apply, cmbRaw stays hidden because chkRaw is clear, and no on-top call is made.
TEST_F(MainControllerTest, StartsWithTheDescriptionsValuesAndTheDefaultsWithoutSettings) {
    EXPECT_EQ(controller.text("txtBitrate"), "320") << "a text box starts with its caption";
    EXPECT_FALSE(controller.valueOf("txtOpt").shown) << "hidden by the description";
    EXPECT_TRUE(controller.valueOf("chkOpt").shown);

    controller.load();

    EXPECT_TRUE(controller.optionValue(WindowDescription::kDefaultModeButton));
    EXPECT_EQ(controller.text("cmbRaw"), WindowDescription::kDefaultRawMode);
    EXPECT_FALSE(controller.valueOf("cmbRaw").shown) << "chkRaw is clear";
    EXPECT_TRUE(surface.topMostCalls.empty()) << "a window not on top is not moved out of the band";
}

// statesShown is cleared after the setup so only the chkOpt change is counted. Value 1 shows
// txtOpt, value 2 (grayed) hides it again, and the typed text survives both. Ticking chkVerify
// disables the unpack controls; a click clears a ticked box to 0 and turns a grayed box (2) into
// 1.
TEST_F(MainControllerTest, CheckBoxesShowHideEnableAndDisableTheirDependentsKeepingTheirValues) {
    controller.load();
    controller.setText("txtOpt", "-x3");
    surface.statesShown.clear();

    controller.setCheckValue("chkOpt", 1);
    EXPECT_TRUE(controller.valueOf("txtOpt").shown);
    EXPECT_EQ(surface.statesShown, std::set<std::string>{"txtOpt"});
    controller.setCheckValue("chkOpt", 2);
    EXPECT_FALSE(controller.valueOf("txtOpt").shown) << "grayed is not ticked";
    EXPECT_EQ(controller.text("txtOpt"), "-x3");

    controller.setCheckValue("chkVerify", 1);
    for (const char* name :
         {"chkYesUnpack", "chkTimeUnpack", "chkDelUnpack", "Frame8", "txtPathUnpack", "Command3"})
        EXPECT_FALSE(controller.valueOf(name).enabled) << name;
    controller.clickCheckBox("chkVerify");
    EXPECT_EQ(controller.checkValue("chkVerify"), 0);
    EXPECT_TRUE(controller.valueOf("Command3").enabled);
    controller.setCheckValue("chkVerify", 2);
    controller.clickCheckBox("chkVerify");
    EXPECT_EQ(controller.checkValue("chkVerify"), 1) << "a click ticks a grayed box";
}

TEST_F(MainControllerTest, OnTopMovesTheWindowOnlyWhenItChanges) {
    controller.load();
    controller.setCheckValue("chkOntop", 1);
    controller.setCheckValue("chkOntop", 1);
    EXPECT_TRUE(controller.isOnTop());
    controller.setCheckValue("chkOntop", 0);
    EXPECT_EQ(surface.topMostCalls, (std::vector<bool>{true, false}));
    controller.click("cmdAbout");
    controller.setCheckValue("chkOntop", 1);
    controller.click("cmdAbout");
    EXPECT_EQ(surface.actions, (std::vector<std::string>{"about", "about on top"}));
}

// The surface hears of a value only when it changes, so a window echoing a value back as its
// control's own change comes to rest at once.
TEST_F(MainControllerTest, AValueShowsOnlyWhenItChangesAndOptionButtonsClearEachOther) {
    // The second identical setText shows nothing. Choosing optHigh clears optFast, and both are
    // shown in an order the test does not fix, so they are compared as a set. Clearing optHigh
    // leaves all four options clear. selectEntry refuses "Mono" and accepts "mono".
    controller.setText("txtPath", "/srv");
    controller.setText("txtPath", "/srv");
    controller.setOptionValue("optFast", true);
    EXPECT_EQ(surface.valuesShown, (std::vector<std::string>{"txtPath", "optFast"}));

    surface.valuesShown.clear();
    controller.setOptionValue("optHigh", true);
    EXPECT_FALSE(controller.optionValue("optFast"));
    EXPECT_EQ(std::set<std::string>(surface.valuesShown.begin(), surface.valuesShown.end()),
              (std::set<std::string>{"optFast", "optHigh"}));
    controller.setOptionValue("optHigh", false);
    for (const char* option : {"optHigh", "optNormal", "optFast", "optVeryFast"})
        EXPECT_FALSE(controller.optionValue(option)) << option;

    EXPECT_FALSE(controller.selectEntry("cmbRaw", "Mono"));
    EXPECT_TRUE(controller.selectEntry("cmbRaw", "mono"));
    EXPECT_EQ(controller.text("cmbRaw"), "mono");
}

// Command2 opens the folder dialog with kFolderDialogTitle and puts the chosen folder into
// txtPathLossy.
TEST_F(MainControllerTest, ButtonsReachTheListTheDialogsAndTheBrowsedBox) {
    surface.folderChosen = "/home/user/packed";
    for (const char* button : {"cmdAdd", "cmdRmv", "cmdClear", "Command2"})
        controller.click(button);
    EXPECT_EQ(surface.actions,
              (std::vector<std::string>{"addFiles", "removeSelected", "clearEntries",
                                        std::string("browse: ") +
                                            WindowDescription::kFolderDialogTitle}));
    EXPECT_EQ(controller.text("txtPathLossy"), "/home/user/packed");
    surface.folderChosen.clear();
    controller.click("Command2");
    EXPECT_EQ(controller.text("txtPathLossy"), "") << "a cancelled dialog empties the box";
}

TEST_F(MainControllerTest, GoReportsAnEmptyListAndStartsNothing) {
    controller.load();
    controller.click("cmdGo");
    EXPECT_EQ(surface.messages, std::vector<std::string>{"Nothing to do!"});
    EXPECT_TRUE(surface.actions.empty()) << "the focus stays";
}

// The job takes the active page's values, the cleaned boxes show what it used, and the list
// takes the focus once the job has started.
TEST_F(MainControllerTest, GoRunsTheActivePagesJobAndWritesBackTheCleanedBoxes) {
    // The recorded starter keeps the script's text and file path and reports success, so nothing
    // runs; it captures locals by reference, and it is cleared right after the click so it is not
    // kept past them.
    ScratchFolder music;
    music.write("a.wav", "RIFF");
    [[maybe_unused]] const ToolForTheCheck tool;
    // The job's files go to a temporary folder of this test's own, not the one the window tests
    // share: XDG_RUNTIME_DIR names it on Linux, TMP on Windows.
    const ScratchFolder temporary;
    const ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", temporary.path());
    const ScopedEnvironment temporaryFolder("TMP", temporary.path());
    std::string script;
    std::string scriptFolder;
    JobBuilder::setScriptStarter([&](const std::string& file, const std::string&) {
        script = readFile(file);
        scriptFolder = file;
        return succeeded();
    });
    controller.load();
    // Page 1 is the tab whose boxes are set below; bitrate 256 and the ticked time box must turn
    // into " -b256 -t " in the script, and the blanks around the path must be trimmed back into
    // the box.
    surface.page = 1;
    surface.files = {{SharedText(music.path() + platform::kSeparator), "a.wav"}};
    controller.setText("txtPathLossy", "  " + music.path() + "  ");
    controller.setText("txtBitrate", "256");
    controller.setCheckValue("chkTimeLossy", 1);

    controller.click("cmdGo");
    JobBuilder::setScriptStarter({});
    // rfind with position 0 only matches at the start, so this is a starts-with test on the script
    // file's path.
    EXPECT_EQ(scriptFolder.rfind(temporary.path(), 0), 0u) << scriptFolder;

    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when messages is not empty.
    EXPECT_TRUE(surface.messages.empty()) << surface.messages.front();
    EXPECT_NE(script.find(" -b256 -t "), std::string::npos) << script;
    EXPECT_EQ(controller.text("txtPathLossy"), music.path());
    EXPECT_EQ(surface.actions, std::vector<std::string>{"focusFileList"});
}

// Every value is set through the controller, saved, and then loaded by a fresh controller on a
// fresh surface. Ticked chkRaw must show cmbRaw again, the on-top state must give one true call,
// and the column width and outer geometry must come back.
TEST_F(MainControllerTest, SavedValuesComeBackAtTheNextLoadWithTheirRules) {
    controller.load();
    controller.setCheckValue("chkRaw", 1);
    controller.selectEntry("cmbRaw", "mono");
    controller.setOptionValue("optVeryFast", true);
    controller.setText("txtOptUnpack", "-m");
    controller.setCheckValue("chkOntop", 1);
    controller.setTag("kept");
    surface.column = 450;
    surface.outer = {300, 200, 7000, 6500};
    controller.save();
    // save must have written the file inside the scoped settings folder.
    ASSERT_TRUE(m_Main::FileExists(settingsFile()));

    RecordingSurface nextSurface;
    MainController next(nextSurface);
    next.load();

    EXPECT_EQ(next.checkValue("chkRaw"), 1);
    EXPECT_TRUE(next.valueOf("cmbRaw").shown);
    EXPECT_EQ(next.text("cmbRaw"), "mono");
    EXPECT_TRUE(next.optionValue("optVeryFast"));
    EXPECT_FALSE(next.optionValue("optNormal"));
    EXPECT_EQ(next.text("txtOptUnpack"), "-m");
    EXPECT_EQ(nextSurface.topMostCalls, std::vector<bool>{true});
    EXPECT_EQ(next.tag(), "kept");
    EXPECT_EQ(nextSurface.column, 450);
    EXPECT_EQ(nextSurface.outer.left, 300);
    EXPECT_EQ(nextSurface.outer.height, 6500);
    EXPECT_EQ(nextSurface.boundsSetCalls, 1) << "the window is laid out once after the bounds";
}

// The client area grows to the minimum; the button column is as wide as its buttons are in whole
// pixels, at 96 DPI 61 of 15 twips, at 120 DPI 76 of 12.
TEST_F(MainControllerTest, TheLayoutKeepsTheMinimumAndCountsTheButtonsInWholePixels) {
    // At 96 DPI a pixel is 1440 / 96 = 15 twips, so the 61-pixel button column is 915 twips. The
    // list takes the client width less 180 and less that column.
    const WindowDescription::MainWindowLayout small = controller.layout({1000, 1000});
    EXPECT_EQ(small.client, WindowDescription::kMinimumClientSize);
    EXPECT_EQ(small.list.width, 6015 - 180 - 915);

    // At 120 DPI a pixel is 1440 / 120 = 12 twips, so the column is 76 × 12 = 912 twips and the
    // list is 9000 − 180 − 912 wide.
    surface.screenDpi = 120;
    const WindowDescription::MainWindowLayout wide = controller.layout({9000, 7000});
    EXPECT_EQ(wide.client, (WindowDescription::TwipSize{9000, 7000}));
    EXPECT_DOUBLE_EQ(wide.list.width, 9000 - 180 - 76 * 12.0);
}
