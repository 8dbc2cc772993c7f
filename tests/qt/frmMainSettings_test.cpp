// Tests of the main window's start and end: settings restored at Load, saved at Unload.
#include "FileListView.h"
#include "Golden.h"
#include "JobBuilder.h"
#include "MainSettingsForm.h"
#include "MessageBox.h"
#include "ScratchFolder.h"
#include "SessionEnd.h"
#include "TabControl.h"
#include "WidgetTwips.h"
#include "WindowTesting.h"
#include "f_INI.h"
#include "frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The key names of a settings file, section by section, in the order they stand.
std::vector<std::string> keysOf(const std::string& contents) {
    // Strips a trailing carriage return and skips blank lines. Keeps a section header whole and
    // cuts each other line at its first '='. For example, "frmMain.Left=1200\r" gives
    // "frmMain.Left". A line with no '=' is kept whole, because find gives npos and substr then
    // takes the rest.
    std::vector<std::string> keys;
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) {
        // writeSettings writes CRLF line ends. Dropping the '\r' here lets a file with CRLF ends
        // and one with LF ends give the same keys.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Keeping headers in the list means two files only compare equal when the same keys sit
        // under the same sections in the same order.
        keys.push_back(line.front() == '[' ? line : line.substr(0, line.find('=')));
    }
    return keys;
}

// The "Form Data" section as it stands in the file.
std::string formSection(const std::string& contents) {
    // Returns everything before the "[Control Data]" header, including the "[Form Data]" header
    // itself. If that header is absent, find gives npos and the whole text comes back.
    return contents.substr(0, contents.find("[Control Data]"));
}

// Members are built in declaration order, so folder exists before configHome takes its path, and
// configHome is destroyed before folder. Every test gets its own settings file under that folder.
struct MainWindowSettings : ::testing::Test {
    ScratchFolder folder;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.path()};

    // The window reads and writes this path under the scratch folder that XDG_CONFIG_HOME points
    // to.
    std::string settingsFile() const { return folder / "Quendral/Quendral.ini"; }

    // Writes a settings file of the two sections, each given as its key lines.
    void writeSettings(const std::vector<std::string>& formKeys,
                       const std::vector<std::string>& controlKeys) const {
        // The form section is always written first. Key lines go in exactly as given, so tests can
        // feed missing, empty or malformed values.
        std::string text = "[Form Data]\r\n";
        for (const std::string& line : formKeys)
            text += line + "\r\n";
        text += "[Control Data]\r\n";
        for (const std::string& line : controlKeys)
            text += line + "\r\n";
        folder.write("Quendral/Quendral.ini", text);
    }
    // Passes an empty string as the last argument, so tests compare with "" for a key that should
    // be absent or empty, such as WindowState after a normal close.
    std::string stored(const char* section, const std::string& key) const {
        return f_INI::ReadIniValue(section, key, "");
    }

    // Builds the window without showing it, so tests can check what Load restored before any show
    // event runs.
    static std::unique_ptr<frmMain> open() { return std::make_unique<frmMain>(); }
    // processEvents lets the show-related events be handled before the test reads geometry or
    // visibility.
    static void show(frmMain& window) {
        window.show();
        QApplication::processEvents();
    }
    static void close(frmMain& window) {
        // QWidget::close returns true when the close is accepted. The tests then read the file as
        // Unload left it.
        EXPECT_TRUE(window.close()) << "closing is never refused";
    }
};

} // namespace

// With no settings file at all, the option group falls back to optNormal. Compare the test where
// the file exists but the group's keys are missing, and no button is checked.
TEST_F(MainWindowSettings, FirstStartWithoutASettingsFileShowsTheDefaults) {
    auto window = open();
    // WA_Moved stays clear when no position was set before the window is shown.
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved)) << "the system places the window";
    show(*window);
    EXPECT_TRUE(child<QRadioButton>(*window, "optNormal")->isChecked());
    auto* rawMode = child<QComboBox>(*window, "cmbRaw");
    EXPECT_TRUE(rawMode->isHidden());
    EXPECT_EQ(rawMode->currentText(), "stereo");
    for (const char* box : {"txtOpt", "txtOptLossy", "txtOptUnpack"})
        EXPECT_TRUE(child(*window, box)->isHidden()) << box;
    EXPECT_EQ(window->Tab(), 0);
    EXPECT_TRUE(child(*window, "Frame1")->isVisible()) << "\"Lossless\" is shown";
    EXPECT_FALSE(window->isOnTop());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The default client size is given in twips and converted to pixels for this window. Its outer
    // size is 6135 by 6375 twips, the pair that is saved when closing at the defaults.
    EXPECT_EQ(window->size(), Twips::toPixels(QRectF(0, 0, 6015, 5970), *window).size());
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    // readFile reports a missing file with this marker, so the check proves that opening and
    // showing wrote nothing.
    EXPECT_EQ(readFile(settingsFile()), "<no file " + settingsFile() + ">") << "nothing written";
}

