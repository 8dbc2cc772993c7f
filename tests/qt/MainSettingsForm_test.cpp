// Tests of the form through which the settings store walks the main window, with the Qt widgets.
#include "MainSettingsForm.h"
#include "ScratchFolder.h"
#include "WindowDescription.h"
#include "WindowTesting.h"
#include "frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <map>

using FormModel::Bound;
using FormModel::PropertyValue;
using FormModel::WindowState;

namespace {

// The real main window is built with settings read from a scratch folder. configHome is declared
// before window so the window loads from that folder, and form wraps the controller's settings
// form.
struct MainSettingsFormTest : ::testing::Test {
    ScratchFolder settingsFolder;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", settingsFolder.path()};
    frmMain window;
    MainSettingsForm form{window.controller().settingsForm()};

    // A linear search by name. An unknown name throws std::out_of_range, which the test reports as
    // a failure.
    FormModel::Control& control(const std::string& name) {
        for (int position = 0; position < form.controlCount(); ++position)
            if (form.control(position).name() == name)
                return form.control(position);
        throw std::out_of_range(name);
    }
    // Looks the widget up by object name among the window's children. Left without a type, it
    // gives a plain QWidget.
    template <class Widget = QWidget> Widget* widget(const char* name) {
        return child<Widget>(window, name);
    }
    // A failed read is recorded as a test failure, and a default PropertyValue is returned so the
    // comparison that follows still runs.
    PropertyValue read(const std::string& name, const char* property) {
        const auto value = control(name).property(property);
        EXPECT_TRUE(value.ok()) << name << "." << property;
        return value ? value.value() : PropertyValue();
    }
};

// This maps 54 names to their type names: 19 check boxes, 4 option buttons, 7 text boxes, 8
// command buttons, 11 frames, 2 labels, and one each of combo box, list view and tab. The map is
// sorted by name, so the order of the controls comes from WindowDescription instead.
std::map<std::string, std::string> expectedTypeNames() {
    std::map<std::string, std::string> types;
    for (const char* name :
         {"chkOptUnpack", "chkOpt", "chkOptLossy", "chkYesUnpack", "chkTimeUnpack", "chkDelUnpack",
          "chkVerify", "chkYesLossy", "chkTimeLossy", "chkDelLossy", "chkSelfLossy",
          "chkCorrection", "chkHigh", "chkRaw", "chkYes", "chkTime", "chkSelf", "chkDel",
          "chkOntop"})
        types[name] = "CheckBox";
    for (const char* name : {"optHigh", "optNormal", "optFast", "optVeryFast"})
        types[name] = "OptionButton";
    for (const char* name : {"txtOptUnpack", "txtOpt", "txtOptLossy", "txtPathUnpack",
                             "txtPathLossy", "txtPath", "txtBitrate"})
        types[name] = "TextBox";
    for (const char* name :
         {"cmdGo", "Command1", "Command2", "Command3", "cmdAbout", "cmdAdd", "cmdClear", "cmdRmv"})
        types[name] = "CommandButton";
    for (int frame = 1; frame <= 11; ++frame)
        types["Frame" + std::to_string(frame)] = "Frame";
    types["Label1"] = types["Label2"] = "Label";
    types["cmbRaw"] = "ComboBox";
    types["lvMp3"] = "ListView";
    types["SSTab1"] = "SSTab";
    return types;
}

} // namespace

TEST_F(MainSettingsFormTest, WalksTheWindowsControlsInOrderWithTheirTypeNames) {
    EXPECT_EQ(form.name(), "frmMain");
    const auto types = expectedTypeNames();
    const auto described = WindowDescription::mainWindowControls();
    // Both counts are asserted first, so that indexing described and looking names up in types by
    // position cannot run past the end.
    ASSERT_EQ(form.controlCount(), static_cast<int>(described.size()));
    ASSERT_EQ(form.controlCount(), static_cast<int>(types.size()));
    for (int position = 0; position < form.controlCount(); ++position) {
        const FormModel::Control& adapted = form.control(position);
        const std::string name = described[static_cast<std::size_t>(position)].name;
        SCOPED_TRACE(name);
        EXPECT_EQ(adapted.name(), name);
        EXPECT_EQ(adapted.typeName(), types.at(name));
        EXPECT_FALSE(adapted.index().ok()) << "the window has no control arrays";
    }
}

