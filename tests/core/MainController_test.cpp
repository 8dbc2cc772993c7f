// Tests of what the main window does, against a surface that records what it is told.
#include "FormModel.h"
#include "MainController.h"
#include "ScopedSettingsFolder.h"
#include "ScratchFolder.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using FormModel::WindowState;
using WindowDescription::ControlSpec;

namespace {

// Every control counts as made: it keeps what it was last told to show.
class RecordingSurface : public MainSurface {
public:
    void showValue(const ControlSpec& control) override { valuesShown.push_back(control.name); }
    void showState(const ControlSpec& control) override { statesShown.insert(control.name); }
    void setTopMost(bool onTop) override { topMostCalls.push_back(onTop); }
    int activePage() const override { return page; }

    std::vector<ListEntry> entries() const override { return files; }
    void addFiles() override { actions.push_back("addFiles"); }
    void removeSelected() override { actions.push_back("removeSelected"); }
    void clearEntries() override { actions.push_back("clearEntries"); }
    void focusFileList() override { actions.push_back("focusFileList"); }
    int columnCount() const override { return 1; }
    int columnWidth(int) const override { return column; }
    void setColumnWidth(int, int pixels) override { column = pixels; }

    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::string browseForFolder(const std::string& title) override {
        actions.push_back(std::string("browse: ") + title);
        return folderChosen;
    }
    void showAbout(bool onTop) override { actions.push_back(onTop ? "about on top" : "about"); }

    int dpi() const override { return screenDpi; }
    WindowDescription::TwipRect outerGeometry() const override { return outer; }
    void restorePlacement(const RestoredPlacement& placement) override {
        placements.push_back(placement);
        outer = {placement.left.value_or(outer.left), placement.top.value_or(outer.top),
                 placement.width.value_or(outer.width), placement.height.value_or(outer.height)};
        if (placement.maximized)
            state = WindowState::Maximized;
    }
    bool shownMinimized() const override { return state == WindowState::Minimized; }
    bool shownMaximized() const override { return state == WindowState::Maximized; }
    ScreenPlace::Rect frameOnDesktop() const override { return frame; }
    std::vector<ScreenPlace::Rect> screenAreas() const override { return screens; }
    void moveFrameTo(int left, int top) override {
        frame = {left, top, left + frame.right - frame.left, top + frame.bottom - frame.top};
    }
    std::string passwordChar(const ControlSpec&) const override { return ""; }

    int page = 0;
    std::vector<ListEntry> files;
    int column = 300;
    std::string folderChosen;
    int screenDpi = 96;
    WindowDescription::TwipRect outer{1200, 900, 6135, 6375};
    WindowState state = WindowState::Normal;
    ScreenPlace::Rect frame{80, 60, 489, 485};
    std::vector<ScreenPlace::Rect> screens{{0, 0, 1920, 1080}};

    std::vector<std::string> valuesShown;
    std::set<std::string> statesShown;
    std::vector<bool> topMostCalls;
    std::vector<std::string> actions;
    std::vector<std::string> messages;
    std::vector<RestoredPlacement> placements;
};

#ifdef _WIN32
// The tool check finds empty stand-ins beside the program, as in the window tests; the script is
// caught before anything could run them.
struct ToolForTheCheck {
    std::vector<std::filesystem::path> tools{pathOf(platform::programFolder() + "\\wavpack.exe"),
                                             pathOf(platform::programFolder() + "\\wvunpack.exe")};
    ToolForTheCheck() {
        for (const auto& tool : tools)
            writeFile(textOf(tool), "");
    }
    ~ToolForTheCheck() {
        for (const auto& tool : tools)
            std::filesystem::remove(tool);
    }
    ToolForTheCheck(const ToolForTheCheck&) = delete;
    ToolForTheCheck& operator=(const ToolForTheCheck&) = delete;
};
#else
// The installed tool on the search path passes the check.
struct ToolForTheCheck {};
#endif

struct MainControllerTest : ::testing::Test {
    ScratchFolder settings;
    ScopedSettingsFolder settingsFolder{settings.path()};
    RecordingSurface surface;
    MainController controller{surface};
    ControlValues& values = controller.values();

    std::string settingsFile() const { return settings / "Quendral.ini"; }