// chkOpt=1 must show txtOpt once the window is shown. The option group has no keys in this file,
// so no radio button is checked.
TEST_F(MainWindowSettings, RestoredCheckBoxesSetTheirDependentsAndTheWindowStartsMaximized) {
    writeSettings({"frmMain.Left=1200", "frmMain.Top=900", "frmMain.Height=7500",
                   "frmMain.Width=9000", "frmMain.WindowState=2"},
                  {"frmMain.chkOpt.Value=1", "frmMain.txtOpt.Value=-x3",
                   "frmMain.chkVerify.Value=1", "frmMain.chkRaw.Value=1"});
    auto window = open();
    EXPECT_EQ(child<QLineEdit>(*window, "txtOpt")->text(), "-x3");
    // child finds chkVerify even though its page is not shown at start. made, used in later tests,
    // gives null for controls on pages never shown.
    ASSERT_NE(child(*window, "chkVerify"), nullptr) << "makes the \"Unpack\" page";
    // The restored value is read from the controller, not from the widget.
    EXPECT_EQ(window->controller().values().checkValue("chkVerify"), 1);
    expectDrawsTheControllersStates(*window);
    EXPECT_FALSE(child<QRadioButton>(*window, "optNormal")->isChecked())
        << "the option group's keys are missing";

    show(*window);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(child(*window, "txtOpt")->isVisible());
    // Going back to normal shows the bounds that Load set before maximizing. Those bounds must
    // match the stored twips exactly.
    window->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window->outerGeometryTwips(), QRectF(1200, 900, 9000, 7500))
        << "the bounds were set before maximizing";
}

// Left=40000 does not fit in sixteen bits. Every form key is then ignored: the window is not
// moved, not maximized, keeps its default outer size, and Tag stays empty. The control data is
// still restored.
TEST_F(MainWindowSettings, ALeftBeyondSixteenBitsLeavesTheGeometryButRestoresTheRest) {
    writeSettings({"frmMain.Left=40000", "frmMain.Top=900", "frmMain.Height=7500",
                   "frmMain.Width=9000", "frmMain.Tag=x", "frmMain.WindowState=2"},
                  {"frmMain.lvMp3.ColumnHeader.Item(1).Width=3000", "frmMain.chkOpt.Value=1",
                   "frmMain.txtBitrate.Value=256", "frmMain.optFast.Value=True"});
    auto window = open();
    // ColumnHeader.Item(1) maps to column 0. At 15 twips a pixel, 3000 twips gives the expected
    // 200.
    EXPECT_EQ(child<QTreeView>(*window, "lvMp3")->columnWidth(0), 200);
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(window->outerGeometryTwips().size(), QSizeF(6135, 6375));
    EXPECT_EQ(window->controller().settingsForm().tag(), "");
    EXPECT_TRUE(child<QCheckBox>(*window, "chkOpt")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*window, "txtBitrate")->text(), "256");
    EXPECT_TRUE(child<QRadioButton>(*window, "optFast")->isChecked());
}

