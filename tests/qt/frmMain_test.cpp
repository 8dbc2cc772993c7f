// Tests of the main window: its controls, look, key order, dependent states and layout.
#include "FileListView.h"
#include "MainSettingsForm.h"
#include "MessageBox.h"
#include "RealJobs.h"
#include "ScratchFolder.h"
#include "TabControl.h"
#include "WavPackVersion.h"
#include "WidgetTwips.h"
#include "WindowDescription.h"
#include "WindowTesting.h"
#include "frmMain.h"
#include "m_Folder.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// One row per control the window must build, read by several tests below; the array order is the
// order the settings store visits the controls, which the first test checks index by index.
struct Expected {
    const char* name;
    const char* className;
    const char* container; // a frame, a page of SSTab1, or empty for the window
    const char* caption;
    const char* toolTip;
    // Position and size in twips, counted from the container's top left corner; pixels() turns it
    // into the pixel rectangle the geometry is compared with.
    QRectF place; // twips
    // Tab stop number; the key order test sorts the stops by it, and frames and labels carry a
    // number but are left out of those stops.
    int keyOrder;
    // What isHidden() must report at start: only the three extra options boxes and cmbRaw start
    // hidden, until their check box is ticked.
    bool hidden;
};

// Shared tool tip of every delete and overwrite box, so the three pages' copies must match word
// for word.
constexpr const char* kCaution = "Use with caution!";
constexpr const char* kExtra = "Type options exactly as they should be put on the command line";
constexpr const char* kOutput =
    "Leave this box empty if you want the output files in the same folder as the input files";
constexpr const char* kBitrate =
    "Target bitrate for lossy file (.wv) from 24-4800; 320 is good for CD audio";

// Every control of the window in the order the settings store visits them.
// clang-format off
const Expected kExpected[] = {
    {"cmdGo", "QPushButton", "", "&Go", "", {5040, 1935, 915, 375}, 34, false},
    {"SSTab1", "TabControl", "", "", "", {60, 2400, 5900, 3530}, 6, false},
    {"Frame11", "QGroupBox", "Unpack", "Additional options", "", {120, 1800, 2535, 880}, 50, false},
    {"txtOptUnpack", "QLineEdit", "Frame11", "", kExtra, {1550, 345, 850, 285}, 52, true},
    {"chkOptUnpack", "QCheckBox", "Frame11", "E&xtra options:", "See documentation", {120, 360, 1335, 255}, 51, false},
    {"Frame10", "QGroupBox", "Lossless", "Additional options", "", {120, 1800, 2535, 880}, 46, false},
    {"chkOpt", "QCheckBox", "Frame10", "E&xtra options:", "See documentation", {120, 360, 1380, 255}, 48, false},
    {"txtOpt", "QLineEdit", "Frame10", "", kExtra, {1550, 345, 850, 285}, 47, true},
    {"Frame9", "QGroupBox", "Hybrid", "Additional options", "", {120, 1800, 2535, 880}, 44, false},
    {"chkOptLossy", "QCheckBox", "Frame9", "E&xtra options:", "See documentation", {120, 360, 1380, 255}, 49, false},
    {"txtOptLossy", "QLineEdit", "Frame9", "", kExtra, {1550, 345, 850, 285}, 45, true},
    {"Frame8", "QGroupBox", "Unpack", "Out&put directory", "", {120, 2760, 5640, 650}, 41, false},
    {"Command3", "QPushButton", "Frame8", "...", "Browse for an output directory", {5130, 240, 375, 285}, 43, false},
    {"txtPathUnpack", "QLineEdit", "Frame8", "", kOutput, {120, 240, 4935, 285}, 42, false},
    {"Frame7", "QGroupBox", "Hybrid", "Out&put directory", "", {120, 2760, 5640, 650}, 38, false},
    {"Command2", "QPushButton", "Frame7", "...", "Browse for an output directory", {5130, 240, 375, 285}, 40, false},
    {"txtPathLossy", "QLineEdit", "Frame7", "", kOutput, {120, 240, 4935, 285}, 39, false},
    {"Frame6", "QGroupBox", "Lossless", "Out&put directory", "", {120, 2760, 5640, 650}, 35, false},
    {"Command1", "QPushButton", "Frame6", "...", "Browse for an output directory", {5130, 240, 375, 285}, 37, false},
    {"txtPath", "QLineEdit", "Frame6", "", kOutput, {120, 240, 4935, 285}, 36, false},
    {"Frame5", "QGroupBox", "Unpack", "General", "", {2860, 480, 2900, 2200}, 29, false},
    {"chkYesUnpack", "QCheckBox", "Frame5", "Yes to overwrite &warning", kCaution, {120, 1440, 2200, 255}, 33, false},
    {"chkTimeUnpack", "QCheckBox", "Frame5", "Copy &time stamp", "", {120, 1080, 1800, 255}, 32, false},
    {"chkDelUnpack", "QCheckBox", "Frame5", "&Delete source file(s)", kCaution, {120, 720, 2055, 255}, 31, false},
    {"chkVerify", "QCheckBox", "Frame5", "Verify o&nly", "", {120, 360, 1800, 255}, 30, false},
    {"Frame4", "QGroupBox", "Hybrid", "General", "", {2860, 480, 2900, 2200}, 23, false},
    {"chkYesLossy", "QCheckBox", "Frame4", "Yes to overwrite &warning", kCaution, {120, 1800, 2535, 255}, 28, false},
    {"chkTimeLossy", "QCheckBox", "Frame4", "Copy &time stamp", "", {120, 1440, 2535, 255}, 27, false},
    {"chkDelLossy", "QCheckBox", "Frame4", "&Delete source file(s)", kCaution, {120, 1080, 2415, 255}, 26, false},
    {"chkSelfLossy", "QCheckBox", "Frame4", "Create self-&extracting executable", "", {120, 720, 2655, 255}, 25, false},
    {"chkCorrection", "QCheckBox", "Frame4", "Create correction &file", "Create correction file (.wvc) for lossless hybrid compression", {120, 360, 2295, 255}, 24, false},
    {"Frame3", "QGroupBox", "Hybrid", "Quality", "", {120, 480, 2535, 1150}, 18, false},
    {"chkHigh", "QCheckBox", "Frame3", "High &quality", "Highest quality hybrid compression, but CPU intensive", {120, 720, 1815, 255}, 22, false},
    {"txtBitrate", "QLineEdit", "Frame3", "320", kBitrate, {720, 310, 470, 285}, 20, false},
    {"Label2", "QLabel", "Frame3", "kb/s", "", {1250, 360, 330, 195}, 21, false},
    {"Label1", "QLabel", "Frame3", "B&itrate:", kBitrate, {120, 360, 495, 195}, 19, false},
    {"Frame2", "QGroupBox", "Lossless", "Mode", "", {120, 480, 2535, 1150}, 13, false},
    {"optHigh", "QRadioButton", "Frame2", "H&igh", "Highest possible compression, but CPU intensive", {1300, 720, 800, 255}, 17, false},
    {"optNormal", "QRadioButton", "Frame2", "&Normal", "Best compromise of compression vs. speed", {1300, 360, 1000, 255}, 16, false},
    {"optFast", "QRadioButton", "Frame2", "&Fast", "Fast operation with decent compression", {120, 720, 800, 255}, 15, false},
    {"optVeryFast", "QRadioButton", "Frame2", "Very fa&st", "Fastest possible operation, but poorest compression", {120, 360, 1100, 255}, 14, false},
    {"Frame1", "QGroupBox", "Lossless", "General", "", {2860, 480, 2900, 2200}, 7, false},
    {"cmbRaw", "QComboBox", "Frame1", "", "", {1440, 1755, 1000, 315}, 53, true},
    {"chkRaw", "QCheckBox", "Frame1", "Raw &mode", "For non-wav files that contain 16 bit audio data", {120, 1800, 1200, 255}, 12, false},
    {"chkYes", "QCheckBox", "Frame1", "Yes to overwrite &warning", kCaution, {120, 1440, 2535, 255}, 11, false},
    {"chkTime", "QCheckBox", "Frame1", "Copy &time stamp", "", {120, 1080, 2535, 255}, 10, false},
    {"chkSelf", "QCheckBox", "Frame1", "Create self-&extracting executable", "", {120, 720, 2655, 255}, 9, false},
    {"chkDel", "QCheckBox", "Frame1", "&Delete source file(s)", kCaution, {120, 360, 2535, 255}, 8, false},
    {"chkOntop", "QPushButton", "", "&On Top", "Toggles \"Always On Top\"", {5040, 1185, 915, 375}, 4, false},
    {"cmdAbout", "QPushButton", "", "A&bout", "", {5040, 1560, 915, 375}, 5, false},
    {"cmdAdd", "QPushButton", "", "&Add Files", "Add files to the list (you can also drag 'n drop files onto list)", {5040, 60, 915, 375}, 1, false},
    {"cmdClear", "QPushButton", "", "&Clear", "Clear the contents of the list", {5040, 810, 915, 375}, 2, false},
    {"cmdRmv", "QPushButton", "", "&Remove", "Remove the selected file(s) from the list", {5040, 435, 915, 375}, 3, false},
    {"lvMp3", "FileListView", "", "", "", {60, 60, 4875, 2270}, 0, false},
};
// clang-format on