    // The script "Go" writes for the page, with one file in the list; empty when it wrote none.
    std::string scriptOfGo(int page) {
        ScratchFolder music;
        music.write("a.wav", "RIFF");
        [[maybe_unused]] const ToolForTheCheck tool;
        // The job's files go to a temporary folder of this test's own, not the one the window
        // tests share: XDG_RUNTIME_DIR names it on Linux, TMP on Windows.
        const ScratchFolder temporary;
        const ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", temporary.path());
        const ScopedEnvironment temporaryFolder("TMP", temporary.path());
        std::string script;
        JobBuilder::setScriptStarter([&](const std::string& file, const std::string&) {
            script = readFile(file);
            EXPECT_EQ(file.rfind(temporary.path(), 0), 0u) << file;
            return succeeded();
        });
        surface.page = page;
        surface.files = {{SharedText(music.path() + platform::kSeparator), "a.wav"}};
        controller.clicked("cmdGo");
        JobBuilder::setScriptStarter({});
        return script;
    }
};

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(MainControllerTest, StartsWithTheDescriptionsValuesAndTheDefaultsWithoutSettings) {
    EXPECT_EQ(values.text("txtBitrate"), "320") << "the bitrate's default is there from the start";
    EXPECT_FALSE(values.valueOf("txtOpt").shown) << "hidden by the description";
    EXPECT_TRUE(values.valueOf("chkOpt").shown);

    controller.load();

    EXPECT_TRUE(values.optionValue("optNormal"));
    EXPECT_EQ(values.text("cmbRaw"), "stereo");
    EXPECT_FALSE(values.valueOf("cmbRaw").shown) << "chkRaw is clear";
    EXPECT_TRUE(surface.topMostCalls.empty()) << "a window not on top is not moved out of the band";
    EXPECT_TRUE(surface.placements.empty()) << "no settings, no place";
}

// The window's rules, written out once more as a guard against a slip in the description's table:
// each box shows or enables its dependents exactly when it is ticked (or exactly when it is not).
struct RuleCase {
    const char* box;
    bool enabling; // the box grays its dependents out instead of showing them
    std::vector<const char*> dependents;
};
const RuleCase kRuleCases[] = {
    {"chkOpt", false, {"txtOpt"}},
    {"chkRaw", false, {"cmbRaw"}},
    {"chkOptLossy", false, {"txtOptLossy"}},
    {"chkOptUnpack", false, {"txtOptUnpack"}},
    {"chkVerify",
     true,
     {"chkYesUnpack", "chkTimeUnpack", "chkDelUnpack", "Frame8", "txtPathUnpack", "Command3"}},
};

// Whether the box's rule holds its dependents as a ticked box would.
bool dependentsFollowATick(const ControlValues& values, const RuleCase& rule) {
    bool all = true;
    for (const char* name : rule.dependents) {
        const ControlValues::ControlValue& value = values.valueOf(name);
        all = all && (rule.enabling ? !value.enabled : value.shown);
    }
    return all;
}
bool dependentsFollowAClearBox(const ControlValues& values, const RuleCase& rule) {
    bool all = true;
    for (const char* name : rule.dependents) {
        const ControlValues::ControlValue& value = values.valueOf(name);
        all = all && (rule.enabling ? value.enabled : !value.shown);
    }
    return all;
}

// Set, clicked or grayed, the dependents follow; what they hold is never touched, and only the
// controls whose state changed are told.
TEST_F(MainControllerTest, CheckBoxesShowHideEnableAndDisableTheirDependentsKeepingTheirValues) {
    controller.load();
    values.setText("txtOpt", "-x3");
    values.selectEntry("cmbRaw", "mono");
    values.setCheckValue("chkDelUnpack", 1);
    values.setCheckValue("chkYesUnpack", 1);
    values.setText("txtPathUnpack", "/srv/out");
    for (const RuleCase& rule : kRuleCases) {
        SCOPED_TRACE(rule.box);
        ASSERT_TRUE(dependentsFollowAClearBox(values, rule));
        surface.statesShown.clear();
        values.setCheckValue(rule.box, 1);
        EXPECT_TRUE(dependentsFollowATick(values, rule));
        EXPECT_EQ(surface.statesShown,
                  std::set<std::string>(rule.dependents.begin(), rule.dependents.end()));
        values.setCheckValue(rule.box, 2);
        EXPECT_TRUE(dependentsFollowAClearBox(values, rule)) << "grayed is not ticked";
        controller.clicked(rule.box);
        EXPECT_TRUE(dependentsFollowATick(values, rule)) << "a click ticks a grayed box";
        controller.clicked(rule.box);
        EXPECT_EQ(values.checkValue(rule.box), 0);
        EXPECT_TRUE(dependentsFollowAClearBox(values, rule));
    }
    EXPECT_EQ(values.text("txtOpt"), "-x3");
    EXPECT_EQ(values.text("cmbRaw"), "mono");
    EXPECT_EQ(values.checkValue("chkDelUnpack"), 1);
    EXPECT_EQ(values.checkValue("chkYesUnpack"), 1);
    EXPECT_EQ(values.checkValue("chkTimeUnpack"), 0);
    EXPECT_EQ(values.text("txtPathUnpack"), "/srv/out");
}

// A restored box holds its dependents as a set one does: ticked, its rule holds; grayed, not.
TEST_F(MainControllerTest, RestoredBoxesHoldTheirDependentsFromTheStart) {
    for (const int restored : {1, 2}) {
        SCOPED_TRACE(restored);
        std::string file = "[Control Data]\r\n";
        for (const RuleCase& rule : kRuleCases)
            file +=
                "frmMain." + std::string(rule.box) + ".Value=" + std::to_string(restored) + "\r\n";
        writeFile(settingsFile(), file);
        RecordingSurface restoredSurface;
        MainController restoredController(restoredSurface);
        restoredController.load();
        for (const RuleCase& rule : kRuleCases) {
            SCOPED_TRACE(rule.box);
            EXPECT_EQ(restoredController.values().checkValue(rule.box), restored);
            EXPECT_TRUE(restored == 1
                            ? dependentsFollowATick(restoredController.values(), rule)
                            : dependentsFollowAClearBox(restoredController.values(), rule));
        }
    }
}

// The click rule is the controller's, for every window: a grayed box is ticked, a ticked one
// cleared, a clear one ticked; the box is told each value, as it does not change by itself.
TEST_F(MainControllerTest, ClicksTickAGrayedBoxThenClearAndTickIt) {
    values.setCheckValue("chkDel", 2);
    surface.valuesShown.clear();
    std::vector<int> afterEachClick;
    for (int click = 0; click < 3; ++click) {
        controller.clicked("chkDel");
        afterEachClick.push_back(values.checkValue("chkDel"));
    }
    EXPECT_EQ(afterEachClick, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(surface.valuesShown, (std::vector<std::string>(3, "chkDel")));

    controller.clicked("chkOntop");
    controller.clicked("chkOntop");
    EXPECT_EQ(surface.topMostCalls, (std::vector<bool>{true, false}));
}

TEST_F(MainControllerTest, OnTopMovesTheWindowOnlyWhenItChanges) {
    controller.load();
    values.setCheckValue("chkOntop", 1);
    values.setCheckValue("chkOntop", 1);
    EXPECT_TRUE(values.isOnTop());
    values.setCheckValue("chkOntop", 0);
    EXPECT_EQ(surface.topMostCalls, (std::vector<bool>{true, false}));
    controller.clicked("cmdAbout");
    values.setCheckValue("chkOntop", 1);
    controller.clicked("cmdAbout");
    EXPECT_EQ(surface.actions, (std::vector<std::string>{"about", "about on top"}));
}

// The surface hears of a value only when it changes, so a window telling a value back as its
// control's own change comes to rest at once; what the user typed or picked stands on its control
// already and is not told back to it.
TEST_F(MainControllerTest, AValueShowsOnlyWhenItChangesAndNeverBackWhereTheUserPutIt) {
    values.setText("txtPath", "/srv");
    values.setText("txtPath", "/srv");
    values.setOptionValue("optFast", true);
    EXPECT_EQ(surface.valuesShown, (std::vector<std::string>{"txtPath", "optFast"}));

    surface.valuesShown.clear();
    controller.typed("txtPath", "/srv/packed");
    controller.picked("cmbRaw", "mono");
    EXPECT_EQ(values.text("txtPath"), "/srv/packed");
    EXPECT_EQ(values.text("cmbRaw"), "mono");
    EXPECT_TRUE(surface.valuesShown.empty());

    controller.clicked("optHigh");
    EXPECT_FALSE(values.optionValue("optFast"));
    EXPECT_EQ(std::set<std::string>(surface.valuesShown.begin(), surface.valuesShown.end()),
              (std::set<std::string>{"optFast", "optHigh"}));
    values.setOptionValue("optHigh", false);
    for (const char* option : {"optHigh", "optNormal", "optFast", "optVeryFast"})
        EXPECT_FALSE(values.optionValue(option)) << option;

    EXPECT_FALSE(values.selectEntry("cmbRaw", "Stereo"));
    EXPECT_TRUE(values.selectEntry("cmbRaw", "stereo"));
    EXPECT_EQ(values.text("cmbRaw"), "stereo");
}

TEST_F(MainControllerTest, ButtonsReachTheListTheDialogsAndTheBrowsedBox) {
    surface.folderChosen = "/home/user/packed";
    for (const char* button : {"cmdAdd", "cmdRmv", "cmdClear", "Command2"})
        controller.clicked(button);
    EXPECT_EQ(surface.actions,
              (std::vector<std::string>{"addFiles", "removeSelected", "clearEntries",
                                        std::string("browse: ") +
                                            WindowDescription::kFolderDialogTitle}));
    EXPECT_EQ(values.text("txtPathLossy"), "/home/user/packed");
    surface.folderChosen.clear();
    controller.clicked("Command2");
    EXPECT_EQ(values.text("txtPathLossy"), "") << "a cancelled dialog empties the box";
}

TEST_F(MainControllerTest, GoReportsAnEmptyListAndStartsNothing) {
    controller.load();
    controller.clicked("cmdGo");
    EXPECT_EQ(surface.messages, std::vector<std::string>{"Nothing to do!"});
    EXPECT_TRUE(surface.actions.empty()) << "the focus stays";
}

// The job takes the active page's values, the cleaned boxes show what it used, and the list
// takes the focus once the job has started.
TEST_F(MainControllerTest, GoRunsTheActivePagesJobAndWritesBackTheCleanedBoxes) {
    controller.load();
    values.setText("txtPathLossy", "  " + settings.path() + "  ");
    values.setText("txtBitrate", "256");
    values.setCheckValue("chkTimeLossy", 1);

    const std::string script = scriptOfGo(1);

    EXPECT_TRUE(surface.messages.empty()) << surface.messages.front();
    EXPECT_TRUE(holds(script, " -b256 -t ")) << script;
    EXPECT_EQ(values.text("txtPathLossy"), settings.path());
    EXPECT_EQ(surface.actions, std::vector<std::string>{"focusFileList"});
}

// Each page's job takes its own controls and no other page's.
TEST_F(MainControllerTest, EachPagesJobTakesItsOwnControls) {
    controller.load();
    values.setOptionValue("optHigh", true);
    values.setCheckValue("chkDel", 1);
    values.setCheckValue("chkOpt", 1);
    values.setText("txtOpt", "-x3");
    values.setCheckValue("chkDelLossy", 1);
    values.setCheckValue("chkCorrection", 1);
    values.setText("txtBitrate", "256");
    values.setCheckValue("chkVerify", 1);
    values.setCheckValue("chkTimeUnpack", 1);

    const std::string lossless = scriptOfGo(0);
    EXPECT_TRUE(holds(lossless, " -h -d -x3 ")) << lossless;
    const std::string hybrid = scriptOfGo(1);
    EXPECT_TRUE(holds(hybrid, " -b256 -c -d ")) << hybrid;
    const std::string unpack = scriptOfGo(2);
    EXPECT_TRUE(holds(unpack, " -v ")) << unpack;
    EXPECT_FALSE(holds(unpack, " -t ")) << "verifying copies no time stamp";
    EXPECT_TRUE(surface.messages.empty()) << surface.messages.front();
}

// A grayed box (2) is not ticked: it never adds a switch such as "-d", on any page.
TEST_F(MainControllerTest, AGrayedBoxAddsNoSwitchOnAnyPage) {
    controller.load();
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        if (spec.kind == WindowDescription::ControlKind::CheckBox)
            values.setCheckValue(spec.name, 2);
    for (int page = 0; page < 3; ++page) {
        const std::string script = scriptOfGo(page);
        ASSERT_FALSE(script.empty()) << page;
        for (const char* ticked : {" -d ", " -e ", " -t ", " -y ", " -c ", " -h ", " -v ", "raw"})
            EXPECT_FALSE(holds(script, ticked)) << page << ": " << script;
    }
}

TEST_F(MainControllerTest, SavedValuesComeBackAtTheNextLoadWithTheirRules) {
    controller.load();
    values.setCheckValue("chkRaw", 1);
    values.selectEntry("cmbRaw", "mono");
    values.setOptionValue("optVeryFast", true);
    values.setText("txtOptUnpack", "-m");
    values.setCheckValue("chkOntop", 1);
    values.setTag("kept");
    surface.column = 450;
    surface.outer = {300, 200, 7000, 6500};
    controller.closing();
    ASSERT_TRUE(m_Main::FileExists(settingsFile()));

    RecordingSurface nextSurface;
    MainController next(nextSurface);
    next.load();
    const ControlValues& restored = next.values();

    EXPECT_EQ(restored.checkValue("chkRaw"), 1);
    EXPECT_TRUE(restored.valueOf("cmbRaw").shown);
    EXPECT_EQ(restored.text("cmbRaw"), "mono");
    EXPECT_TRUE(restored.optionValue("optVeryFast"));
    EXPECT_FALSE(restored.optionValue("optNormal"));
    EXPECT_EQ(restored.text("txtOptUnpack"), "-m");
    EXPECT_EQ(nextSurface.topMostCalls, std::vector<bool>{true});
    EXPECT_EQ(restored.tag(), "kept");
    EXPECT_EQ(nextSurface.column, 450);
    EXPECT_EQ(nextSurface.placements,
              (std::vector<RestoredPlacement>{{300, 200, 7000, 6500, false}}))
        << "the window takes its place, size and state in one step";
}

// The session's end saves as closing does; a maximized window keeps its last normal bounds.
TEST_F(MainControllerTest, TheSessionsEndSavesAsClosingDoes) {
    controller.closing();
    surface.state = WindowState::Maximized;
    values.setText("txtPath", "/srv/out");
    controller.sessionEnding();

    RecordingSurface nextSurface;
    MainController next(nextSurface);
    next.load();
    EXPECT_EQ(next.values().text("txtPath"), "/srv/out");
    EXPECT_EQ(nextSurface.placements,
              (std::vector<RestoredPlacement>{{1200, 900, 6135, 6375, true}}));
}

// A window saved on a monitor that is gone comes back whole on the nearest screen; one on a screen
// stays where it is.
TEST_F(MainControllerTest, TheLoadKeepsTheWindowOnAScreen) {
    controller.load();
    EXPECT_EQ(surface.frame, (ScreenPlace::Rect{80, 60, 489, 485})) << "on the screen already";

    RecordingSurface gone;
    gone.frame = {2500, 300, 2909, 725};
    MainController onAMonitorGone(gone);
    onAMonitorGone.load();
    EXPECT_EQ(gone.frame, (ScreenPlace::Rect{1511, 300, 1920, 725}));
}

// The client area grows to the minimum; the button column is as wide as its buttons are in whole
// pixels, at 96 DPI 61 of 15 twips, at 120 DPI 76 of 12.
TEST_F(MainControllerTest, TheLayoutKeepsTheMinimumAndCountsTheButtonsInWholePixels) {
    const WindowDescription::MainWindowLayout small = controller.layout({1000, 1000});
    EXPECT_EQ(small.client, WindowDescription::kMinimumClientSize);
    EXPECT_EQ(small.list.width, 6015 - 180 - 915);

    surface.screenDpi = 120;
    const WindowDescription::MainWindowLayout wide = controller.layout({9000, 7000});
    EXPECT_EQ(wide.client, (WindowDescription::TwipSize{9000, 7000}));
    EXPECT_DOUBLE_EQ(wide.list.width, 9000 - 180 - 76 * 12.0);
}
