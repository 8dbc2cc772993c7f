// Tests of the settings store: conversions, control values, layouts, form geometry and the file.
#include "f_INI.h"

#include "FakeControls.h"
#include "FakeMainWindow.h"
#include "Golden.h"
#include "ScopedSettingsFolder.h"
#include "ScratchFolder.h"
#include "WineDifferences.h"
#include "platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

using namespace fakes;
using FormModel::Bound;
using FormModel::WindowState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// ---- Conversions -------------------------------------------------------------------------------

struct Int16Case {
    const char* text;
    char separator;
    std::optional<int> expected;
};

TEST(Int16Conversion, RoundsHalvesToEvenAndRejectsWhatDoesNotFit) {
    const Int16Case cases[] = {
        {"1234", '.', 1234},
        {"-5", '.', -5},
        {"+7", '.', 7},
        {"007", '.', 7},
        {" 12 ", '.', 12},
        {"1234.5", '.', 1234},
        {"1235.5", '.', 1236},
        {"0.5", '.', 0},
        {"1.5", '.', 2},
        {"-2.5", '.', -2},
        {"-3.5", '.', -4},
        {"2.51", '.', 3},
        {"2.4999", '.', 2},
        {"2.500", '.', 2},
        {".5", '.', 0},
        {"5.", '.', 5},
        {"-0", '.', 0},
        {"32767", '.', 32767},
        {"-32768", '.', -32768},
        {"-32768.5", '.', -32768},
        {"32767.4", '.', 32767},
        {"1234,5", ',', 1234},
        {"1235,5", ',', 1236},
        {"32767.5", '.', std::nullopt},
        {"32768", '.', std::nullopt},
        {"-32769", '.', std::nullopt},
        {"99999999999999999999999", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"  ", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"12a", '.', std::nullopt},
        {"1e3", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"1.2.3", '.', std::nullopt},
        {"1,5", '.', std::nullopt},
        {"1234.5", ',', std::nullopt},
        {"1 2", '.', std::nullopt},
        {"--1", '.', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" with separator " + c.separator);
        const auto result = f_INI::toInt16(c.text, c.separator);
        ASSERT_EQ(result.ok(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(result.value(), *c.expected);
        }
    }
}

TEST(BooleanConversion, AcceptsWordsInAnyCaseAndNumbers) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true},          {"TRUE", true},      {"true", true},     {"False", false},
        {"false", false},        {"1", true},         {"-1", true},       {"0", false},
        {"0.0", false},          {"0.5", true},       {"", std::nullopt}, {"yes", std::nullopt},
        {"Truex", std::nullopt}, {"T", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto result = f_INI::toBoolean(text, '.');
        ASSERT_EQ(result.ok(), expected.has_value());
        if (expected) {
            EXPECT_EQ(result.value(), *expected);
        }
    }
}

TEST(NumberText, WritesAsThePlatformDoes) {
    EXPECT_EQ(f_INI::numberText(1234, '.'), "1234");
    EXPECT_EQ(f_INI::numberText(-5, '.'), "-5");
    EXPECT_EQ(f_INI::numberText(0, '.'), "0");
    EXPECT_EQ(f_INI::numberText(-0.0, '.'), "0");
    EXPECT_EQ(f_INI::numberText(1234.5, '.'), "1234.5");
    EXPECT_EQ(f_INI::numberText(1234.5, ','), "1234,5");
    EXPECT_EQ(f_INI::numberText(59.5, '.'), "59.5");
    EXPECT_EQ(f_INI::numberText(-0.25, '.'), "-0.25");
    EXPECT_EQ(f_INI::numberText(123456789, '.'), "123456789");
}

TEST(NumberText, RoundTripsThroughTheConversionWithTheLocalesSeparator) {
    const char separator = f_INI::localeDecimalSeparator();
    EXPECT_EQ(f_INI::toInt16(f_INI::numberText(1234.5)).value(), 1234);
    EXPECT_EQ(f_INI::numberText(0.5), std::string("0") + separator + "5");
}

TEST(ValueText, NumbersBooleansAndTexts) {
    EXPECT_EQ(f_INI::valueText(2.0), "2");
    EXPECT_EQ(f_INI::valueText(true), "True");
    EXPECT_EQ(f_INI::valueText(false), "False");
    EXPECT_EQ(f_INI::valueText(std::string("stereo")), "stereo");
}

// ---- Shared fixture ----------------------------------------------------------------------------

class SettingsStore : public ::testing::Test {
public:
    ScratchFolder folder;
    std::string file = folder / "Quendral.ini";
    FakeForm form{"frmMain"};

    std::string stored(const std::string& key, const char* section = f_INI::kControlSection) {
        return platform::readProfileString(section, key, file, 4096);
    }
    void store(const std::string& key, const std::string& value,
               const char* section = f_INI::kControlSection) {
        ASSERT_TRUE(platform::writeProfileString(section, key, value, file));
    }
    std::string contents() const { return readFile(file); }
    bool hasKey(const std::string& key) const {
        const std::string text = contents();
        return text.rfind(key + "=", 0) == 0 || text.find("\n" + key + "=") != std::string::npos;
    }
};

// ---- Control values ----------------------------------------------------------------------------

struct ValueCase {
    const char* label;
    std::function<ControlPtr()> make;
    const char* property;
    // What the save writes under "frmMain.<name>.Value"; nothing when no key is written.
    std::optional<std::string> saved;
    // What the file holds before the restore; nothing for a missing key.
    std::optional<std::string> stored;
    PropertyValue restored;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.label;
}

class ControlValue : public SettingsStore, public ::testing::WithParamInterface<ValueCase> {
protected:
    std::string valueKey() { return "frmMain." + form.control(0).name() + ".Value"; }
};

TEST_P(ControlValue, IsSavedUnderItsValueKey) {
    const ValueCase& c = GetParam();
    form.add(c.make());
    f_INI::SaveControlValues(form, file, true);
    if (c.saved) {
        EXPECT_TRUE(hasKey(valueKey()));
        EXPECT_EQ(stored(valueKey()), *c.saved);
    } else {
        EXPECT_FALSE(hasKey(valueKey()));
    }
}

TEST_P(ControlValue, IsRestoredFromItsValueKey) {
    const ValueCase& c = GetParam();
    FakeControl& control = form.add(c.make());
    store("unrelated", "x");
    if (c.stored)
        store(valueKey(), *c.stored);
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(control.get(c.property), c.restored);
}