const QString kPages[] = {"Lossless", "Hybrid", "Unpack"};
// Each tab's caption with its Alt letter marked.
const QString kMarkedPages[] = {"&Lossless", "&Hybrid", "&Unpack"};

// Gives 0, 1 or 2 for a page name and 3 for anything else, the empty string and frame names
// included, because std::find returns the end of the three-entry array; callers test for < 3 or >
// 2 to tell a page from a frame or the window.
int pageIndex(const QString& page) {
    return static_cast<int>(std::find(std::begin(kPages), std::end(kPages), page) -
                            std::begin(kPages));
}

// QAbstractButton covers push, check and radio buttons alike; a line edit's typed text counts as
// its caption, so txtBitrate is compared with "320", and a combo box or the list gives an empty
// string.
QString captionOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    return {};
}

// The room the style leaves for a control's caption, in pixels.
QRect captionRoom(const QWidget* control) {
    // The option is filled from the widget's state only, with no text set, so the style answers
    // with the contents area for the control's own rectangle; labels and anything else fall back
    // to the whole widget rectangle.
    QStyleOptionButton option;
    option.initFrom(control);
    if (qobject_cast<const QCheckBox*>(control))
        return control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
    if (qobject_cast<const QRadioButton*>(control))
        return control->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, control);
    if (qobject_cast<const QPushButton*>(control))
        return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
    return control->rect();
}

// Builds one main window per test with its own settings folder; tests reach controls by object
// name and switch pages through the tab control.
struct MainWindowTest : ::testing::Test {
    // A fresh settings folder, so the window starts without a settings file.
    ScratchFolder settingsFolder;
    // Members are built in declaration order, so the folder exists and the variable is set before
    // the window is made, and they are torn down in reverse, so the window goes before the
    // variable is restored.
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", settingsFolder.path()};
    frmMain window;

    // Looks a control up by object name under the window, cast to the wanted type.
    template <class Control = QWidget> Control* find(const char* name) {
        return child<Control>(window, name);
    }
    TabControl* tabs() { return find<TabControl>("SSTab1"); }
    // Twips to pixels for this window, as the expected places are given in twips.
    QRect pixels(const QRectF& twips) { return Twips::toPixels(twips, window); }
    // The pixel size of a client area given in twips, through the same conversion as the places.
    QSize clientPixels(double width, double height) {
        return pixels(QRectF(0, 0, width, height)).size();
    }
    // Processing the pending events lets the show and its first layout finish before the test
    // reads geometry or visibility.
    void show() {
        window.show();
        QApplication::processEvents();
    }
    // Clicks the control as a user does, on the page that holds it.
    void click(QWidget* control) {
        // Steps through the pages until the control can be seen; a control on the window itself is
        // visible on the first pass, and if none shows it the last page stays selected.
        for (int page = 0; page < 3; ++page) {
            tabs()->setTab(page);
            if (control->isVisible())
                break;
        }
        // Presses four pixels in from the left edge, half way down, as a real left click.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
    }
};

} // namespace

// Checks every row of kExpected against the live widget, and the settings form's control list
// against the array order.
TEST_F(MainWindowTest, HoldsEveryControlWithItsNameKindCaptionAndToolTip) {
    MainSettingsForm form = window.controller().settingsForm();
    // A control count that differs would misalign every index below, so the test stops here.
    ASSERT_EQ(form.controlCount(), static_cast<int>(std::size(kExpected)));
    for (std::size_t index = 0; index < std::size(kExpected); ++index) {
        const Expected& expected = kExpected[index];
        SCOPED_TRACE(expected.name);
        // The form's control at this index must be the same row of the table, which pins the whole
        // visiting order.
        EXPECT_EQ(form.control(static_cast<int>(index)).name(), expected.name)
            << "the order the settings store visits them in";
        const QWidget* control = find(expected.name);
        EXPECT_EQ(control->objectName(), expected.name);
        EXPECT_STREQ(control->metaObject()->className(), expected.className);
        EXPECT_EQ(captionOf(control), expected.caption);
        EXPECT_EQ(control->toolTip(), expected.toolTip);
        EXPECT_EQ(control->isHidden(), expected.hidden);
        // Every control needs some accessible name; the exact spoken names are checked in the
        // screen reader test.
        EXPECT_FALSE(control->accessibleName().isEmpty());
    }
}

// Checks each control's parent and its geometry in pixels against the table.
TEST_F(MainWindowTest, PlacesEveryControlInItsContainer) {
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        const QWidget* control = find(expected.name);
        const QString container = expected.container;
        // An empty container means the window itself, a page name means a page of SSTab1, and any
        // other name is a frame found by its object name.
        if (container.isEmpty()) {
            EXPECT_EQ(control->parentWidget(), &window);
        } else if (pageIndex(container) < 3) {
            // A page covers the whole tab control, so the place counts from its top left corner.
            EXPECT_EQ(control->parentWidget()->parentWidget(), tabs());
            // A page filling the whole tab control is what lets a frame's twips count from the tab
            // control's corner, e.g. Frame1 at 2860, 480.
            EXPECT_EQ(control->parentWidget()->geometry(), tabs()->rect());
        } else {
            EXPECT_EQ(control->parentWidget()->objectName(), container);
        }
        const QRect place = pixels(expected.place);
        // Labels are placed by their corner only and take the size their text needs.
        if (qobject_cast<const QLabel*>(control)) {
            EXPECT_EQ(control->pos(), place.topLeft());
            EXPECT_EQ(control->size(), control->sizeHint()) << "sized to its caption";
        } else if (QString(expected.name) != "lvMp3") {
            EXPECT_EQ(control->geometry(), place);
        }
    }
    // The list's corner stays at the design's 60, 60 twips whatever size the layout gives it.
    EXPECT_EQ(find("lvMp3")->pos(), pixels({60, 60, 0, 0}).topLeft());
}