// A place saved on a monitor that is gone comes up whole on the nearest screen; a place on a
// screen comes back exactly.
TEST_F(MainWindowSettings, ASavedPlaceOnNoScreenComesUpWholeOnTheNearest) {
    // The available geometry of the primary screen is the area that an off-screen place must be
    // moved into.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* left;
        const char* top;
        bool kept;
    };
    // One on-screen case and three that are far off: to the right, above and to the left, and
    // below.
    const Case cases[] = {{"1200", "900", true},
                          {"30000", "900", false},
                          {"-30000", "-30000", false},
                          {"1200", "30000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + ", " + c.top);
        writeSettings({std::string("frmMain.Left=") + c.left, std::string("frmMain.Top=") + c.top,
                       "frmMain.Height=6375", "frmMain.Width=6135"},
                      {});
        auto window = open();
        // The frame is captured before show. The check after show proves the place was settled at
        // Load and show does not move it.
        const QRect frame = window->frameGeometry();
        if (c.kept) {
            EXPECT_EQ(window->outerGeometryTwips().topLeft(), QPointF(1200, 900));
        } else {
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
            // At least one edge must lie on the screen's edge. This shows the window was shifted
            // only as far as needed, not centered.
            EXPECT_TRUE(frame.left() == screen.left() || frame.right() == screen.right() ||
                        frame.top() == screen.top() || frame.bottom() == screen.bottom())
                << "moved no further than onto the screen";
        }
        show(*window);
        EXPECT_EQ(window->frameGeometry().topLeft(), frame.topLeft())
            << "the place holds once shown";
    }
}

// The user's choices before closing, as the store's expected file holds them.
void chooseSettings(frmMain& window) {
    for (const char* name :
         {"chkOpt", "chkTime", "chkYesLossy", "chkCorrection", "chkRaw", "chkVerify"})
        child<QCheckBox>(window, name)->setChecked(true);
    // chkOntop is a checkable QPushButton, not a QCheckBox, so it is looked up and set as one.
    child<QPushButton>(window, "chkOntop")->setChecked(true);
    child<QRadioButton>(window, "optHigh")->setChecked(true);
    child<QLineEdit>(window, "txtOpt")->setText("-m -x6");
    child<QLineEdit>(window, "txtPath")->setText("/home/user/Music/packed");
    child<QLineEdit>(window, "txtBitrate")->setText("256");
    child<QComboBox>(window, "cmbRaw")->setCurrentText("mono");
}

// The whole written file must equal the golden file byte for byte: the position, the chosen values
// and the column width of 321 pixels.
TEST_F(MainWindowSettings, ClosingWritesExactlyTheMainWindowsKeys) {
    auto window = open();
    show(*window);
    window->moveTwips({1200, 900});
    chooseSettings(*window);
    child<QTreeView>(*window, "lvMp3")->setColumnWidth(0, 321);
    close(*window);
    EXPECT_EQ(readFile(settingsFile()), readFile(goldenFile()));
}

// The end of the session sends SIGTERM (or SIGHUP, when the terminal goes) to the running
// program: it closes its window as the user would, which saves the settings, and its event loop
// ends.
TEST_F(MainWindowSettings, TheEndOfTheSessionSavesTheSettingsAndEndsTheProgram) {
    // Each signal gets its own window in the same folder, so the file left by the first round is
    // overwritten by the second.
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        auto window = open();
        // sessionEnd lives for the whole round and is tied to this window.
        const SessionEnd sessionEnd(*window);
        show(*window);
        // The text is set through the controller's values rather than the widget, so the saved
        // value must come from the controller.
        window->controller().values().setText("txtOpt", "-x" + std::to_string(signal));
        // With a zero delay the raise runs only once exec has started the event loop.
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        // This fallback ends a hung loop after ten seconds with 1, which the exec check then
        // reports as a failure.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });

        EXPECT_EQ(QApplication::exec(), 0) << "the event loop ended by itself";

        EXPECT_FALSE(window->isVisible());
        // The value carries the signal number, so a match can only come from this round's save.
        EXPECT_NE(readFile(settingsFile()).find("frmMain.txtOpt.Value=-x" + std::to_string(signal)),
                  std::string::npos);
    }
}

// At the defaults the same keys are written, in the same sections and order as the golden file,
// though the values differ.
TEST_F(MainWindowSettings, ClosingAtTheDefaultsWritesTheSameKeysWithTheStartValues) {
    auto window = open();
    show(*window);
    close(*window);
    EXPECT_EQ(keysOf(readFile(settingsFile())), keysOf(readFile(goldenFile())));
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.Width"), "6135");
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.Height"), "6375");
    // WindowState is written empty when the window closes in its normal state.
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.WindowState"), "");
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.optNormal.Value"), "True");
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.optHigh.Value"), "False");
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.chkOntop.Value"), "0");
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.txtBitrate.Value"), "320");
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.cmbRaw.Value"), "stereo");
}