ControlPtr otherKind() {
    return makeOther("CommandButton", "cmdGo");
}

// "optHigh", selected, alone in its group.
ControlPtr selectedOptionButton() {
    return makeOptionButton("optHigh", std::make_shared<OptionGroup>(), true);
}

INSTANTIATE_TEST_SUITE_P(
    ByType, ControlValue,
    ::
        testing::
            Values(
                ValueCase{"CheckBoxGrayed", [] { return makeCheckBox("chkDel", 2); }, "Value", "2",
                          "2", 2.0},
                ValueCase{"CheckBoxCheckedThenCleared", [] { return makeCheckBox("chkDel", 1); },
                          "Value", "1", "0", 0.0},
                ValueCase{"CheckBoxNotANumber", [] { return makeCheckBox("chkDel", 1); }, "Value",
                          "1", "abc", 1.0},
                ValueCase{"CheckBoxEmpty", [] { return makeCheckBox("chkDel", 1); }, "Value", "1",
                          "", 1.0},
                ValueCase{"CheckBoxMissing", [] { return makeCheckBox("chkDel", 1); }, "Value", "1",
                          std::nullopt, 1.0},
                ValueCase{"CheckBoxRefusesFive", [] { return makeCheckBox("chkDel", 0); }, "Value",
                          "0", "5", 0.0},
                ValueCase{"CheckBoxRoundsFraction", [] { return makeCheckBox("chkDel", 0); },
                          "Value", "0", "0.6", 1.0},
                ValueCase{"OptionTrue", selectedOptionButton, "Value", "True", "True", true},
                ValueCase{"OptionLowerCaseTrueIsFalse", selectedOptionButton, "Value", "True",
                          "true", false},
                ValueCase{"OptionMissingIsFalse", selectedOptionButton, "Value", "True",
                          std::nullopt, false},
                ValueCase{
                    "OptionFalse",
                    [] { return makeOptionButton("optHigh", std::make_shared<OptionGroup>()); },
                    "Value", "False", "True", true},
                ValueCase{"Slider", [] { return makeRangeControl("Slider", "sld", 37, 0, 100); },
                          "Value", "37", "40", 40.0},
                ValueCase{"SliderRefusesOutOfRange",
                          [] { return makeRangeControl("Slider", "sld", 37, 0, 100); }, "Value",
                          "37", "400", 37.0},
                ValueCase{"HScrollBar",
                          [] { return makeRangeControl("HScrollBar", "hsb", -3, -10, 10); },
                          "Value", "-3", "-7", -7.0},
                ValueCase{"HScrollBarOverflow",
                          [] { return makeRangeControl("HScrollBar", "hsb", -3, -10, 10); },
                          "Value", "-3", "-70000", -3.0},
                ValueCase{"VScrollBar",
                          [] { return makeRangeControl("VScrollBar", "vsb", 12, 0, 20); }, "Value",
                          "12", "8", 8.0},
                ValueCase{"FolderTreeview",
                          [] { return makeFolderControl("FolderTreeview", "ftv", "/music"); },
                          "SelectedFolder", "/music", "/films", std::string("/films")},
                ValueCase{"FolderTreeviewEmpty",
                          [] { return makeFolderControl("FolderTreeview", "ftv", ""); },
                          "SelectedFolder", std::nullopt, "", std::string("")},
                ValueCase{
                    "FolderTreeviewRefuses",
                    [] { return makeFolderControl("FolderTreeview", "ftv", "/a", {"/gone"}); },
                    "SelectedFolder", "/a", "/gone", std::string("/a")},
                ValueCase{"DriveListBox",
                          [] { return makeFolderControl("DriveListBox", "drv", "c:"); }, "Drive",
                          "c:", "d:", std::string("d:")},
                ValueCase{"DirListBox",
                          [] { return makeFolderControl("DirListBox", "dir", "/srv"); }, "Path",
                          "/srv", "/opt", std::string("/opt")},
                ValueCase{"DirListBoxEmptyKeepsPath",
                          [] { return makeFolderControl("DirListBox", "dir", "/srv"); }, "Path",
                          "/srv", "", std::string("/srv")},
                ValueCase{"FileListBox",
                          [] { return makeFolderControl("FileListBox", "fil", "/tmp"); }, "Path",
                          "/tmp", "/var", std::string("/var")},
                ValueCase{"TextBox", [] { return makeTextBox("txtPath", "/out"); }, "Text", "/out",
                          "/in", std::string("/in")},
                ValueCase{"TextBoxEmptyIsWrittenAndIgnored",
                          [] { return makeTextBox("txtBitrate", "320"); }, "Text", "320", "",
                          std::string("320")},
                ValueCase{"TextBoxWithEmptyText", [] { return makeTextBox("txtOpt", ""); }, "Text",
                          "", std::nullopt, std::string("")},
                ValueCase{
                    "TextBoxWithPasswordChar",
                    [] { return makeTextBox("txtSecret", "hunter2", "*"); }, "Text", "", "x",
                    std::string("x")},
                ValueCase{
                    "TextBoxLongTextIsCut",
                    [] { return makeTextBox("txtOpt", ""); }, "Text", "", std::string(300, 'o'),
                    std::string(254, 'o')},
                ValueCase{
                    "ComboBox",
                    [] {
                        return makeComboBox("cmbRaw", {"stereo", "mono"}, "mono");
                    },
                    "Text", "mono", "stereo", std::string("stereo")},
                ValueCase{"ComboBoxEmptyWritesNothing",
                          [] { return makeComboBox("cmbRaw", {"stereo", "mono"}); }, "Text",
                          std::nullopt, "mono", std::string("mono")},
                ValueCase{"ComboBoxRefusesOtherEntries",
                          [] { return makeComboBox("cmbRaw", {"stereo", "mono"}, "mono"); }, "Text",
                          "mono", "quad", std::string("mono")},
                ValueCase{"OtherKindIsLeftAlone", otherKind, "Value", std::nullopt, "5", 1.0}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(SettingsStore, CheckBoxRestoreRaisesClickOnlyWhenTheValueChanges) {
    FakeControl& changed = form.add(makeCheckBox("chkOpt", 0));
    FakeControl& same = form.add(makeCheckBox("chkVerify", 0));
    store("frmMain.chkOpt.Value", "1");
    store("frmMain.chkVerify.Value", "0");
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(changed.clicks(), 1);
    EXPECT_EQ(same.clicks(), 0);
}

TEST_F(SettingsStore, OptionGroupWithAllKeysMissingEndsWithNoneSelected) {
    const auto group = std::make_shared<OptionGroup>();
    form.add(makeOptionButton("optHigh", group));
    form.add(makeOptionButton("optNormal", group, true));
    form.add(makeOptionButton("optFast", group));
    f_INI::LoadControlValues(form, file);
    for (const char* name : {"optHigh", "optNormal", "optFast"})
        EXPECT_FALSE(form.find(name).flag("Value")) << name;
}

TEST_F(SettingsStore, OptionGroupRestoresTheOneStoredTrue) {
    const auto group = std::make_shared<OptionGroup>();
    form.add(makeOptionButton("optHigh", group, true));
    form.add(makeOptionButton("optNormal", group));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(stored("frmMain.optHigh.Value"), "True");
    EXPECT_EQ(stored("frmMain.optNormal.Value"), "False");

    store("frmMain.optHigh.Value", "False");
    store("frmMain.optNormal.Value", "True");
    f_INI::LoadControlValues(form, file);
    EXPECT_FALSE(form.find("optHigh").flag("Value"));
    EXPECT_TRUE(form.find("optNormal").flag("Value"));
    EXPECT_EQ(form.find("optNormal").clicks(), 1);
}

TEST_F(SettingsStore, TextsAreNotKeptWhenSaveTextsIsOffAndOlderTextsAreOverwritten) {
    form.add(makeTextBox("txtPath", "/private/folder"));
    form.add(makeTextBox("txtSecret", "hunter2", "*"));
    store("frmMain.txtPath.Value", "older");
    store("frmMain.txtSecret.Value", "older secret");
    f_INI::SaveControlValues(form, file, false);
    EXPECT_EQ(stored("frmMain.txtPath.Value"), "");
    EXPECT_EQ(stored("frmMain.txtSecret.Value"), "");
    EXPECT_TRUE(hasKey("frmMain.txtPath.Value"));
    EXPECT_THAT(contents(), Not(HasSubstr("older")));
}

TEST_F(SettingsStore, EmptyComboBoxKeepsTheTextStoredBefore) {
    store("frmMain.cmbRaw.Value", "mono");
    form.add(makeComboBox("cmbRaw", {"stereo", "mono"}));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(stored("frmMain.cmbRaw.Value"), "mono");
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(form.find("cmbRaw").text("Text"), "mono");
}

TEST_F(SettingsStore, ArrayElementsHaveTheirIndexInTheKey) {
    form.add(makeCheckBox("chkDel", 1, 3));
    form.add(makeCheckBox("chkDel", 2, 4));
    form.add(makeTextBox("txtOpt", "zero", "", 0));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(stored("frmMain.chkDel(3).Value"), "1");
    EXPECT_EQ(stored("frmMain.chkDel(4).Value"), "2");
    EXPECT_EQ(stored("frmMain.txtOpt(0).Value"), "zero");
    EXPECT_FALSE(hasKey("frmMain.chkDel.Value"));

    store("frmMain.chkDel(3).Value", "0");
    store("frmMain.chkDel(4).Value", "1");
    store("frmMain.txtOpt(0).Value", "nought");
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(form.find("chkDel", 3).number("Value"), 0);
    EXPECT_EQ(form.find("chkDel", 4).number("Value"), 1);
    EXPECT_EQ(form.find("txtOpt", 0).text("Text"), "nought");
}

TEST_F(SettingsStore, UnreadablePropertiesAreSkippedOnSave) {
    form.add(makeTextBox("txtPath", "/out")).properties().breakReading("Text");
    form.add(makeCheckBox("chkDel", 1)).properties().breakReading("Value");
    form.add(makeTextBox("txtPass", "secret", "*")).properties().breakReading("PasswordChar");
    f_INI::SaveControlValues(form, file, true);
    EXPECT_TRUE(hasKey("frmMain.txtPath.Value"));
    EXPECT_EQ(stored("frmMain.txtPath.Value"), "");
    EXPECT_FALSE(hasKey("frmMain.chkDel.Value"));
    EXPECT_EQ(stored("frmMain.txtPass.Value"), "");
}

TEST_F(SettingsStore, ControlsWithoutARuleCostNothingOnSaveAndAreNotTouchedOnLoad) {
    FakeControl& frame = form.add(makeOther("Frame", "Frame1"));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_FALSE(std::filesystem::exists(file));
    store("frmMain.Frame1.Value", "0");
    f_INI::LoadControlValues(form, file);
    EXPECT_THAT(frame.setLog(), IsEmpty());
}

// ---- Explorer-style controls -------------------------------------------------------------------

TEST_F(SettingsStore, ExplorerListKeepsFolderAndPatternUnderKeysOfItsOwn) {
    FakeControl& list = form.add(makeExplorerList("xlv", "/music", ""));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(stored("frmMain.xlv.CurrentFolder"), "/music");
    EXPECT_EQ(stored("frmMain.xlv.Pattern"), "*.*");
    EXPECT_EQ(list.text("Pattern"), "*.*");
    EXPECT_FALSE(hasKey("frmMain.xlv.Value"));
    EXPECT_EQ(contents(), "[Control Data]\r\nfrmMain.xlv.CurrentFolder=/music\r\n"
                          "frmMain.xlv.Pattern=*.*\r\n");
}

TEST_F(SettingsStore, ExplorerListWithAPatternLeavesThePatternKeyAlone) {
    store("frmMain.xlv.Pattern", "*.wv");
    form.add(makeExplorerList("xlv", "/music", "*.wav"));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(stored("frmMain.xlv.Pattern"), "*.wv");
}

TEST_F(SettingsStore, ExplorerListRestoresFolderAndPatternAlsoWhenEmpty) {
    FakeControl& list = form.add(makeExplorerList("xlv", "/before", "*.wav"));
    store("frmMain.xlv.CurrentFolder", "");
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(list.text("CurrentFolder"), "");
    EXPECT_EQ(list.text("Pattern"), "*.*");

    store("frmMain.xlv.CurrentFolder", "/after");
    store("frmMain.xlv.Pattern", "*.wv");
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(list.text("CurrentFolder"), "/after");
    EXPECT_EQ(list.text("Pattern"), "*.wv");
}

TEST_F(SettingsStore, ExplorerTreeKeepsFolderAndRootButRestoresOnlyTheFolder) {
    FakeControl& tree = form.add(makeExplorerTree("xtv", "/music/a", "/music"));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(contents(), "[Control Data]\r\nfrmMain.xtv.CurrentFolder=/music/a\r\n"
                          "frmMain.xtv.RootFolder=/music\r\n");
    store("frmMain.xtv.CurrentFolder", "/films");
    store("frmMain.xtv.RootFolder", "/films");
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(tree.text("CurrentFolder"), "/films");
    EXPECT_EQ(tree.text("RootFolder"), "/music");
}

TEST_F(SettingsStore, ExplorerArrayElementsShareOneKeyAndTheLastSavedWins) {
    form.add(makeExplorerList("xlv", "/a", "*.wav", 0));
    form.add(makeExplorerList("xlv", "/b", "*.wav", 1));
    f_INI::SaveControlValues(form, file, true);
    EXPECT_EQ(stored("frmMain.xlv.CurrentFolder"), "/b");
    EXPECT_FALSE(hasKey("frmMain.xlv(0).CurrentFolder"));
    f_INI::LoadControlValues(form, file);
    EXPECT_EQ(form.find("xlv", 0).text("CurrentFolder"), "/b");
    EXPECT_EQ(form.find("xlv", 1).text("CurrentFolder"), "/b");
}

TEST_F(SettingsStore, ExplorerUnreadableFolderSkipsOnlyThatKey) {
    form.add(makeExplorerList("xlv", "/a", "")).properties().breakReading("CurrentFolder");
    f_INI::SaveControlValues(form, file, true);
    EXPECT_FALSE(hasKey("frmMain.xlv.CurrentFolder"));
    EXPECT_EQ(stored("frmMain.xlv.Pattern"), "*.*");
}

// ---- List columns ------------------------------------------------------------------------------

TEST_F(SettingsStore, ListViewColumnsAreSavedAndOnlyStoredOnesRestored) {
    FakeControl& list = form.add(makeListView("lvFiles", {1000, 2000, 3000}));
    f_INI::SaveControlLayout(form, file);
    EXPECT_EQ(contents(), "[Control Data]\r\n"
                          "frmMain.lvFiles.ColumnHeader.Item(1).Width=1000\r\n"
                          "frmMain.lvFiles.ColumnHeader.Item(2).Width=2000\r\n"
                          "frmMain.lvFiles.ColumnHeader.Item(3).Width=3000\r\n");

    writeFile(file, "[Control Data]\r\nfrmMain.lvFiles.ColumnHeader.Item(2).Width=2500\r\n");
    f_INI::LoadControlLayout(form, file);
    EXPECT_EQ(list.columns().item(1).get("Width"), PropertyValue(1000.0));
    EXPECT_EQ(list.columns().item(2).get("Width"), PropertyValue(2500.0));
    EXPECT_EQ(list.columns().item(3).get("Width"), PropertyValue(3000.0));
}

TEST_F(SettingsStore, ListViewWithoutColumnsWritesAndReadsNothing) {
    form.add(makeListView("lvFiles", {}));
    f_INI::SaveControlLayout(form, file);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsStore, ColumnWidthBeyondSixteenBitsIsWrittenButNotRestored) {
    FakeControl& list = form.add(makeListView("lvMp3", {40000}));
    f_INI::SaveControlLayout(form, file);
    EXPECT_EQ(stored("frmMain.lvMp3.ColumnHeader.Item(1).Width"), "40000");
    list.columns().item(1).put("Width", 4815.0);
    f_INI::LoadControlLayout(form, file);
    EXPECT_EQ(list.columns().item(1).get("Width"), PropertyValue(4815.0));
}

TEST_F(SettingsStore, ListViewArrayElementHasItsIndexInTheColumnKey) {
    form.add(makeListView("lv", {700}, 2));
    f_INI::SaveControlLayout(form, file);
    EXPECT_EQ(stored("frmMain.lv(2).ColumnHeader.Item(1).Width"), "700");
}

// ---- Cool bar bands ----------------------------------------------------------------------------

TEST_F(SettingsStore, BandsWriteFourKeysEachInOrder) {
    form.add(makeCoolBar("cbr", {{true, 1, 390, 2000}, {false, 2, 420, 3000}}));
    f_INI::SaveControlLayout(form, file);
    EXPECT_EQ(contents(), "[Control Data]\r\n"
                          "frmMain.cbr.Bands.Item(1).NewRow=True\r\n"
                          "frmMain.cbr.Bands.Item(1).Position=1\r\n"
                          "frmMain.cbr.Bands.Item(1).Height=390\r\n"
                          "frmMain.cbr.Bands.Item(1).Width=2000\r\n"
                          "frmMain.cbr.Bands.Item(2).NewRow=False\r\n"
                          "frmMain.cbr.Bands.Item(2).Position=2\r\n"
                          "frmMain.cbr.Bands.Item(2).Height=420\r\n"
                          "frmMain.cbr.Bands.Item(2).Width=3000\r\n");
}

TEST_F(SettingsStore, BandPositionThatIsNotANumberKeepsOnlyThePosition) {
    FakeControl& bar = form.add(makeCoolBar("cbr", {{false, 1, 390, 2000}}));
    store("frmMain.cbr.Bands.Item(1).Position", "left");
    store("frmMain.cbr.Bands.Item(1).Height", "500");
    store("frmMain.cbr.Bands.Item(1).Width", "2500");
    f_INI::LoadControlLayout(form, file);
    FakeProperties& band = bar.bandItems().item(1);
    EXPECT_EQ(band.get("Position"), PropertyValue(1.0));
    EXPECT_EQ(band.get("Height"), PropertyValue(500.0));
    EXPECT_EQ(band.get("Width"), PropertyValue(2500.0));
}

TEST_F(SettingsStore, BandNewRowAcceptsWordsAndNumbers) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"1", true}, {"", false}, {"maybe", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        FakeForm bars("frmMain");
        FakeControl& bar = bars.add(makeCoolBar("cbr", {{false, 1, 390, 2000}}));
        store("frmMain.cbr.Bands.Item(1).NewRow", text);
        f_INI::LoadControlLayout(bars, file);
        EXPECT_EQ(bar.bandItems().item(1).get("NewRow"), PropertyValue(expected));
    }
    FakeForm bars("frmMain");
    FakeControl& bar = bars.add(makeCoolBar("cbr", {{true, 1, 390, 2000}}));
    store("frmMain.cbr.Bands.Item(1).NewRow", "0");
    f_INI::LoadControlLayout(bars, file);
    EXPECT_EQ(bar.bandItems().item(1).get("NewRow"), PropertyValue(false));
}