// Checks the three tab captions and that each page shows its own frames and no other page's.
TEST_F(MainWindowTest, EachPageShowsOnlyItsOwnFrames) {
    show();
    ASSERT_EQ(tabs()->tabBar()->count(), 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(tabs()->tabBar()->tabText(page), kMarkedPages[page]);
        tabs()->setTab(page);
        EXPECT_EQ(window.Tab(), page);
        for (const Expected& expected : kExpected) {
            // Only group boxes held by a page are checked; pageIndex above 2 means a frame inside
            // a frame or the window.
            if (QString(expected.className) != "QGroupBox" || pageIndex(expected.container) > 2)
                continue;
            EXPECT_EQ(find(expected.name)->isVisible(), pageIndex(expected.container) == page)
                << expected.name << " on page " << page;
        }
    }
}

TEST_F(MainWindowTest, TheRowOfTabsStaysClearOfThePagesFrames) {
    show();
    // 480 twips is the top of the highest frames on every page (Frame1 to Frame5), so the row of
    // tabs must end above it.
    const int firstFrameTop = pixels({0, 480, 0, 0}).top();
    EXPECT_LE(tabs()->tabBar()->geometry().bottom(), firstFrameTop);
    for (int page = 0; page < 3; ++page) {
        const QRect tab = tabs()->tabBar()->tabRect(page);
        EXPECT_LE(tab.top(), 0);
        // The tab must be at least as wide as its caption without the & marker.
        EXPECT_GE(tab.width(), tabs()->tabBar()->fontMetrics().horizontalAdvance(kPages[page]));
    }
}

// A fresh window, with no settings file, must show the design state.
TEST_F(MainWindowTest, StartsWithTheDefaults) {
    show();
    EXPECT_EQ(window.windowTitle(), "Quendral");
    // The window's size is the design client area of 6015 by 5970 twips, not the outer size with
    // the frame.
    EXPECT_EQ(window.size(), clientPixels(6015, 5970));
    EXPECT_EQ(window.Tab(), 0);
    EXPECT_FALSE(window.isOnTop());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(find<QRadioButton>("optNormal")->isChecked());
    for (const char* option : {"optVeryFast", "optFast", "optHigh"})
        EXPECT_FALSE(find<QRadioButton>(option)->isChecked()) << option;
    for (const Expected& expected : kExpected) {
        if (QString(expected.className) != "QCheckBox")
            continue;
        // Every check box in the table starts unchecked, not grayed.
        EXPECT_EQ(find<QCheckBox>(expected.name)->checkState(), Qt::Unchecked) << expected.name;
    }
    auto* rawMode = find<QComboBox>("cmbRaw");
    EXPECT_FALSE(rawMode->isEditable());
    EXPECT_EQ(rawMode->count(), 2);
    EXPECT_EQ(rawMode->itemText(0), "stereo");
    EXPECT_EQ(rawMode->itemText(1), "mono");
    EXPECT_EQ(rawMode->currentText(), "stereo");
    // The raw mode choice stays hidden while chkRaw is clear, though stereo is preselected.
    EXPECT_TRUE(rawMode->isHidden());
    for (const char* box : {"txtOpt", "txtOptLossy", "txtOptUnpack"})
        EXPECT_TRUE(find(box)->isHidden()) << box;
    EXPECT_EQ(find<QLineEdit>("txtBitrate")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    auto* list = find<QTreeView>("lvMp3");
    // The list starts empty with one column headed Files.
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(list->model()->columnCount(), 1);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Files");
}

// The window takes its icon from bare bytes, which must show the picture the desktop shows.
TEST_F(MainWindowTest, HasASixteenPixelIconOfItsOwn) {
    // The icon must exist and give an exact 16 by 16 picture.
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QPixmap shown = icon.pixmap(16, 16);
    EXPECT_EQ(shown.size(), QSize(16, 16));
    // The reference picture is read from the resources folder relative to the QUENDRAL_TEST_DATA
    // path given at build time; the size check guards the file itself.
    const QImage drawn(QUENDRAL_TEST_DATA "/../../resources/quendral.png");
    ASSERT_EQ(drawn.size(), QSize(16, 16));
    // Both sides go through QPixmap to QImage so pixel formats match before the comparison.
    EXPECT_EQ(shown.toImage(), QPixmap::fromImage(drawn).toImage());
}

// Every control, hidden or not, uses Liberation Sans at 8.25 points, and only cmdGo is bold.
TEST_F(MainWindowTest, UsesOneSmallSansSerifFontWithABoldGo) {
    for (const Expected& expected : kExpected) {
        const QFont font = find(expected.name)->font();
        EXPECT_EQ(font.family(), "Liberation Sans") << expected.name;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25) << expected.name;
        EXPECT_EQ(font.bold(), QString(expected.name) == "cmdGo") << expected.name;
    }
}

// On each page in turn, checks every visible captioned control against the room its style leaves.
TEST_F(MainWindowTest, EveryCaptionFitsItsControl) {
    show();
    for (int page = 0; page < 3; ++page) {
        tabs()->setTab(page);
        for (const Expected& expected : kExpected) {
            QWidget* control = find(expected.name);
            const QString caption = captionOf(control);
            // Line edits are skipped because their text is typed content, and hidden controls
            // because only the current page is drawn.
            if (caption.isEmpty() || qobject_cast<QLineEdit*>(control) || !control->isVisible())
                continue;
            const QFontMetrics metrics(control->font());
            const QRect room = captionRoom(control);
            // TextShowMnemonic measures the caption with the & marker removed, as it is drawn with
            // an underlined letter.
            EXPECT_GE(room.width(), metrics.size(Qt::TextShowMnemonic, caption).width())
                << expected.name;
            EXPECT_GE(room.height(), metrics.height()) << expected.name;
        }
    }
}

// The pages not shown at start are made when first shown; their stops take their places in the
// order whichever page comes first.
TEST_F(MainWindowTest, TheTabKeyFollowsTheKeyOrderOverEveryPage) {
    // Frames and labels take no focus, so the stops are all other controls, each paired with its
    // key order number.
    std::vector<std::pair<int, QString>> stops;
    for (const Expected& expected : kExpected) {
        const QString className = expected.className;
        if (className != "QGroupBox" && className != "QLabel")
            stops.emplace_back(expected.keyOrder, expected.name);
    }
    // Sorting the pairs orders the stops by key order number, from lvMp3 at 0 to cmbRaw at 53.
    std::sort(stops.begin(), stops.end());

    // Each order shows the hidden pages for the first time in a different sequence; the Lossless
    // page is shown at start, so every order begins with page 1 or 2.
    const std::vector<int> pageOrders[] = {{1, 2}, {2, 1}, {2, 0, 1}};
    for (const std::vector<int>& pageOrder : pageOrders) {
        SCOPED_TRACE(testing::PrintToString(pageOrder));
        // A fresh window per order, so its pages are first shown in exactly this sequence.
        frmMain fresh;
        auto* freshTabs = child<TabControl>(fresh, "SSTab1");
        for (const int page : pageOrder)
            freshTabs->setTab(page);
        std::vector<QString> chain;
        QWidget* first = child(fresh, "lvMp3");
        QWidget* widget = first;
        do {
            QString name = widget->objectName();
            // The tab control takes the focus through its tab bar, so the bar stands for SSTab1 in
            // the chain.
            if (widget == freshTabs->tabBar())
                name = "SSTab1";
            // Only table controls are kept, each once, since inner widgets of a control can appear
            // in the chain too.
            if (std::any_of(stops.begin(), stops.end(),
                            [&](const auto& stop) { return stop.second == name; }) &&
                std::find(chain.begin(), chain.end(), name) == chain.end())
                chain.push_back(name);
            // The focus chain is circular, so walking from the list until it comes back visits
            // every widget once.
            widget = widget->nextInFocusChain();
        } while (widget != first);

        // A missing or extra stop fails here before the names are compared position by position.
        ASSERT_EQ(chain.size(), stops.size());
        for (std::size_t index = 0; index < stops.size(); ++index)
            EXPECT_EQ(chain[index], stops[index].second) << "stop " << index;
    }
    // Frames and labels must refuse the focus, or Tab would stop on them.
    for (const char* name : {"Frame1", "Label1"})
        EXPECT_EQ(find(name)->focusPolicy(), Qt::NoFocus) << name;
}