// Only lvMp3 exposes column headers, no control has bands, and asking any control for
// defaultMember(1) fails.
TEST_F(MainSettingsFormTest, OnlyTheListViewHasColumnsAndNoControlHasBandsOrADefaultMember) {
    for (int position = 0; position < form.controlCount(); ++position) {
        FormModel::Control& adapted = form.control(position);
        SCOPED_TRACE(adapted.name());
        EXPECT_EQ(adapted.columnHeaders() != nullptr, adapted.name() == "lvMp3");
        EXPECT_EQ(adapted.bands(), nullptr);
        EXPECT_FALSE(adapted.defaultMember(1).ok());
    }
}

// Buttons, frames, labels, the tab and the list are passed over: for them, reading or setting
// Value or Text fails either way.
TEST_F(MainSettingsFormTest, PassedOverControlsHaveNoProperties) {
    for (const char* name : {"cmdGo", "Frame1", "Label1", "SSTab1", "lvMp3"})
        for (const char* property : {"Value", "Text"}) {
            EXPECT_FALSE(control(name).property(property).ok()) << name << "." << property;
            EXPECT_FALSE(control(name).setProperty(property, std::string("1")).ok()) << name;
        }
}

namespace {

struct CheckBoxCase {
    const char* label;
    PropertyValue value;
    bool accepted;
    Qt::CheckState state;
    double readBack;
};

} // namespace

// The box is set to Checked before each case, so a refused value is seen to leave it checked and
// to read back 1. A Boolean true and the text "1" are refused too, since only the numbers 0, 1 and
// 2 are taken. For example, 2.0 becomes PartiallyChecked and reads back as 2.
TEST_F(MainSettingsFormTest, CheckBoxValueIsZeroOneOrTwoAndNothingElse) {
    // Qt numbers its states 0 clear, 1 grayed, 2 checked; the store's Value 0, 1 checked, 2 grayed.
    const CheckBoxCase cases[] = {
        {"checked", 1.0, true, Qt::Checked, 1},
        {"grayed", 2.0, true, Qt::PartiallyChecked, 2},
        {"clear", 0.0, true, Qt::Unchecked, 0},
        {"five", 5.0, false, Qt::Checked, 1},
        {"minus one", -1.0, false, Qt::Checked, 1},
        {"a fraction", 0.5, false, Qt::Checked, 1},
        {"beyond any integer", 1e300, false, Qt::Checked, 1},
        {"a Boolean", true, false, Qt::Checked, 1},
        {"a text", std::string("1"), false, Qt::Checked, 1},
    };
    auto* box = widget<QCheckBox>("chkDel");
    for (const CheckBoxCase& c : cases) {
        SCOPED_TRACE(c.label);
        box->setCheckState(Qt::Checked);
        EXPECT_EQ(control("chkDel").setProperty("Value", c.value).ok(), c.accepted);
        EXPECT_EQ(box->checkState(), c.state);
        EXPECT_EQ(read("chkDel", "Value"), PropertyValue(c.readBack));
    }
    // Property names are matched without regard to letter case.
    EXPECT_TRUE(control("chkDel").setProperty("value", 0.0).ok()) << "names ignore letter case";
    EXPECT_FALSE(control("chkDel").setProperty("Text", std::string("x")).ok());
}

// A value the store sets runs the box's rule as a click would, and the window draws it.
TEST_F(MainSettingsFormTest, SettingACheckBoxRunsTheWindowsHandlersAsAClickWould) {
    for (const char* box : {"chkOpt", "chkRaw", "chkVerify"})
        ASSERT_NE(widget(box), nullptr) << "makes the box's page";
    for (const double value : {1.0, 2.0, 0.0}) {
        SCOPED_TRACE(value);
        for (const char* box : {"chkOpt", "chkRaw", "chkVerify"}) {
            EXPECT_TRUE(control(box).setProperty("Value", value).ok());
            // The controller keeps exactly the number that was set, 2 for grayed included. The
            // next call checks that the widgets show the controller's states.
            EXPECT_EQ(window.controller().values().checkValue(box), value) << box;
        }
        expectDrawsTheControllersStates(window);
    }
}