// ---- Sliding dividers --------------------------------------------------------------------------

TEST_F(SettingsStore, DividerElementWritesItsIndexThenItsPlace) {
    form.add(makeSlidingDivider("spl", 10, 20, 30, 40, 2));
    f_INI::SaveControlLayout(form, file);
    EXPECT_EQ(contents(), "[Control Data]\r\n"
                          "frmMain.spl(2).Index=2\r\n"
                          "frmMain.spl(2).Left=10\r\n"
                          "frmMain.spl(2).Top=20\r\n"
                          "frmMain.spl(2).Height=30\r\n"
                          "frmMain.spl(2).Width=40\r\n");
}

TEST_F(SettingsStore, DividerAloneWritesOnlyItsPlace) {
    form.add(makeSlidingDivider("spl", 10, 20, 30, 40));
    f_INI::SaveControlLayout(form, file);
    EXPECT_EQ(contents(), "[Control Data]\r\n"
                          "frmMain.spl.Left=10\r\n"
                          "frmMain.spl.Top=20\r\n"
                          "frmMain.spl.Height=30\r\n"
                          "frmMain.spl.Width=40\r\n");
}

TEST_F(SettingsStore, DividerAloneIsRestoredOnItself) {
    FakeControl& divider = form.add(makeSlidingDivider("spl", 0, 0, 0, 0));
    store("frmMain.spl.Left", "11");
    store("frmMain.spl.Top", "bad");
    store("frmMain.spl.Height", "33");
    store("frmMain.spl.Width", "44");
    f_INI::LoadControlLayout(form, file);
    EXPECT_EQ(divider.number("left"), 11);
    EXPECT_EQ(divider.number("top"), 0);
    EXPECT_EQ(divider.number("Height"), 33);
    EXPECT_EQ(divider.number("Width"), 44);
    EXPECT_THAT(divider.setLog(), ElementsAre("left", "Height", "Width"));
}