// Each rule's dependents draw what the controller gives them, whether their box is clicked, set
// from code or grayed.
TEST_F(MainWindowTest, EveryRuleIsDrawnWhetherItsBoxIsClickedOrSetFromCode) {
    using WindowDescription::Aspect;
    // For each rule from the window description, ticks its box by mouse and from code and checks
    // that the first dependent changes and changes back.
    show();
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules()) {
        // A rule with no dependents has nothing to draw here.
        if (rule.dependents.empty())
            continue; // the top-most band has a test of its own
        SCOPED_TRACE(rule.checkBox);
        auto* box = find<QCheckBox>(rule.checkBox);
        const QWidget* dependent = find(rule.dependents.front());
        // A Visible rule is read from isHidden, which does not depend on the current page, any
        // other rule from isEnabled.
        const auto drawn = [&] {
            return rule.aspect == Aspect::Visible ? !dependent->isHidden() : dependent->isEnabled();
        };
        // The state at start is the one shown for a clear box.
        const bool atStart = drawn();
        // click() first selects the page holding the box, so the click reaches it.
        click(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_NE(drawn(), atStart) << "clicked";
        expectDrawsTheControllersStates(window);
        click(box);
        EXPECT_EQ(drawn(), atStart);

        // Setting the state from code must redraw the dependents just as a click does.
        box->setChecked(true);
        EXPECT_NE(drawn(), atStart) << "set from code";
        expectDrawsTheControllersStates(window);
        // A grayed box must draw its dependents as it does when clear.
        box->setCheckState(Qt::PartiallyChecked);
        EXPECT_EQ(drawn(), atStart) << "grayed counts as clear";
        expectDrawsTheControllersStates(window);
        box->setChecked(false);
        EXPECT_EQ(drawn(), atStart);
    }
}

// Hiding a dependent only hides it: the typed text and the chosen raw mode stay for when the box
// is ticked again.
TEST_F(MainWindowTest, HidingAnExtraOptionsBoxKeepsItsText) {
    auto* box = find<QLineEdit>("txtOpt");
    auto* check = find<QCheckBox>("chkOpt");
    check->setChecked(true);
    box->setText("-x3");
    check->setChecked(false);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->text(), "-x3");
    check->setChecked(true);
    EXPECT_EQ(box->text(), "-x3");

    // The same holds for the raw mode choice when chkRaw is cleared.
    find<QCheckBox>("chkRaw")->setChecked(true);
    find<QComboBox>("cmbRaw")->setCurrentText("mono");
    find<QCheckBox>("chkRaw")->setChecked(false);
    EXPECT_EQ(find<QComboBox>("cmbRaw")->currentText(), "mono");
}

// The On Top button is a checkable push button; by mouse and from code it must switch the
// stay-on-top flag on both the widget and its native window.
TEST_F(MainWindowTest, OnTopMovesTheWindowIntoAndOutOfTheTopMostBand) {
    show();
    auto* onTop = find<QPushButton>("chkOntop");
    EXPECT_TRUE(onTop->isCheckable());
    const QRect place = window.geometry();
    // The band is switched on the window the desktop already has, never on a new one.
    const QWindow* native = window.windowHandle();
    const WId nativeId = window.winId();
    for (const bool fromCode : {false, true}) {
        SCOPED_TRACE(fromCode ? "set from code" : "clicked");
        // The first pass clicks and the second sets the state from code, each switching on and
        // then off.
        fromCode ? onTop->setChecked(true) : click(onTop);
        EXPECT_TRUE(window.isOnTop());
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(native->flags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(window.isVisible());
        // Switching the band must neither move nor resize the window.
        EXPECT_EQ(window.geometry(), place);
        fromCode ? onTop->setChecked(false) : click(onTop);
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(native->flags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), place);
        EXPECT_EQ(window.windowHandle(), native);
        EXPECT_EQ(window.winId(), nativeId);
    }
}

// Clicks and setOptionButtonValue must keep at most one mode selected, and only
// setOptionButtonValue may clear them all.
TEST_F(MainWindowTest, OptionButtonsSelectOneAndCanBeLeftAllClear) {
    show();
    click(find("optFast"));
    EXPECT_TRUE(find<QRadioButton>("optFast")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("optNormal")->isChecked());
    // Clicking the already selected button keeps it selected.
    click(find("optFast"));
    EXPECT_TRUE(find<QRadioButton>("optFast")->isChecked()) << "a click never clears";

    // Clearing the selected button from code leaves every radio button of the window clear.
    setOptionButtonValue(*find<QRadioButton>("optFast"), false);
    for (QRadioButton* option : window.findChildren<QRadioButton*>())
        EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();

    // Selecting from code clears the one selected before, so only optVeryFast is left on.
    setOptionButtonValue(*find<QRadioButton>("optHigh"), true);
    setOptionButtonValue(*find<QRadioButton>("optVeryFast"), true);
    EXPECT_TRUE(find<QRadioButton>("optVeryFast")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("optHigh")->isChecked());
}