// A minimized close leaves the form section byte for byte as it was, even though the window was
// moved first. The control section is still written.
TEST_F(MainWindowSettings, ClosingWhileMinimizedLeavesTheFormKeysAsTheyWere) {
    writeSettings({"frmMain.Left=1200", "frmMain.Top=900", "frmMain.Height=7500",
                   "frmMain.Width=9000", "frmMain.Tag=", "frmMain.WindowState="},
                  {"frmMain.chkDel.Value=0"});
    // before is taken from the file as written, with its empty Tag and WindowState lines, for a
    // byte comparison after the close.
    const std::string before = formSection(readFile(settingsFile()));
    auto window = open();
    show(*window);
    window->moveTwips({3000, 2000});
    child<QCheckBox>(*window, "chkDel")->setChecked(true);
    window->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    close(*window);
    EXPECT_EQ(formSection(readFile(settingsFile())), before);
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.chkDel.Value"), "1");
}

// A maximized close stores WindowState 2 but keeps the normal bounds. A normal close on the next
// start stores WindowState as empty again.
TEST_F(MainWindowSettings, AMaximizedCloseKeepsTheNormalBoundsForTheNextStart) {
    writeSettings(
        {"frmMain.Left=1200", "frmMain.Top=900", "frmMain.Height=7500", "frmMain.Width=9000"}, {});
    auto first = open();
    show(*first);
    first->showMaximized();
    QApplication::processEvents();
    close(*first);
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.WindowState"), "2");
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.Left"), "1200");
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.Width"), "9000");

    auto second = open();
    show(*second);
    EXPECT_TRUE(second->isMaximized());
    second->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(second->outerGeometryTwips(), QRectF(1200, 900, 9000, 7500));
    close(*second);
    EXPECT_EQ(stored(f_INI::kFormSection, "frmMain.WindowState"), "");
}