// chkOntop is a QPushButton, yet it is typed as a check box. A value of 1 checks it and sets the
// stay-on-top flag; 2 is refused and leaves it checked; 0 clears the flag.
TEST_F(MainSettingsFormTest, OnTopIsACheckBoxThatCannotBeGrayed) {
    EXPECT_EQ(read("chkOntop", "Value"), PropertyValue(0.0));
    EXPECT_TRUE(control("chkOntop").setProperty("Value", 1.0).ok());
    EXPECT_TRUE(widget<QPushButton>("chkOntop")->isChecked());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(read("chkOntop", "Value"), PropertyValue(1.0));

    EXPECT_FALSE(control("chkOntop").setProperty("Value", 2.0).ok());
    EXPECT_TRUE(widget<QPushButton>("chkOntop")->isChecked());
    EXPECT_TRUE(control("chkOntop").setProperty("Value", 0.0).ok());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// optNormal starts out selected. Selecting optFast deselects it, and setting optFast false leaves
// no button in the group selected. The value 1.0 is refused because Value must be a Boolean.
TEST_F(MainSettingsFormTest, OptionButtonsSelectOneOrLeaveTheGroupWithNone) {
    EXPECT_EQ(read("optNormal", "Value"), PropertyValue(true));
    EXPECT_TRUE(control("optFast").setProperty("Value", true).ok());
    EXPECT_EQ(read("optFast", "Value"), PropertyValue(true));
    EXPECT_EQ(read("optNormal", "Value"), PropertyValue(false));

    EXPECT_TRUE(control("optFast").setProperty("Value", false).ok());
    for (const char* name : {"optHigh", "optNormal", "optFast", "optVeryFast"})
        EXPECT_FALSE(widget<QRadioButton>(name)->isChecked()) << name;

    EXPECT_FALSE(control("optHigh").setProperty("Value", 1.0).ok()) << "Value is a Boolean";
    EXPECT_FALSE(widget<QRadioButton>("optHigh")->isChecked());
}

// Property names ignore case ("TEXT"). The bytes set here match the widget's text under UTF-8 and
// read back unchanged. A number is refused as Text, and a text box has no Value property.
TEST_F(MainSettingsFormTest, TextBoxesKeepTheirTextInTheLocalesEncoding) {
    const std::string path = "/home/j\xC3\xB6rg/Musik";
    EXPECT_TRUE(control("txtPath").setProperty("TEXT", path).ok());
    EXPECT_EQ(widget<QLineEdit>("txtPath")->text(), QString::fromUtf8("/home/jörg/Musik"));
    EXPECT_EQ(read("txtPath", "Text"), PropertyValue(path));
    EXPECT_EQ(read("txtBitrate", "Text"), PropertyValue(std::string("320")));
    EXPECT_FALSE(control("txtPath").setProperty("Text", 5.0).ok());
    EXPECT_FALSE(control("txtPath").property("Value").ok());
}

// Without masking, PasswordChar reads as an empty string. Under Password echo it is some non-empty
// text, and which character it is goes unchecked.
TEST_F(MainSettingsFormTest, ATextBoxHasAPasswordCharOnlyWhenItMasksItsText) {
    EXPECT_EQ(read("txtOpt", "PasswordChar"), PropertyValue(std::string()));
    widget<QLineEdit>("txtOpt")->setEchoMode(QLineEdit::Password);
    const auto mask = read("txtOpt", "PasswordChar");
    ASSERT_TRUE(std::holds_alternative<std::string>(mask));
    EXPECT_FALSE(std::get<std::string>(mask).empty());
}

// Only an exact entry is taken. A different case, trailing space, empty text or unknown word is
// refused and leaves "mono". With no current item, Text reads as empty.
TEST_F(MainSettingsFormTest, TheRawModeListTakesOnlyOneOfItsEntries) {
    auto* list = widget<QComboBox>("cmbRaw");
    EXPECT_EQ(read("cmbRaw", "Text"), PropertyValue(std::string("stereo")));
    EXPECT_TRUE(control("cmbRaw").setProperty("Text", std::string("mono")).ok());
    EXPECT_EQ(list->currentText(), "mono");
    for (const char* refusedText : {"Mono", "surround", "", "mono "}) {
        EXPECT_FALSE(control("cmbRaw").setProperty("Text", std::string(refusedText)).ok())
            << refusedText;
        EXPECT_EQ(list->currentText(), "mono") << refusedText;
    }
    list->setCurrentIndex(-1);
    EXPECT_EQ(read("cmbRaw", "Text"), PropertyValue(std::string()));
}

// This setup uses 15 twips per pixel: 321 pixels reads as 4815 twips, and 3000 twips sets 200
// pixels. Items are numbered from 1, so item 0 and item 2 of the single column are refused, as are
// a negative width, a text value and any property other than Width.
TEST_F(MainSettingsFormTest, TheFileListsColumnWidthIsInTwips) {
    auto* list = widget<QTreeView>("lvMp3");
    FormModel::Collection* columns = control("lvMp3").columnHeaders();
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->count(), 1);
    list->setColumnWidth(0, 321);
    EXPECT_EQ(columns->itemProperty(1, "Width").value(), PropertyValue(4815.0));
    EXPECT_TRUE(columns->setItemProperty(1, "width", 3000.0).ok());
    EXPECT_EQ(list->columnWidth(0), 200);

    EXPECT_FALSE(columns->setItemProperty(1, "Width", -15.0).ok());
    EXPECT_FALSE(columns->setItemProperty(1, "Width", std::string("3000")).ok());
    EXPECT_FALSE(columns->setItemProperty(2, "Width", 3000.0).ok());
    EXPECT_FALSE(columns->setItemProperty(0, "Width", 3000.0).ok());
    EXPECT_FALSE(columns->itemProperty(2, "Width").ok());
    EXPECT_FALSE(columns->itemProperty(1, "Text").ok());
    EXPECT_EQ(list->columnWidth(0), 200);
}