// Each browse button must ask for a folder on behalf of the window and put the answer in its own
// box.
TEST_F(MainWindowTest, BrowseButtonsFillTheirOutputFolderBoxes) {
    show();
    struct Case {
        const char* button;
        const char* box;
    };
    const Case cases[] = {
        {"Command1", "txtPath"}, {"Command2", "txtPathLossy"}, {"Command3", "txtPathUnpack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QString reply = "/srv/music/out";
        QString askedTitle;
        QWidget* askedOwner = nullptr;
        // The replacement dialog captures reply by reference, so clearing reply below makes the
        // next call answer with an empty string, as a cancelled dialog does.
        m_Folder::setFolderDialog([&](QWidget* owner, const QString& title) {
            askedOwner = owner;
            askedTitle = title;
            return reply;
        });
        auto* box = find<QLineEdit>(c.box);
        click(find(c.button));
        EXPECT_EQ(box->text(), "/srv/music/out");
        EXPECT_EQ(askedTitle, "Select an output directory");
        EXPECT_EQ(askedOwner, &window);

        // An empty answer empties the box rather than keeping the earlier folder.
        reply.clear();
        click(find(c.button));
        EXPECT_EQ(box->text(), "") << "a cancelled dialog empties the box";
        // The replacement captures locals of this pass, so it is handed over an empty function
        // before they go out of scope.
        m_Folder::setFolderDialog({});
    }
}

namespace {

// Once the next modal window is up, hands it to `look` and closes it.
void closeNextModalWindow(std::function<void(const QWidget&)> look) {
    // A zero timer fires from inside the event loop the modal window runs, so this must be set up
    // before the click that opens the window; the click returns once the window is closed.
    QTimer::singleShot(0, [look] {
        QWidget* modal = QApplication::activeModalWidget();
        // A fatal assertion here only returns from the lambda, and the test still sees that
        // nothing was recorded.
        ASSERT_NE(modal, nullptr);
        look(*modal);
        modal->close();
    });
}

} // namespace

// The About button must open frmAbout modally, on top only while the main window is on top.
TEST_F(MainWindowTest, AboutShowsTheAboutWindowModally) {
    show();
    QString shownType;
    bool wasModal = false;
    // Starts true, so a check that never runs makes the first on-top expectation fail.
    bool wasOnTop = true;
    closeNextModalWindow([&](const QWidget& modal) {
        shownType = modal.metaObject()->className();
        wasModal = modal.isModal();
        wasOnTop = modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    click(find("cmdAbout"));
    EXPECT_EQ(shownType, "frmAbout");
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(wasOnTop);

    // With the main window on top, the About window must be on top too, or it could open behind
    // it.
    find<QPushButton>("chkOntop")->setChecked(true);
    closeNextModalWindow([&](const QWidget& modal) {
        wasOnTop = modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    click(find("cmdAbout"));
    EXPECT_TRUE(wasOnTop);
}

namespace {

// Where the layout puts the list, the tab control and the button column for a client size.
struct Layout {
    QSize client;
    QSize list;
    QPoint tabs;
    // The left edge shared by the six buttons of the column, in pixels.
    int buttonsLeft;
};

} // namespace

TEST_F(MainWindowTest, ResizeLaysOutTheListButtonsAndTabControl) {
    show();
    // Each row: client size, list size, tab control corner and button left. From the rows, list
    // width is client width minus 73 (401 gives 328), list height is client height minus 247 (398
    // gives 151), tab control top is height minus 238 (398 gives 160), buttons start at width
    // minus 65 (800 gives 735) and the tab control moves half of each added pixel of width (800 to
    // 1000 moves it from 203 to 303).
    const Layout layouts[] = {
        // design size: list 4920 x 2270, buttons at 5040, tab control at 59.5, 2400 (twips)
        {{401, 398}, {328, 151}, {4, 160}, 336},
        {{800, 700}, {727, 453}, {203, 462}, 735},
        {{1000, 401}, {927, 154}, {303, 163}, 935},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.client.width());
        window.resize(layout.client);
        QApplication::processEvents();
        // The expectations below only hold if the window took the size asked for.
        ASSERT_EQ(window.size(), layout.client);
        EXPECT_EQ(find("lvMp3")->size(), layout.list);
        EXPECT_EQ(find("lvMp3")->pos(), QPoint(4, 4));
        EXPECT_EQ(tabs()->pos(), layout.tabs);
        // The tab control keeps its design size of 5900 by 3530 twips at every client size.
        EXPECT_EQ(tabs()->size(), pixels({0, 0, 5900, 3530}).size());
        const char* const buttons[] = {"cmdAdd",   "cmdRmv", "cmdClear",
                                       "cmdAbout", "cmdGo",  "chkOntop"};
        for (const char* name : buttons)
            EXPECT_EQ(find(name)->x(), layout.buttonsLeft) << name;
        EXPECT_EQ(find("cmdAdd")->y(), 4);
        // The buttons keep their design heights; only their left edge follows the width.
        EXPECT_EQ(find("cmdGo")->y(), 129);
        auto* list = find<QTreeView>("lvMp3");
        // The single column stretches to the list's visible width.
        EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
    }
}

TEST_F(MainWindowTest, ResizeSnapsBackToTheMinimumSize) {
    show();
    // At this window's 15 twips per pixel, as the outer geometry test shows, the minimum is 401 by
    // 398 pixels.
    const QSize minimum = clientPixels(6015, 5970);
    // Each try is smaller than the minimum in width, height or both; the last is one pixel short
    // each way.
    const QSize tries[] = {{200, 150}, {380, 600}, {600, 390}, {400, 397}};
    for (const QSize& tried : tries) {
        window.resize(tried);
        QApplication::processEvents();
        // Each side too small snaps to the minimum, a large side is kept: 380 by 600 becomes 401
        // by 600.
        EXPECT_EQ(window.size(), tried.expandedTo(minimum))
            << tried.width() << "x" << tried.height();
        // The list and the buttons keep four pixels between them; at 401 wide, 328 plus 4 equals
        // 336 minus 4.
        EXPECT_EQ(find("lvMp3")->width() + 4, find("cmdAdd")->x() - 4);
        // The tab control keeps 238 pixels from its top to the bottom of the client area.
        EXPECT_EQ(tabs()->y(), window.height() - 238);
    }
}

// Every frame's contents stand inside its border, clear of it, caption row included.
TEST_F(MainWindowTest, FrameContentsStayClearOfTheirBorders) {
    // Uses the style's own frame and caption rectangles for each group box.
    show();
    for (const Expected& expected : kExpected) {
        if (QString(expected.className) != "QGroupBox")
            continue;
        auto* frame = find<QGroupBox>(expected.name);
        // The option is filled as the group box paints itself, with its title, so the style gives
        // the rectangles actually drawn.
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect border = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxFrame, frame);
        const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, frame);
        // Two pixels of etched line on each side.
        const QRect inside = border.adjusted(2, 2, -2, -2);
        // The border runs through the middle of the caption, as the places were drawn for.
        EXPECT_EQ(border.top(), caption.center().y()) << frame->objectName().toStdString();
        // Only direct children are checked, since their geometry is relative to the frame and
        // comparable to the style rectangles.
        for (QWidget* content : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(inside.contains(content->geometry()))
                << frame->objectName().toStdString() << " holds "
                << content->objectName().toStdString();
            EXPECT_FALSE(caption.intersects(content->geometry()))
                << content->objectName().toStdString();
        }
    }
}

// A drag of the frame is the desktop's to stop: it is told the minimum on the native window.
// The minimum is the client area the layout keeps, whatever frame the desktop draws, so the window
// starts at it and the first drag of its frame does not make it jump.
TEST_F(MainWindowTest, TellsTheDesktopItsMinimumSize) {
    // The minimum must be set on the native window, and the window must open at exactly that size.
    show();
    EXPECT_EQ(window.windowHandle()->minimumSize(), clientPixels(6015, 5970));
    EXPECT_EQ(window.size(), clientPixels(6015, 5970)) << "the window starts at its minimum";
    // A resize from code below the minimum still snaps back to it.
    window.resize(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), clientPixels(6015, 5970)) << "a resize from code still snaps";
}

// While minimized, a resize moves nothing inside and does not snap; restoring snaps and lays out
// again.
TEST_F(MainWindowTest, NothingIsLaidOutWhileMinimized) {
    show();
    window.resize(700, 600);
    QApplication::processEvents();
    const QSize list = find("lvMp3")->size();
    const QPoint tabPlace = tabs()->pos();

    // Minimized before the resize, so the resize arrives while the window is minimized.
    window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    window.resize(300, 300);
    QApplication::processEvents();
    EXPECT_EQ(find("lvMp3")->size(), list);
    EXPECT_EQ(tabs()->pos(), tabPlace);
    // 300 by 300 is below the minimum, yet stays as asked while minimized.
    EXPECT_EQ(window.size(), QSize(300, 300)) << "no snapping either";

    window.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), clientPixels(6015, 5970));
    // 328 by 151 is the list at the minimum client size of 401 by 398, as in the first layout row.
    EXPECT_EQ(find("lvMp3")->size(), QSize(328, 151));
}

// A maximized window gives the added room to the list while the tab control keeps its design size.
TEST_F(MainWindowTest, MaximizingGrowsTheListAndKeepsTheTabControlsSize) {
    show();
    window.showMaximized();
    QApplication::processEvents();
    EXPECT_GT(find("lvMp3")->width(), 328);
    EXPECT_GT(find("lvMp3")->height(), 151);
    EXPECT_EQ(tabs()->size(), pixels({0, 0, 5900, 3530}).size());
    // The buttons start 65 pixels from the right and 915 twips makes 61 pixels, so Go's last pixel
    // column is width minus 65 plus 61 minus 1, width minus 5.
    EXPECT_EQ(find("cmdGo")->geometry().right(), window.width() - 5);
}