TEST_F(SettingsStore, DividerElementsAreRestoredOnTheElementTheirIndexKeyNames) {
    form.add(makeSlidingDivider("spl", 0, 0, 0, 0, 1));
    form.add(makeSlidingDivider("spl", 0, 0, 0, 0, 2));
    form.linkDividerArray("spl");
    // Element 2's keys name element 1: a hand-edited file.
    store("frmMain.spl(2).Index", "1");
    store("frmMain.spl(2).Left", "5");
    store("frmMain.spl(2).Width", "6");
    f_INI::LoadControlLayout(form, file);
    EXPECT_EQ(form.find("spl", 1).number("left"), 5);
    EXPECT_EQ(form.find("spl", 1).number("Width"), 6);
    EXPECT_THAT(form.find("spl", 2).setLog(), IsEmpty());
}

TEST_F(SettingsStore, DividerWithoutIndexKeyKeepsTheElementNumberOfThePreviousOne) {
    form.add(makeSlidingDivider("spl", 0, 0, 0, 0, 1));
    form.add(makeSlidingDivider("spl", 0, 0, 0, 0, 2));
    form.linkDividerArray("spl");
    store("frmMain.spl(1).Index", "2");
    store("frmMain.spl(1).Top", "7");
    store("frmMain.spl(2).Top", "8");
    f_INI::LoadControlLayout(form, file);
    // Both elements went to element 2, the second one last.
    EXPECT_EQ(form.find("spl", 2).number("top"), 8);
    EXPECT_THAT(form.find("spl", 2).setLog(), ElementsAre("top", "top"));
    EXPECT_THAT(form.find("spl", 1).setLog(), IsEmpty());
}