// A value of 2 restores a check box as grayed and is saved back as 2. On the chkOntop push button
// it leaves the window not on top and is saved as 0. An unreadable value such as "x" leaves the
// box clear.
TEST_F(MainWindowSettings, CheckBoxesRestoredToTwoAreGrayedExceptOnTop) {
    writeSettings({}, {"frmMain.chkDel.Value=2", "frmMain.chkOpt.Value=2",
                       "frmMain.chkOntop.Value=2", "frmMain.chkTime.Value=x"});
    auto window = open();
    EXPECT_EQ(child<QCheckBox>(*window, "chkDel")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(child<QCheckBox>(*window, "chkOpt")->checkState(), Qt::PartiallyChecked);
    // A grayed chkOpt keeps txtOpt hidden, as a clear one does.
    EXPECT_TRUE(child(*window, "txtOpt")->isHidden()) << "grayed counts as clear";
    EXPECT_FALSE(window->isOnTop()) << "a push button can't show grayed";
    EXPECT_EQ(child<QCheckBox>(*window, "chkTime")->checkState(), Qt::Unchecked);
    show(*window);
    close(*window);
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.chkDel.Value"), "2");
    EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.chkOntop.Value"), "0");
}

// A click on a box restored grayed ticks it, as on Windows: the click rule is the controller's,
// not the three states Qt's box would go round.
TEST_F(MainWindowSettings, ClicksOnABoxRestoredGrayedSaveTickedClearTicked) {
    // Each round starts from a fresh file and a fresh window. One click saves 1, two save 0, three
    // save 1: grayed goes to ticked and then alternates, never back to grayed.
    for (const auto& [clicks, saved] : {std::pair{1, "1"}, std::pair{2, "0"}, std::pair{3, "1"}}) {
        writeSettings({}, {"frmMain.chkDel.Value=2"});
        auto window = open();
        show(*window);
        auto* box = child<QCheckBox>(*window, "chkDel");
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        EXPECT_NE(box->checkState(), Qt::PartiallyChecked) << clicks;
        close(*window);
        EXPECT_EQ(stored(f_INI::kControlSection, "frmMain.chkDel.Value"), saved) << clicks;
    }
}

namespace {

// The check boxes "Go" reads, page by page, and the extra-options box each page passes on.
struct GoPage {
    // The index of the page within SSTab1. It also indexes expectedLines in the grayed-boxes test.
    int tab;
    std::vector<const char*> checkBoxes;
    const char* extraOptions;
};
// Every check box of a page is restored as 2, and its extra-options box is given -x3, which must
// not appear in any job.
const GoPage kGoPages[] = {
    {0, {"chkDel", "chkSelf", "chkTime", "chkYes", "chkRaw", "chkOpt"}, "txtOpt"},
    {1,
     {"chkHigh", "chkCorrection", "chkSelfLossy", "chkDelLossy", "chkTimeLossy", "chkYesLossy",
      "chkOptLossy"},
     "txtOptLossy"},
    {2,
     {"chkVerify", "chkDelUnpack", "chkTimeUnpack", "chkYesUnpack", "chkOptUnpack"},
     "txtOptUnpack"},
};

// What "Go" hands to the message box and to the terminal start, caught instead of shown or run;
// the real ones are put back when the test ends.
// The job line of a shell job script: its third line.
std::string jobLineOf(const std::string& script) {
    // Reads three lines in turn and returns the last one read.
    std::istringstream lines(script);
    std::string line;
    for (int number = 0; number < 3; ++number)
        std::getline(lines, line);
    return line;
}

} // namespace

// A grayed box is not a ticked one: restored at 2 it neither adds its switch nor passes the
// extra options, and its dependents show the same, on every page.
TEST_F(MainWindowSettings, GrayedCheckBoxesAddNothingToTheJobOnAnyPage) {
    // The job's temporary files go under XDG_RUNTIME_DIR in "quendral/", which the expected job
    // lines quote.
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", folder.makeFolder("runtime")};
    const std::string temporaryFolder = folder / "runtime/quendral/";
    std::vector<std::string> keys{"frmMain.txtPathUnpack.Value=" + folder / "out"};
    for (const GoPage& page : kGoPages) {
        for (const char* box : page.checkBoxes)
            keys.push_back(std::string("frmMain.") + box + ".Value=2");
        keys.push_back(std::string("frmMain.") + page.extraOptions + ".Value=-x3");
    }
    writeSettings({}, keys);
    CaughtGo caught;
    auto window = open();
    show(*window);
    // Dropping one track onto the list gives "Go" something to build a job for.
    dragAndDrop(*child<FileListView>(*window, "lvMp3")->viewport(),
                fileUrls({folder.write("a.wav")}), Qt::CopyAction, QPoint(10, 10));

    // The builder's own quoting is used on the "@"-prefixed list and outdir paths, so the expected
    // line matches its form exactly.
    const std::string list = JobBuilder::shellQuote("@" + temporaryFolder + "filelist.tmp");
    const std::string outdir = JobBuilder::shellQuote("@" + temporaryFolder + "outdir.tmp");
    // One line per tab. The lossy line has only -b320, the default bitrate also seen in the
    // defaults test. No line has -x3 or any switch from a grayed box.
    const std::string expectedLines[] = {"wavpack " + list, "wavpack -b320 " + list,
                                         "wvunpack " + list + " -o " + outdir};
    for (const GoPage& page : kGoPages) {
        SCOPED_TRACE(page.tab);
        for (const char* box : page.checkBoxes)
            ASSERT_EQ(child<QCheckBox>(*window, box)->checkState(), Qt::PartiallyChecked) << box;
        // Clearing before each click makes a size of one mean exactly one script for this page.
        caught.scripts.clear();
        child<TabControl>(*window, "SSTab1")->setTab(page.tab);
        child<QPushButton>(*window, "cmdGo")->click();
        ASSERT_EQ(caught.scripts.size(), 1u);
        EXPECT_EQ(jobLineOf(caught.scripts.front()), expectedLines[page.tab]);
    }
    expectDrawsTheControllersStates(*window);
    // No message box was raised on any page.
    EXPECT_THAT(caught.messages, ::testing::IsEmpty());
}

namespace {

struct RawModeCase {
    const char* stored;
    const char* picked;
};

} // namespace

// The stored entry is matched exactly and case matters: "Mono", "surround" and an empty value all
// pick stereo. chkRaw=1 makes the list visible.
TEST_F(MainWindowSettings, TheRawModeListGetsItsEntryOrStereo) {
    const RawModeCase cases[] = {
        {"mono", "mono"},       {"stereo", "stereo"}, {"Mono", "stereo"},
        {"surround", "stereo"}, {"", "stereo"},
    };
    for (const RawModeCase& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings({},
                      {std::string("frmMain.cmbRaw.Value=") + c.stored, "frmMain.chkRaw.Value=1"});
        auto window = open();
        EXPECT_EQ(child<QComboBox>(*window, "cmbRaw")->currentText(), c.picked);
        EXPECT_FALSE(child(*window, "cmbRaw")->isHidden());
    }
}

namespace {

struct OptionCase {
    const char* label;
    std::vector<std::string> keys;
    const char* selected; // empty: none
};

} // namespace

// Only the exact text "True" checks a button; "true" checks none. When two buttons are True, the
// later one is left checked. With all keys missing, none is checked.
TEST_F(MainWindowSettings, TheOptionGroupIsRestoredFromItsKeysOnly) {
    const OptionCase cases[] = {
        {"all keys missing", {"frmMain.chkDel.Value=0"}, ""},
        {"fast", {"frmMain.optFast.Value=True", "frmMain.optNormal.Value=False"}, "optFast"},
        {"true in lower case", {"frmMain.optNormal.Value=true"}, ""},
        {"very fast last",
         {"frmMain.optHigh.Value=True", "frmMain.optVeryFast.Value=True"},
         "optVeryFast"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.label);
        writeSettings({}, c.keys);
        auto window = open();
        for (const char* name : {"optHigh", "optNormal", "optFast", "optVeryFast"})
            EXPECT_EQ(child<QRadioButton>(*window, name)->isChecked(),
                      std::string(name) == c.selected)
                << name;
    }
}

namespace {

// Gives every control a value of its own, on every page: check boxes clear, checked or grayed,
// texts that the settings file must keep intact.
void setEveryValue(frmMain& window) {
    // Visiting pages 2, 1 and 0 makes every page, so findChildren below reaches all the controls,
    // and the window ends on page 0.
    for (int page = 2; page >= 0; --page)
        child<TabControl>(window, "SSTab1")->setTab(page);
    const Qt::CheckState states[] = {Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked};
    int count = 0;
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        box->setCheckState(states[count++ % 3]);
    child<QPushButton>(window, "chkOntop")->setChecked(true);
    child<QRadioButton>(window, "optVeryFast")->setChecked(true);
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        box->setText(box->objectName() + QString::fromUtf8(" \"ä\" = ; [x]"));
    child<QComboBox>(window, "cmbRaw")->setCurrentText("mono");
}

// Every value of the window the store keeps, read through the adapter.
std::vector<std::string> keptValues(frmMain& window) {
    // Reads through the adapter the store uses, so values of controls whose page is not made are
    // included. Names are plain, such as "chkDel", which gives lines like "chkDel.Value=1".
    MainSettingsForm form = window.controller().settingsForm();
    std::vector<std::string> values;
    for (int position = 0; position < form.controlCount(); ++position) {
        const FormModel::Control& control = form.control(position);
        // Only the properties a control has are listed; a missing one adds nothing.
        for (const char* property : {"Value", "Text"})
            if (const auto value = control.property(property))
                values.push_back(control.name() + "." + property + "=" +
                                 f_INI::valueText(value.value()));
    }
    return values;
}

} // namespace

// The second window is checked before show, so the values, the on-top flag and the geometry come
// from Load alone.
TEST_F(MainWindowSettings, EveryValueComesBackAfterARestart) {
    auto first = open();
    show(*first);
    setEveryValue(*first);
    first->moveTwips({1500, 1200});
    first->resizeOuterTwips({9000, 7500});
    child<QTreeView>(*first, "lvMp3")->setColumnWidth(0, 250);
    // The values are taken before close, so any change made by the save itself would show up as a
    // difference.
    const std::vector<std::string> before = keptValues(*first);
    close(*first);

    auto second = open();
    EXPECT_EQ(child<QTreeView>(*second, "lvMp3")->columnWidth(0), 250);
    EXPECT_EQ(keptValues(*second), before);
    EXPECT_EQ(second->outerGeometryTwips(), QRectF(1500, 1200, 9000, 7500));
    EXPECT_TRUE(second->isOnTop());
    EXPECT_TRUE(second->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    show(*second);
    EXPECT_EQ(second->outerGeometryTwips(), QRectF(1500, 1200, 9000, 7500));
    // The tab is not saved, so the second start opens on page 0 even though setEveryValue could
    // move it.
    EXPECT_EQ(second->Tab(), 0) << "the page is not kept";
}

// The pages not shown at start are made only when shown: a restore and a save without them write
// the same file, byte for byte, as with every page made.
TEST_F(MainWindowSettings, PagesNeverShownAreSavedAsTheyWereRestored) {
    // The first window makes every page and writes the reference file.
    auto first = open();
    show(*first);
    setEveryValue(*first);
    close(*first);
    const std::string written = readFile(settingsFile());

    auto unshown = open();
    show(*unshown);
    close(*unshown);
    // After a show and a close, pages 1 and 2 are still not made, yet their saved values must come
    // out unchanged.
    for (const char* name : {"Frame4", "chkVerify", "txtBitrate", "txtOptUnpack"})
        EXPECT_EQ(unshown->made<QWidget>(name), nullptr) << name << ": its page was never shown";
    EXPECT_EQ(readFile(settingsFile()), written);

    auto shown = open();
    show(*shown);
    // Makes pages 1 and 2 and returns to page 0. Making the pages must not change any saved value.
    for (const int page : {1, 2, 0})
        child<TabControl>(*shown, "SSTab1")->setTab(page);
    close(*shown);
    EXPECT_EQ(readFile(settingsFile()), written);
}

namespace {

struct ShownControl {
    const char* name;
    // Checked only when the control is a QCheckBox; other controls carry Unchecked as a filler.
    Qt::CheckState state; // for a check box
    // Compared only when not null. The control is then expected to be a QLineEdit.
    const char* text;     // for a text box
};

struct FirstShownPage {
    int tab;
    std::vector<ShownControl> controls;
};

// Clicks the centre of the tab's rectangle, as a user would, and lets the events run, so the page
// is made as a click makes it.
void clickTab(frmMain& window, int tab) {
    QTabBar* bar = child<TabControl>(window, "SSTab1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QApplication::processEvents();
}

} // namespace

// A page made when first clicked shows the values restored or set while it was not made, and
// the states its rules give them.
TEST_F(MainWindowSettings, APageFirstShownShowsTheValuesAndStatesSetBeforeIt) {
    writeSettings({}, {"frmMain.chkVerify.Value=1", "frmMain.chkDelUnpack.Value=2",
                       "frmMain.txtPathUnpack.Value=/srv/out", "frmMain.chkOptUnpack.Value=1",
                       "frmMain.txtOptUnpack.Value=-m -z", "frmMain.txtBitrate.Value=256",
                       "frmMain.chkHigh.Value=1", "frmMain.chkTimeLossy.Value=2",
                       "frmMain.txtOptLossy.Value=-x4", "frmMain.chkRaw.Value=1"});
    // chkOptLossy is expected checked and txtOptLossy is expected as "-x5", not the stored "-x4",
    // because both are set through the adapter below. Boxes with no key, such as chkYesUnpack, are
    // expected clear.
    const FirstShownPage pages[] = {
        {2,
         {{"chkVerify", Qt::Checked, nullptr},
          {"chkDelUnpack", Qt::PartiallyChecked, nullptr},
          {"chkYesUnpack", Qt::Unchecked, nullptr},
          {"chkTimeUnpack", Qt::Unchecked, nullptr},
          {"Frame8", Qt::Unchecked, nullptr},
          {"Command3", Qt::Unchecked, nullptr},
          {"txtPathUnpack", Qt::Unchecked, "/srv/out"},
          {"chkOptUnpack", Qt::Checked, nullptr},
          {"txtOptUnpack", Qt::Unchecked, "-m -z"}}},
        {1,
         {{"txtBitrate", Qt::Unchecked, "256"},
          {"chkHigh", Qt::Checked, nullptr},
          {"chkTimeLossy", Qt::PartiallyChecked, nullptr},
          {"chkOptLossy", Qt::Checked, nullptr},
          {"txtOptLossy", Qt::Unchecked, "-x5"},
          {"Label1", Qt::Unchecked, nullptr}}},
    };
    auto window = open();
    show(*window);
    // Only the first page is made by show. None of these controls from pages 1 and 2 exists yet.
    for (const char* name : {"chkVerify", "Frame8", "chkOptLossy", "txtOptLossy", "Label1"})
        ASSERT_EQ(window->made<QWidget>(name), nullptr) << name;
    // Set while the page is not made: the box that shows the extra options and their text.
    MainSettingsForm form = window->controller().settingsForm();
    // Values are set through the adapter while their page is unmade, and the page must still stay
    // unmade afterwards.
    for (int position = 0; position < form.controlCount(); ++position) {
        FormModel::Control& control = form.control(position);
        if (control.name() == "chkOptLossy") {
            EXPECT_TRUE(control.setProperty("Value", 1.0).ok());
        } else if (control.name() == "txtOptLossy") {
            EXPECT_TRUE(control.setProperty("Text", std::string("-x5")).ok());
        }
    }
    EXPECT_EQ(window->made<QWidget>("chkOptLossy"), nullptr);

    for (const FirstShownPage& page : pages) {
        SCOPED_TRACE(page.tab);
        // The click makes the page, which must pick up the restored and adapter-set values.
        clickTab(*window, page.tab);
        ASSERT_EQ(window->Tab(), page.tab);
        for (const ShownControl& shown : page.controls) {
            SCOPED_TRACE(shown.name);
            QWidget* control = window->made<QWidget>(shown.name);
            ASSERT_NE(control, nullptr);
            if (auto* box = qobject_cast<QCheckBox*>(control)) {
                EXPECT_EQ(box->checkState(), shown.state);
            }
            if (shown.text) {
                EXPECT_EQ(qobject_cast<QLineEdit*>(control)->text(), shown.text);
            }
            // Visibility also covers dependents: txtOptUnpack and txtOptLossy show because their
            // boxes are ticked.
            EXPECT_TRUE(control->isVisible());
        }
        expectDrawsTheControllersStates(*window);
    }
    // The rules work on the made page as on one made at start.
    child<QCheckBox>(*window, "chkVerify")->setChecked(false);
    // Unticking the box on the made page reaches the controller, just as on a page made at start.
    EXPECT_EQ(window->controller().values().checkValue("chkVerify"), 0);
    expectDrawsTheControllersStates(*window);
    clickTab(*window, 0);
    // cmbRaw shows on page 0 because chkRaw was restored as 1.
    EXPECT_TRUE(child(*window, "cmbRaw")->isVisible());
}

// "Go" on a page selected from code and never shown before gathers the same job as on a page
// made long before.
TEST_F(MainWindowSettings, GoOnAPageNeverShownBeforeBuildsTheSameJob) {
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", folder.makeFolder("runtime")};
    writeSettings({}, {"frmMain.txtBitrate.Value=256", "frmMain.chkCorrection.Value=1",
                       "frmMain.chkOptLossy.Value=1", "frmMain.txtOptLossy.Value=-x4",
                       "frmMain.chkTimeUnpack.Value=1", "frmMain.chkOptUnpack.Value=1",
                       "frmMain.txtOptUnpack.Value=-m",
                       "frmMain.txtPathUnpack.Value=" + folder / "out"});
    CaughtGo caught;
    const std::string track = folder.write("a.wav");
    // For each of tabs 1 and 2, one window where the page was never made and one where every page
    // was made beforehand must build the same job line.
    for (const int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        std::vector<std::string> jobs;
        for (const bool shownBefore : {false, true}) {
            auto window = open();
            show(*window);
            dragAndDrop(*child<FileListView>(*window, "lvMp3")->viewport(), fileUrls({track}),
                        Qt::CopyAction, QPoint(10, 10));
            if (shownBefore) {
                for (const int page : {1, 2, 0})
                    child<TabControl>(*window, "SSTab1")->setTab(page);
            } else {
                // Proves the page is still unmade when "Go" is pressed.
                ASSERT_EQ(window->made<QWidget>(tab == 1 ? "chkOptLossy" : "chkOptUnpack"),
                          nullptr);
            }
            caught.scripts.clear();
            // made is enough here because SSTab1 and cmdGo exist from the start.
            window->made<TabControl>("SSTab1")->setTab(tab);
            window->made<QPushButton>("cmdGo")->click();
            ASSERT_EQ(caught.scripts.size(), 1u);
            jobs.push_back(jobLineOf(caught.scripts.front()));
        }
        EXPECT_EQ(jobs[0], jobs[1]);
        // The line must carry the restored extra options: -x4 on the lossy page, -m on the unpack
        // page.
        EXPECT_THAT(jobs[0], ::testing::HasSubstr(tab == 1 ? "-x4" : "-m"));
    }
    // No message box was raised in any of the four runs.
    EXPECT_THAT(caught.messages, ::testing::IsEmpty());
}