TEST_F(MainWindowTest, ReportsItsOuterGeometryInTwipsWithTheClassicFrame) {
    // Before showing, the outer size is the client's 6015 by 5970 twips plus a frame of 120 by 405
    // twips.
    EXPECT_EQ(window.outerGeometryTwips().size(), QSizeF(6135, 6375)) << "design size";
    show();
    // 1500, 1200 twips becomes 100, 80 pixels, 15 twips per pixel.
    window.moveTwips({1500, 1200});
    window.resizeOuterTwips({9000, 7500});
    // Checked before any events run: resizing lays the controls out at once; 9000 by 7500 outer
    // twips leave 8880 by 7095 client twips, 592 by 473 pixels, and 592 minus 73 and 473 minus 247
    // give the list's 519 by 226.
    EXPECT_EQ(find("lvMp3")->size(), QSize(519, 226)) << "laid out at once";
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(100, 80));
    // The outer size asked for, less the frame of 120 by 405 twips, is the client size.
    EXPECT_EQ(window.size(), clientPixels(9000 - 120, 7500 - 405));
    EXPECT_EQ(window.outerGeometryTwips(), QRectF(1500, 1200, 9000, 7500));
}

namespace {

// The window with private settings and temporary folders, the message box and the terminal
// window replaced: messages are collected, the job script runs here with /bin/sh.
struct MainWindowJobTest : ::testing::Test {
    // All job files go under this one scratch root, so each test starts from empty folders.
    ScratchFolder root;
    ScopedEnvironment config{"XDG_CONFIG_HOME", root.makeFolder("config")};
    // Setting the runtime folder makes the job folder predictable for the checks below.
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", root.makeFolder("runtime")};
    // The folder the job files are expected in, under the runtime folder.
    std::string temporaryFolder = root / "runtime/quendral/";
    std::string log = root / "job.log";
    std::vector<QString> messages;
    std::vector<std::string> startedScripts;
    std::vector<std::string> consoleTitles;
    // Declared last, so the variables above are set before the window is built.
    frmMain window;

    MainWindowJobTest() {
        // Messages are collected instead of shown, so tests compare their texts.
        MessageBox::setShower([this](QWidget*, const QString& text) { messages.push_back(text); });
        // Records each script and console title, then runs the script directly with output going
        // to the log rather than in a terminal window.
        JobBuilder::setScriptStarter([this](const std::string& script, const std::string& title) {
            startedScripts.push_back(script);
            consoleTitles.push_back(title);
            return runScript(script, log);
        });
        window.show();
        QApplication::processEvents();
    }
    // Hands both hooks empty functions while the window and these vectors still exist; the members
    // are destroyed after this body.
    ~MainWindowJobTest() override {
        MessageBox::setShower({});
        JobBuilder::setScriptStarter({});
    }

    template <class Control = QWidget> Control* find(const char* name) {
        return child<Control>(window, name);
    }
    FileListView* list() { return find<FileListView>("lvMp3"); }