TEST_F(SettingsStore, DividerWhoseElementCannotBeReachedIsSkipped) {
    // No index key before the first element: element 0, which does not exist.
    FakeControl& divider = form.add(makeSlidingDivider("spl", 0, 0, 0, 0, 1));
    FakeControl& list = form.add(makeListView("lv", {100}));
    form.linkDividerArray("spl");
    store("frmMain.spl(1).Left", "9");
    store("frmMain.lv.ColumnHeader.Item(1).Width", "200");
    f_INI::LoadControlLayout(form, file);
    EXPECT_THAT(divider.setLog(), IsEmpty());
    EXPECT_EQ(list.columns().item(1).get("Width"), PropertyValue(200.0));
}

TEST_F(SettingsStore, DividerRoundTripsThroughSaveAndLoad) {
    form.add(makeSlidingDivider("spl", 10, 20, 30, 40, 1));
    form.add(makeSlidingDivider("spl", 50, 60, 70, 80, 2));
    form.add(makeSlidingDivider("single", 1, 2, 3, 4));
    form.linkDividerArray("spl");
    f_INI::SaveControlLayout(form, file);

    FakeForm fresh("frmMain");
    fresh.add(makeSlidingDivider("spl", 0, 0, 0, 0, 1));
    fresh.add(makeSlidingDivider("spl", 0, 0, 0, 0, 2));
    fresh.add(makeSlidingDivider("single", 0, 0, 0, 0));
    fresh.linkDividerArray("spl");
    f_INI::LoadControlLayout(fresh, file);
    for (const auto& [name, index, left, width] :
         {std::tuple{"spl", std::optional<int>(1), 10, 40},
          std::tuple{"spl", std::optional<int>(2), 50, 80},
          std::tuple{"single", std::optional<int>(), 1, 4}}) {
        EXPECT_EQ(fresh.find(name, index).number("left"), left) << name;
        EXPECT_EQ(fresh.find(name, index).number("Width"), width) << name;
    }
}

// ---- Form geometry -----------------------------------------------------------------------------

TEST_F(SettingsStore, NormalFormWritesItsBoundsTagAndEmptyState) {
    form.place(1200, 900, 6375, 6135.5);
    f_INI::SaveFormPosition(form, file);
    const char separator = f_INI::localeDecimalSeparator();
    EXPECT_EQ(contents(), std::string("[Form Data]\r\n"
                                      "frmMain.Left=1200\r\n"
                                      "frmMain.Top=900\r\n"
                                      "frmMain.Height=6375\r\n"
                                      "frmMain.Width=6135") +
                              separator +
                              "5\r\n"
                              "frmMain.Tag=\r\n"
                              "frmMain.WindowState=\r\n");
}