// The bounds are only taken when geometryLoaded is called. At 15 twips per pixel, Left 1200 and
// Top 900 give 80 and 60, while Width 9000 and Height 7500 are 600 by 500 pixels of outer size.
// QWidget::size excludes the frame, so it reads less, at 592 by 473.
TEST_F(MainSettingsFormTest, TheFormsBoundsAreItsPlaceAndOuterSizeInTwips) {
    window.show();
    QApplication::processEvents();
    const struct {
        Bound bound;
        std::int16_t twips;
    } steps[] = {
        {Bound::Left, 1200}, {Bound::Top, 900}, {Bound::Height, 7500}, {Bound::Width, 9000}};
    const QRect before = window.geometry();
    for (const auto& step : steps)
        EXPECT_TRUE(form.setBound(step.bound, step.twips).ok());
    QApplication::processEvents();
    EXPECT_EQ(window.geometry(), before) << "the bounds are taken in one step, once all are set";
    form.geometryLoaded();
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(80, 60));
    EXPECT_EQ(window.size(), QSize(592, 473));
    for (const auto& step : steps)
        EXPECT_EQ(form.bound(step.bound), step.twips);
    EXPECT_EQ(widget("lvMp3")->size(), QSize(519, 226)) << "the resize handling ran";

    EXPECT_TRUE(form.setBound(Bound::Height, 3000).ok());
    form.geometryLoaded();
    // A height of 3000 twips is below the window's minimum, so it becomes 6375 (425 pixels) and
    // reads back at once. The width is left untouched.
    EXPECT_EQ(form.bound(Bound::Height), 6375) << "snapped to the minimum";
    EXPECT_EQ(form.bound(Bound::Width), 9000);
}

// Like the bounds, setWindowState waits for geometryLoaded before the window changes.
TEST_F(MainSettingsFormTest, TheWindowStateIsNormalMinimizedOrMaximized) {
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowState(), WindowState::Normal);
    window.showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(form.windowState(), WindowState::Minimized);
    window.showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(form.setWindowState(WindowState::Maximized).ok());
    EXPECT_FALSE(window.isMaximized()) << "taken with the place and size";
    form.geometryLoaded();
    QApplication::processEvents();
    EXPECT_EQ(form.windowState(), WindowState::Maximized);
    EXPECT_TRUE(window.isMaximized());
}

TEST_F(MainSettingsFormTest, TheTagIsTheWindowsFreeTextEmptyAtFirst) {
    EXPECT_EQ(form.tag(), "");
    EXPECT_TRUE(form.setTag("kept \xC3\xA4").ok());
    // The tag is read back through a fresh settingsForm() call, which shows the window keeps the
    // value and not just this wrapper.
    EXPECT_EQ(window.controller().settingsForm().tag(), "kept \xC3\xA4") << "the window keeps it";
}