    // Drags the paths over the file list and lets go, as the file manager does.
    void drop(const std::vector<std::string>& paths) {
        // File URLs with a copy action, dropped inside the list's viewport, which is where drops
        // arrive.
        dragAndDrop(*list()->viewport(), fileUrls(paths), Qt::CopyAction, QPoint(10, 10));
    }
    void clickButton(const char* name) {
        // Processing events lets anything the click queued run before the test checks.
        QTest::mouseClick(find(name), Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(MainWindowJobTest, HybridJobOfADroppedFolderMakesVerifiedFilesWithCorrections) {
    const std::string music = root.makeFolder("My Music");
    for (int i = 0; i < 2; ++i)
        root.write("My Music/track " + std::to_string(i) + ".wav", waveFile(i));
    root.write("My Music/cover.jpg", "not audio");
    drop({music});
    // Two entries from three files: the cover picture is left out of the list.
    ASSERT_EQ(list()->entries().size(), 2u);

    // Page 1 is Hybrid, whose job the Go button runs.
    find<TabControl>("SSTab1")->setTab(1);
    find<QLineEdit>("txtBitrate")->setText("320");
    find<QCheckBox>("chkCorrection")->setChecked(true);
    // Yes to overwrite keeps the tool from stopping to ask.
    find<QCheckBox>("chkYesLossy")->setChecked(true);
    clickButton("cmdGo");

    // The streamed message is only built when the expectation fails, so front() is only read on a
    // non-empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    // Exactly one script, go.sh in the runtime job folder, is started.
    ASSERT_EQ(startedScripts, std::vector<std::string>{temporaryFolder + "go.sh"});
    EXPECT_EQ(consoleTitles, std::vector<std::string>{"Quendral \u2013 wavpack"});
    for (int i = 0; i < 2; ++i) {
        const std::string track = music + "/track " + std::to_string(i);
        // Each track gets its correction file beside it; the log shows the tool's output when it
        // is missing.
        EXPECT_TRUE(std::filesystem::exists(track + ".wvc")) << readFile(log);
        EXPECT_EQ(verifyPacked(track + ".wv", log), 0) << readFile(log);
    }
    // After a started job the focus goes back to the list.
    EXPECT_TRUE(list()->hasFocus());
}

// An empty list must stop Go with a message before any job file is written.
TEST_F(MainWindowJobTest, GoAfterClearHasNothingToDo) {
    drop({root.write("a.wav", waveFile(0))});
    ASSERT_EQ(list()->entries().size(), 1u);
    clickButton("cmdClear");
    clickButton("cmdGo");
    EXPECT_EQ(messages, std::vector<QString>{"Nothing to do!"});
    EXPECT_TRUE(startedScripts.empty());
    EXPECT_FALSE(std::filesystem::exists(temporaryFolder + "filelist.tmp"));
}

// Go trims the path and options boxes before checking the bitrate, so the cleaning shows even
// though the job stops.
TEST_F(MainWindowJobTest, AnEmptyBitrateIsReportedAfterTheBoxesAreCleaned) {
    drop({root.write("a.wav", waveFile(0))});
    find<TabControl>("SSTab1")->setTab(1);
    find<QLineEdit>("txtBitrate")->setText("");
    // Spaces only, which trimming turns into an empty path.
    find<QLineEdit>("txtPathLossy")->setText("   ");
    find<QCheckBox>("chkOptLossy")->setChecked(true);
    find<QLineEdit>("txtOptLossy")->setText("  -x3  ");
    find("txtOptLossy")->setFocus();
    // Clicked from code without processing events, so the checks see the state right after the
    // click.
    find<QPushButton>("cmdGo")->click();
    EXPECT_EQ(messages, std::vector<QString>{"Please enter the bitrate."});
    // The trimmed text is written back to the boxes.
    EXPECT_EQ(find<QLineEdit>("txtPathLossy")->text(), "");
    EXPECT_EQ(find<QLineEdit>("txtOptLossy")->text(), "-x3");
    EXPECT_TRUE(startedScripts.empty());
    // When Go stops with a message, the focus is not moved to the list.
    EXPECT_FALSE(list()->hasFocus());
}

// A name that is not UTF-8 reaches the tool with its own bytes, from the drop to the packed file.
TEST_F(MainWindowJobTest, ANameThatIsNotUtf8IsPackedUnderItsOwnBytes) {
    // The name is written as raw bytes that do not form valid UTF-8.
    const std::string track = root.write("Caf\xe9.wav", waveFile(0));
    // Dropped by paths, so the name's bytes reach the window without going through URL text;
    // entered reports that the drag was accepted.
    ASSERT_TRUE(
        dragAndDropPaths(*list()->viewport(), {track}, Qt::CopyAction, QPoint(10, 10)).entered);
    clickButton("cmdGo");
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    // The list file holds the path's own bytes, a carriage return and line feed, and an empty line
    // ending the same way.
    EXPECT_EQ(readFile(temporaryFolder + "filelist.tmp"), track + "\r\n\r\n");
    // The packed file sits beside the source under the same bytes with .wv.
    EXPECT_EQ(verifyPacked(root / "Caf\xe9.wv", log), 0) << readFile(log);
}

namespace {

// One passed box for the line break test: its page, the check box that makes it count, and the
// message Go must give.
struct LineBreakBox {
    int tab;
    const char* tick; // the check box that makes the job pass the box on, if any
    const char* box;
    const char* message;
};

} // namespace

// A text the job passes on can't hold a line break: Go says so and writes nothing at all.
TEST_F(MainWindowJobTest, ALineBreakInAPassedTextStopsGoBeforeAnythingIsWritten) {
    // Three output folders, three extra options boxes and the bitrate; the extra options only
    // count while their box is ticked.
    const LineBreakBox boxes[] = {
        {0, nullptr, "txtPath", "The output directory can't hold a line break."},
        {1, nullptr, "txtPathLossy", "The output directory can't hold a line break."},
        {2, nullptr, "txtPathUnpack", "The output directory can't hold a line break."},
        {0, "chkOpt", "txtOpt", "The extra options can't hold a line break."},
        {1, "chkOptLossy", "txtOptLossy", "The extra options can't hold a line break."},
        {2, "chkOptUnpack", "txtOptUnpack", "The extra options can't hold a line break."},
        {1, nullptr, "txtBitrate", "The bitrate can't hold a line break."},
    };
    // One file in the list, so Go would otherwise have work to do.
    drop({root.write("a.wav", waveFile(0))});
    for (const LineBreakBox& b : boxes) {
        SCOPED_TRACE(b.box);
        find<TabControl>("SSTab1")->setTab(b.tab);
        if (b.tick)
            find<QCheckBox>(b.tick)->setChecked(true);
        // The box name and a line break, so each box holds a different text.
        const QString text = QString::fromLatin1(b.box) + "\n-y";
        find<QLineEdit>(b.box)->setText(text);
        // Setting text from code keeps the line break, so Go is what has to catch it.
        ASSERT_EQ(find<QLineEdit>(b.box)->text(), text) << "the box holds the line break";
        // Cleared on each pass, so only this box's message is compared.
        messages.clear();
        clickButton("cmdGo");
        EXPECT_EQ(messages, std::vector<QString>{b.message});
        // Nothing is written: no list file, no started script.
        EXPECT_FALSE(std::filesystem::exists(temporaryFolder + "filelist.tmp"));
        EXPECT_TRUE(startedScripts.empty());
        EXPECT_EQ(find<QLineEdit>(b.box)->text(), text);
        // Restores the box so the next pass fails only on its own box; the bitrate goes back to
        // 320 because an empty bitrate gives its own message, while ticked boxes stay ticked.
        find<QLineEdit>(b.box)->setText(b.box == std::string("txtBitrate") ? "320" : "");
    }
}

// A terminal that fails at once must be reported with its path, exit status and error output.
TEST_F(MainWindowJobTest, ATerminalThatEndsAtOnceWithAnErrorIsReported) {
    // A script that writes an error to standard error and exits with status 1.
    const std::string terminal = root.writeProgram(
        "bin/terminal", "#!/bin/sh\necho 'cannot open display: :9' >&2\nexit 1\n");
    ScopedEnvironment chosen{"TERMINAL", terminal};
    // With the test hook removed, the window starts the job through the program named by TERMINAL.
    JobBuilder::setScriptStarter({});
    drop({root.write("a.wav", waveFile(0))});
    clickButton("cmdGo");
    // The message quotes the program path, the exit status and its error text, closed with a full
    // stop.
    EXPECT_EQ(messages, std::vector<QString>{QString::fromStdString(
                            "The job could not be started: " + terminal +
                            " ended at once with exit status 1: cannot open display: :9.")});
    EXPECT_FALSE(list()->hasFocus());
}

// Without a runtime folder the job files go under TMPDIR, which is refused when others may write
// there and it has no sticky bit.
TEST_F(MainWindowJobTest, AFolderOthersMayWriteInIsRefusedForTheJobFiles) {
    // Unset, so the window has to look for another folder.
    ScopedEnvironment noRuntime{"XDG_RUNTIME_DIR", std::nullopt};
    const std::string shared = root.makeFolder("shared");
    // perms::all gives read, write and run to everyone, without the sticky bit.
    std::filesystem::permissions(shared, std::filesystem::perms::all);
    ScopedEnvironment tmpdir{"TMPDIR", shared};
    drop({root.write("a.wav", waveFile(0))});
    clickButton("cmdGo");
    // The refusal names the folder and why.
    EXPECT_EQ(messages, std::vector<QString>{QString::fromStdString(
                            "No temporary folder for the job files: " + shared +
                            " is writable by other users and not sticky.")});
    EXPECT_TRUE(startedScripts.empty());
    // Nothing, not even the job folder, is made in the refused folder.
    EXPECT_TRUE(std::filesystem::is_empty(shared));
}

// A file where the runtime job folder should be makes the window fall back to TMPDIR.
TEST_F(MainWindowJobTest, ASpoiltRuntimeFolderGivesWayToTmpdir) {
    // A plain file at the job folder's path, so no folder can be made there.
    root.write("runtime/quendral", "left by someone");
    ScopedEnvironment tmpdir{"TMPDIR", root.makeFolder("tmp")};
    const std::string track = root.write("a.wav", waveFile(0));
    drop({track});
    clickButton("cmdGo");
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    // Under TMPDIR the job folder's name carries the user id, here from geteuid.
    const std::string jobFolder = root / ("tmp/quendral-" + std::to_string(::geteuid()) + "/");
    ASSERT_EQ(startedScripts, std::vector<std::string>{jobFolder + "go.sh"});
    EXPECT_EQ(verifyPacked(root / "a.wv", log), 0) << readFile(log);
}

// Raw mode with mono chosen must make a one-channel packed file.
TEST_F(MainWindowJobTest, RawMonoIsPackedAsOneChannelByTheInstalledWavPack) {
    const std::string track = root.write("raw.wav", waveFile(0));
    drop({track});
    find<QCheckBox>("chkRaw")->setChecked(true);
    find<QComboBox>("cmbRaw")->setCurrentText("mono");
    clickButton("cmdGo");

    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    const std::string packed = root / "raw.wv";
    EXPECT_EQ(verifyPacked(packed, log), 0) << readFile(log);
    // Runs wvunpack, found on the system, on the packed file for up to ten seconds.
    const auto channels = platform::runForOutput(
        {*platform::findTool("wvunpack", "/nonexistent"), "-f4", packed}, std::chrono::seconds(10));
    // On failure the reason text is compared instead, so it shows in the failure output.
    EXPECT_EQ(channels ? channels.value() : channels.reason(), "1\n") << readFile(log);
}

// With the installed wavpack, the self-extracting option must stop the job before any file is
// written or deleted.
TEST_F(MainWindowJobTest, TheInstalledWavPackRefusesASelfExtractingExecutableBeforeAnyFile) {
    const std::string track = root.write("a.wav", waveFile(0));
    drop({track});
    find<QCheckBox>("chkSelf")->setChecked(true);
    find<QCheckBox>("chkDel")->setChecked(true);
    clickButton("cmdGo");

    // Asks the installed wavpack for its version, which the expected message quotes.
    const WavPackVersion::ToolVersion version =
        WavPackVersion::ask(*platform::findTool("wavpack", "/nonexistent"), "wavpack");
    // The message below is the one given for a tool that speaks the modern command line, so the
    // test stops if this one does not.
    ASSERT_TRUE(WavPackVersion::speaksModernCommandLine(version)) << version.text;
    EXPECT_EQ(messages, std::vector<QString>{QString::fromStdString(
                            version.text + " cannot create self-extracting executables. Untick "
                                           "\"Create self-extracting executable\" to go on.")});
    EXPECT_TRUE(startedScripts.empty());
    EXPECT_FALSE(std::filesystem::exists(temporaryFolder + "filelist.tmp"));
    // Delete source was ticked, yet the source file remains.
    EXPECT_TRUE(std::filesystem::exists(track));
    EXPECT_FALSE(list()->hasFocus());
}

// Resizing in twips works before the window is ever shown, with the layout done at once.
TEST_F(MainWindowTest, IsResizedAndLaidOutAtOnceBeforeShown) {
    window.resizeOuterTwips({9000, 7500});
    // 9000 by 7500 outer twips less the frame's 120 by 405 is 8880 by 7095 twips of client.
    EXPECT_EQ(window.size(), Twips::toPixels(QRectF(0, 0, 8880, 7095), window).size());
    EXPECT_EQ(find("lvMp3")->size(), QSize(519, 226));
    window.resizeOuterTwips({3000, 3000});
    // 3000 by 3000 is below the minimum, so the outer size snaps to the design's 6135 by 6375.
    EXPECT_EQ(window.outerGeometryTwips().size(), QSizeF(6135, 6375)) << "snapped to the minimum";
    EXPECT_FALSE(window.isVisible());
}

// What a screen reader reads of each control: a role that says what it is, a name that says what
// it is for (never a code name) and the tool tip as its description.
TEST_F(MainWindowTest, EveryControlReadsAsWhatItIsForWithItsToolTipAsDescription) {
    // Every page is shown once first, so the controls of all pages exist to be read.
    for (int page = 0; page < 3; ++page)
        tabs()->setTab(page);
    for (const WindowDescription::ControlSpec& spec : WindowDescription::mainWindowControls()) {
        SCOPED_TRACE(spec.name);
        // Asks Qt for the same accessibility interface a screen reader gets.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(find(spec.name));
        ASSERT_NE(read, nullptr);
        // Qt on Linux reads a drop-down list by its entry, named by the label related to it.
        const auto labels = read->relations(QAccessible::Label);
        const QString name =
            spec.kind == WindowDescription::ControlKind::DropDownList && !labels.empty()
                ? labels.front().first->text(QAccessible::Name)
                : read->text(QAccessible::Name);
        EXPECT_EQ(name.toStdString(), WindowDescription::spokenName(spec));
        // The spoken name must never be the object name.
        EXPECT_NE(name, spec.name);
        EXPECT_EQ(read->text(QAccessible::Description), spec.toolTip);
    }
    // Spot checks of role and name for one control of each kind.
    const struct {
        const char* name;
        QAccessible::Role role;
        const char* spoken;
    } roles[] = {
        {"lvMp3", QAccessible::Tree, "Files"},
        {"txtBitrate", QAccessible::EditableText, "Bitrate (kb/s)"},
        {"txtOptLossy", QAccessible::EditableText, "Extra options"},
        {"Command2", QAccessible::Button, "Browse for an output directory"},
        {"chkDel", QAccessible::CheckBox, "Delete source file(s)"},
        {"optVeryFast", QAccessible::RadioButton, "Very fast"},
        {"SSTab1", QAccessible::Pane, "Job"},
    };
    for (const auto& expected : roles) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(find(expected.name));
        EXPECT_EQ(read->role(), expected.role) << expected.name;
        EXPECT_EQ(read->text(QAccessible::Name), expected.spoken) << expected.name;
    }
    // The window itself reads as a window called Quendral.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Quendral");
    // Each page reads as a pane named after its tab, without the & marker.
    for (int page = 0; page < 3; ++page) {
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(tabs()->page(page));
        EXPECT_EQ(pane->role(), QAccessible::Pane) << page;
        EXPECT_EQ(pane->text(QAccessible::Name), kPages[page]);
    }
}

// Alt and a caption's letter, Enter on a button and Ctrl+Tab work from the keys alone, as real key
// presses to the active window.
TEST_F(MainWindowTest, TheKeysReachEveryControlAndPage) {
    // Collects messages, so pressing Go shows no real box.
    std::vector<QString> messages;
    MessageBox::setShower([&messages](QWidget*, const QString& text) { messages.push_back(text); });
    show();
    window.activateWindow();
    // Key clicks go to the focus widget, so the window must be active for the keys to arrive as
    // from a user.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(find("lvMp3")->hasFocus()) << "the list has the focus at start";
    // Each press goes to whichever widget has the focus now, as a real key would.
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QTest::qWait(150); // a mnemonic clicks its button animated
    };

    // Only the Lossless page is shown, so Alt+D reaches chkDel and not the other pages' delete
    // boxes.
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(window.controller().values().checkValue("chkDel"), 1) << "Alt+D ticks the box";
    // Alt+P is the letter of Frame6's caption, the shown page's output frame; its box takes the
    // focus.
    press(Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(find("txtPath")->hasFocus()) << "the frame's letter gives its box the focus";
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(window.controller().values().checkValue("chkDel"), 0) << "also from inside a box";
    EXPECT_EQ(find<QLineEdit>("txtPath")->text(), "") << "the letter is not typed";

    // Alt+H selects the Hybrid tab by its marked letter.
    press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(window.Tab(), 1);
    press(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(find("txtBitrate")->hasFocus()) << "the label's letter gives its box the focus";
    // Ctrl+Tab, Ctrl+PageDown, Ctrl+PageUp and Ctrl+Shift+Backtab step through the pages, going
    // round at both ends: 1, 2, 0, 2, 1.
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.Tab(), 2);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.Tab(), 0) << "round to the first";
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window.Tab(), 2);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.Tab(), 1);

    // Back to Lossless to walk the Tab stops of its mode buttons.
    tabs()->setTab(0);
    find("chkRaw")->setFocus();
    // From chkRaw, key order 12, Tab reaches the mode buttons (14 to 17) on the selected one.
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(find("optNormal")->hasFocus())
        << "Tab lands on the selected mode, not on "
        << QApplication::focusWidget()->objectName().toStdString();
    // Stops 18 to 33 are on hidden pages, so the next stop after the modes is cmdGo at 34.
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(find("cmdGo")->hasFocus()) << "the four modes are one stop";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(find("optNormal")->hasFocus());
    // Down from optNormal moves to optHigh, the button below it, and selects it.
    press(Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(window.controller().values().optionValue("optHigh")) << "the arrows go round them";

    find("cmdGo")->setFocus();
    // With nothing in the list, Enter on the focused Go gives the one message.
    press(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(messages, std::vector<QString>{"Nothing to do!"}) << "Enter presses the focused Go";
    // Alt+G presses Go as well, so a second message is added.
    press(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(messages.size(), 2u) << "and so does Alt+G";
    // Empty function, as messages goes out of scope at the end of the test.
    MessageBox::setShower({});
}