TEST_F(SettingsStore, MinimizedSaveWritesNoFormDataButStillTheControlKeys) {
    const std::string before = "[Form Data]\r\nfrmMain.Left=100\r\nfrmMain.Top=200\r\n"
                               "frmMain.Height=6375\r\nfrmMain.Width=6135\r\nfrmMain.Tag=\r\n"
                               "frmMain.WindowState=\r\n";
    writeFile(file, before);
    form.place(-32000, -32000, 400, 2000);
    form.putWindowState(WindowState::Minimized);
    form.add(makeCheckBox("chkDel", 1));
    form.add(makeListView("lvMp3", {4815}));
    f_INI::SaveFormSettings(form, file, true);
    EXPECT_EQ(contents(), asTheProfileWriterLeavesIt(
                              before + "\r\n[Control Data]\r\n"
                                       "frmMain.lvMp3.ColumnHeader.Item(1).Width=4815\r\n"
                                       "frmMain.chkDel.Value=1\r\n"));
}

TEST_F(SettingsStore, MaximizedSaveKeepsTheNormalBoundsAndTheRestoreMaximizesAfterThem) {
    form.place(1200, 900, 6375, 6135);
    f_INI::SaveFormPosition(form, file);
    form.place(-60, -60, 11640, 15480);
    form.putWindowState(WindowState::Maximized);
    f_INI::SaveFormPosition(form, file);
    EXPECT_EQ(stored("frmMain.Left", f_INI::kFormSection), "1200");
    EXPECT_EQ(stored("frmMain.Width", f_INI::kFormSection), "6135");
    EXPECT_EQ(stored("frmMain.WindowState", f_INI::kFormSection), "2");

    FakeForm fresh("frmMain");
    ASSERT_TRUE(f_INI::LoadFormPosition(fresh, file));
    EXPECT_THAT(fresh.log(),
                ElementsAre("Left=1200", "Top=900", "Height=6375", "Width=6135", "WindowState=2"));
}

TEST_F(SettingsStore, AnyStoredWindowStateMaximizesAndOnlyEmptyLeavesItNormal) {
    for (const char* text : {"0", "1", "2", "normal"}) {
        SCOPED_TRACE(text);
        store("frmMain.WindowState", text, f_INI::kFormSection);
        FakeForm fresh("frmMain");
        ASSERT_TRUE(f_INI::LoadFormPosition(fresh, file));
        EXPECT_EQ(fresh.windowState(), WindowState::Maximized);
    }
    store("frmMain.WindowState", "", f_INI::kFormSection);
    FakeForm fresh("frmMain");
    ASSERT_TRUE(f_INI::LoadFormPosition(fresh, file));
    EXPECT_EQ(fresh.windowState(), WindowState::Normal);
    EXPECT_THAT(fresh.log(), IsEmpty());
}

TEST_F(SettingsStore, TagIsRestoredWhenNotEmpty) {
    store("frmMain.Tag", "remembered", f_INI::kFormSection);
    ASSERT_TRUE(f_INI::LoadFormPosition(form, file));
    EXPECT_EQ(form.tag(), "remembered");
}

TEST_F(SettingsStore, HalvesOfTheFormBoundsGoToTheEvenNeighbour) {
    const char separator = f_INI::localeDecimalSeparator();
    store("frmMain.Left", std::string("1234") + separator + "5", f_INI::kFormSection);
    store("frmMain.Top", std::string("1235") + separator + "5", f_INI::kFormSection);
    ASSERT_TRUE(f_INI::LoadFormPosition(form, file));
    EXPECT_EQ(form.bound(Bound::Left), 1234);
    EXPECT_EQ(form.bound(Bound::Top), 1236);
}

struct StopCase {
    const char* label;
    std::function<void(SettingsStore&, FakeForm&)> spoil;
    std::vector<std::string> applied;
};

TEST_F(SettingsStore, AFailingGeometryKeyStopsTheGeometryThere) {
    const StopCase cases[] = {
        {"LeftAbove32767",
         [](SettingsStore& t, FakeForm&) { t.store("frmMain.Left", "40000", f_INI::kFormSection); },
         {}},
        {"HeightNotANumber",
         [](SettingsStore& t, FakeForm&) {
             t.store("frmMain.Height", "tall", f_INI::kFormSection);
         },
         {"Left=100", "Top=200"}},
        {"TopRefusedByTheForm",
         [](SettingsStore&, FakeForm& f) { f.refuseBound(Bound::Top); },
         {"Left=100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(file, "[Form Data]\r\nfrmMain.Left=100\r\nfrmMain.Top=200\r\n"
                        "frmMain.Height=6400\r\nfrmMain.Width=6200\r\n"
                        "frmMain.Tag=t\r\nfrmMain.WindowState=2\r\n");
        FakeForm fresh("frmMain");
        c.spoil(*this, fresh);
        EXPECT_FALSE(f_INI::LoadFormPosition(fresh, file));
        EXPECT_EQ(fresh.log(), c.applied);
        EXPECT_EQ(fresh.tag(), "");
        EXPECT_EQ(fresh.windowState(), WindowState::Normal);
    }
}

TEST_F(SettingsStore, ABadLeftStillLetsTheColumnsAndValuesBeRestored) {
    auto window = makeMainWindow();
    store("frmMain.Left", "40000", f_INI::kFormSection);
    store("frmMain.Top", "300", f_INI::kFormSection);
    store("frmMain.WindowState", "2", f_INI::kFormSection);
    store("frmMain.lvMp3.ColumnHeader.Item(1).Width", "3000");
    store("frmMain.chkTime.Value", "1");
    f_INI::LoadFormSettings(*window, file, false);
    EXPECT_THAT(window->log(), IsEmpty());
    EXPECT_EQ(window->windowState(), WindowState::Normal);
    EXPECT_EQ(window->find("lvMp3").columns().item(1).get("Width"), PropertyValue(3000.0));
    EXPECT_EQ(window->find("chkTime").number("Value"), 1);
}

TEST_F(SettingsStore, DeleteFlagRemovesTheFileAndRestoresNothing) {
    auto window = makeMainWindow();
    store("frmMain.chkTime.Value", "1");
    store("frmMain.Left", "300", f_INI::kFormSection);
    f_INI::LoadFormSettings(*window, file, true);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THAT(window->log(), IsEmpty());
    EXPECT_EQ(window->find("chkTime").number("Value"), 0);

    // Without a file there is nothing to delete and nothing happens.
    f_INI::LoadFormSettings(*window, file, true);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// ---- The settings file -------------------------------------------------------------------------

TEST_F(SettingsStore, NamesInOtherLetterCaseAreFound) {
    writeFile(file, "[control data]\r\nfrmmain.chkdel.value=1\r\n"
                    "[FORM DATA]\r\nFRMMAIN.LEFT=700\r\n");
    EXPECT_EQ(f_INI::ReadIniValue("Control Data", "frmMain.chkDel.Value", file), "1");
    form.add(makeCheckBox("chkDel"));
    f_INI::LoadFormSettings(form, file, false);
    EXPECT_EQ(form.find("chkDel").number("Value"), 1);
    EXPECT_EQ(form.bound(Bound::Left), 700);
}

TEST_F(SettingsStore, LongValuesReadBackAs254Characters) {
    store("frmMain.txtOpt.Value", std::string(300, 'v'));
    EXPECT_EQ(f_INI::ReadIniValue("Control Data", "frmMain.txtOpt.Value", file),
              std::string(254, 'v'));
}

TEST_F(SettingsStore, MissingKeyReadsLikeAnEmptyOne) {
    store("frmMain.txtOpt.Value", "");
    EXPECT_EQ(f_INI::ReadIniValue("Control Data", "frmMain.txtOpt.Value", file), "");
    EXPECT_EQ(f_INI::ReadIniValue("Control Data", "frmMain.txtPath.Value", file), "");
    EXPECT_EQ(f_INI::ReadIniValue("Control Data", "frmMain.txtPath.Value", file + ".none"), "");
}

TEST_F(SettingsStore, UnwritableFileLosesTheSaveQuietly) {
    writeFile(file, "a file, not a folder");
    auto window = makeMainWindow();
    f_INI::SaveFormSettings(*window, file + "/Quendral.ini", true);
    EXPECT_EQ(contents(), "a file, not a folder");
}

TEST(DefaultSettingsFile, IsNamedAfterTheTitleAndUsedForEmptyFileNames) {
    ScratchFolder config;
    const ScopedSettingsFolder apart(config.path());

    const std::string file = f_INI::defaultSettingsFile();
    EXPECT_EQ(file, config / "Quendral.ini");
    auto window = makeMainWindow();
    window->find("chkSelf").properties().put("Value", 1.0);
    f_INI::SaveFormSettings(*window, "", true);
    EXPECT_TRUE(std::filesystem::exists(pathOf(file)));
    EXPECT_EQ(f_INI::ReadIniValue("Control Data", "frmMain.chkSelf.Value", ""), "1");
    auto fresh = makeMainWindow();
    f_INI::LoadFormSettings(*fresh, "", false);
    EXPECT_EQ(fresh->find("chkSelf").number("Value"), 1);
}

// ---- The main window ---------------------------------------------------------------------------

// The user's choices before closing: some boxes ticked, "High" mode, a few texts, raw mode mono.
void chooseSettings(FakeForm& window) {
    for (const char* name :
         {"chkOpt", "chkTime", "chkYesLossy", "chkCorrection", "chkRaw", "chkVerify", "chkOntop"})
        window.find(name).properties().put("Value", 1.0);
    window.find("optHigh").properties().put("Value", true);
    window.find("txtOpt").properties().put("Text", std::string("-m -x6"));
    window.find("txtPath").properties().put("Text", std::string("/home/user/Music/packed"));
    window.find("txtBitrate").properties().put("Text", std::string("256"));
    window.find("cmbRaw").properties().put("Text", std::string("mono"));
}

TEST_F(SettingsStore, MainWindowHasItsControlsInOrder) {
    auto window = makeMainWindow();
    ASSERT_EQ(window->controlCount(), 54);
    EXPECT_EQ(window->control(0).name(), "cmdGo");
    EXPECT_EQ(window->control(53).name(), "lvMp3");
    int checkBoxes = 0, options = 0, textBoxes = 0;
    for (int i = 0; i < window->controlCount(); ++i) {
        const std::string type = window->control(i).typeName();
        checkBoxes += type == "CheckBox";
        options += type == "OptionButton";
        textBoxes += type == "TextBox";
    }
    EXPECT_EQ(checkBoxes, 19);
    EXPECT_EQ(options, 4);
    EXPECT_EQ(textBoxes, 7);
}

TEST_F(SettingsStore, MainWindowSavedToAnEmptyFileMatchesTheExpectedFile) {
    auto window = makeMainWindow();
    chooseSettings(*window);
    f_INI::SaveFormSettings(*window, file, true);
    const std::string expected = readFile(goldenFile());
    ASSERT_FALSE(expected.empty()) << goldenFile();
    EXPECT_EQ(contents(), asTheProfileWriterLeavesIt(expected));
}

TEST_F(SettingsStore, MainWindowIsRestoredFromTheExpectedFile) {
    std::filesystem::copy_file(goldenFile(), file);
    auto window = makeMainWindow();
    f_INI::LoadFormSettings(*window, file, false);
    auto chosen = makeMainWindow();
    chooseSettings(*chosen);
    for (int i = 0; i < chosen->controlCount(); ++i) {
        FakeControl& want = chosen->find(chosen->control(i).name());
        FakeControl& got = window->find(want.name());
        for (const char* property : {"Value", "Text"})
            if (want.property(property)) {
                EXPECT_EQ(got.get(property), want.get(property)) << want.name() << "." << property;
            }
    }
    EXPECT_THAT(window->log(), ElementsAre("Left=1200", "Top=900", "Height=6375", "Width=6135"));
    EXPECT_EQ(window->find("chkOpt").clicks(), 1);
    EXPECT_EQ(window->find("optHigh").clicks(), 1);
}

// ---- One save, one write ------------------------------------------------------------------------

struct StoredKey {
    std::string section;
    std::string key;
    std::string value;
};

// The keys of a settings file in the order they stand, which is the order a save wrote them in.
std::vector<StoredKey> keysInOrder(const std::string& text) {
    std::vector<StoredKey> keys;
    std::string section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        keys.push_back({section, line.substr(0, equals), line.substr(equals + 1)});
    }
    return keys;
}

std::vector<std::filesystem::path> oddSettingsFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QUENDRAL_TEST_DATA) + "/odd_settings"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(SettingsStore, OneSaveLeavesTheSameBytesAsWritingItsKeysOneByOne) {
    const std::vector<StoredKey> keys = keysInOrder(readFile(goldenFile()));
    ASSERT_EQ(keys.size(), 38u);
    const auto files = oddSettingsFiles();
    ASSERT_GE(files.size(), 6u);
    for (const auto& odd : files) {
        SCOPED_TRACE(odd.filename().string());
        const std::string original = readFile(odd.string());
        writeFile(file, original);
        auto window = makeMainWindow();
        chooseSettings(*window);
        f_INI::SaveFormSettings(*window, file, true);

        const std::string keyByKey = folder / "key-by-key.ini";
        writeFile(keyByKey, original);
        for (const auto& [section, key, value] : keys)
            ASSERT_TRUE(platform::writeProfileString(section, key, value, keyByKey)) << key;
        EXPECT_EQ(contents(), readFile(keyByKey));
        EXPECT_NE(contents(), original);
    }
}

// ---- Line breaks and section names written elsewhere -------------------------------------------

int sectionLines(const std::string& text, const std::string& name) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("[" + name + "]", 0) == 0;
    return count;
}

struct LineBreakCase {
    const char* label;
    std::string typed;
    std::string restored;
};

TEST_F(SettingsStore, TextsWithLineBreaksAreKeptOnOneLineAndHarmNoOtherKey) {
    const LineBreakCase cases[] = {
        {"CarriageReturnAndLineFeed", "-m\r\n-x6", "-m -x6"},
        {"LineFeed", "/music\n/other", "/music /other"},
        {"CarriageReturn", "a\rb", "a b"},
        {"TwoInARow", "a\n\nb", "a  b"},
        {"AtTheEnd", "/music\r\n", "/music"},
        {"ASectionAndKeysAfterIt",
         "-m\r\n[Form Data]\r\nfrmMain.Left=1\r\n[Control Data]\r\nfrmMain.chkDel.Value=1",
         "-m [Form Data] frmMain.Left=1 [Control Data] frmMain.chkDel.Value=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(file);
        auto window = makeMainWindow();
        chooseSettings(*window);
        window->place(300, 400, 7000, 8000);
        window->find("txtOpt").properties().put("Text", c.typed);
        f_INI::SaveFormSettings(*window, file, true);
        const std::string text = contents();
        EXPECT_EQ(sectionLines(text, "Form Data"), 1);
        EXPECT_EQ(sectionLines(text, "Control Data"), 1);
        EXPECT_EQ(keysInOrder(text).size(), 38u) << text;

        auto fresh = makeMainWindow();
        f_INI::LoadFormSettings(*fresh, file, false);
        EXPECT_EQ(fresh->find("txtOpt").text("Text"), c.restored);
        EXPECT_EQ(fresh->bound(Bound::Left), 300);
        EXPECT_EQ(fresh->find("chkDel").number("Value"), 0);
        EXPECT_EQ(fresh->find("cmbRaw").text("Text"), "mono");
    }
}

TEST_F(SettingsStore, SectionNamesWithBlanksInsideTheirBracketsAreTheSectionsThemselves) {
    writeFile(file, "[ Form Data ]\r\nfrmMain.Left=700\r\n"
                    "[\tControl Data  ]\r\nfrmMain.chkDel.Value=1\r\n");
    auto window = makeMainWindow();
    f_INI::LoadFormSettings(*window, file, false);
    EXPECT_EQ(window->bound(Bound::Left), 700);
    EXPECT_EQ(window->find("chkDel").number("Value"), 1);

    window->place(300, 400, 7000, 8000);
    f_INI::SaveFormSettings(*window, file, true);
    const std::string text = contents();
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), 2) << text;
    // Wine's writer rewrites every section line without the blanks inside its brackets.
    const bool headersRewritten = runningUnderWine();
    const std::string formData = headersRewritten ? "[Form Data]" : "[ Form Data ]";
    const std::string controlData = headersRewritten ? "[Control Data]" : "[\tControl Data  ]";
    EXPECT_EQ(text.rfind(formData + "\r\nfrmMain.Left=300\r\nfrmMain.Top=400\r\n", 0), 0u) << text;
    EXPECT_THAT(text, HasSubstr(controlData + "\r\nfrmMain.chkDel.Value=1\r\n"));
}

// ---- Bad settings files ------------------------------------------------------------------------

std::string randomBytes(std::size_t size, unsigned seed, bool withLineFeeds) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(generator));
        if (!withLineFeeds && c == '\n')
            c = 'x';
    }
    return bytes;
}

struct BadFile {
    const char* label;
    std::function<std::string()> garbage;
};

TEST_F(SettingsStore, BadFilesNeverCrashRestoreWhatCanBeReadAndLoadAfterTheNextSave) {
    const BadFile cases[] = {
        {"BinaryGarbage", [] { return randomBytes(64 * 1024, 1, true); }},
        {"NulBytes", [] { return std::string(4096, '\0') + "\n=\0\0=\n[\0]\n"; }},
        {"LinesOf100000Characters",
         [] {
             return std::string(100000, 'k') + "=" + std::string(100000, 'v') + "\r\n" +
                    randomBytes(100000, 2, false) + "\n";
         }},
        {"TenMegabytes", [] { return randomBytes(10 * 1024 * 1024, 3, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string garbage = c.garbage();
        writeFile(file, garbage + "\n[Control Data]\r\nfrmMain.chkTime.Value=1\r\n" +
                            "frmMain.txtBitrate.Value=192\r\n" + garbage);
        auto window = makeMainWindow();
        f_INI::LoadFormSettings(*window, file, false);
        EXPECT_EQ(window->find("chkTime").number("Value"), 1);
        EXPECT_EQ(window->find("txtBitrate").text("Text"), "192");

        chooseSettings(*window);
        window->place(300, 400, 7000, 8000);
        f_INI::SaveFormSettings(*window, file, true);
        EXPECT_GT(contents().size(), asTheProfileWriterLeavesIt(garbage).size());

        auto fresh = makeMainWindow();
        f_INI::LoadFormSettings(*fresh, file, false);
        EXPECT_THAT(fresh->log(), ElementsAre("Left=300", "Top=400", "Height=7000", "Width=8000"));
        EXPECT_TRUE(fresh->find("optHigh").flag("Value"));
        EXPECT_EQ(fresh->find("txtBitrate").text("Text"), "256");
        EXPECT_EQ(fresh->find("cmbRaw").text("Text"), "mono");
    }
}

} // namespace
