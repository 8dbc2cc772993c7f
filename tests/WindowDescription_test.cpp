// Tests of the windows' description: the resize rules, the dependent-state rules, what "Go" reads
// from the active page, and the about window's links.
#include "FakeMainWindow.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using namespace WindowDescription;

// Linear search by name that returns nullptr when nothing matches. Most callers assert non-null
// before they dereference the result.
const ControlSpec* specOf(std::string_view name) {
    for (const ControlSpec& spec : mainWindowControls())
        if (name == spec.name)
            return &spec;
    return nullptr;
}

// insert().second is false on a duplicate name. A frame becomes a valid parent only after its own
// entry has been checked, so a control listed before its frame fails the parent check.
TEST(MainWindowDescription, NamesEveryControlOnceWithAContainerThatComesFirst) {
    std::set<std::string> seen;
    std::set<std::string> containers{"", "Lossless", "Hybrid", "Unpack"};
    for (const ControlSpec& spec : mainWindowControls()) {
        EXPECT_TRUE(seen.insert(spec.name).second) << spec.name;
        EXPECT_TRUE(containers.count(spec.parent)) << spec.name << " in " << spec.parent;
        if (spec.kind == ControlKind::Frame)
            containers.insert(spec.name);
    }
    // The count of distinct names, which catches controls that were added or removed without
    // updating this test.
    EXPECT_EQ(seen.size(), 54u);
}

// Focus skips frames and labels, and keyOrder must rise strictly along the order, so two controls
// sharing a key also fail.
TEST(MainWindowDescription, FocusPassesFramesAndLabelsAndFollowsTheKeyOrder) {
    const std::vector<const char*> order = focusOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_STREQ(order.front(), "lvMp3");
    EXPECT_STREQ(order[1], "cmdAdd");
    EXPECT_STREQ(order[2], "cmdClear");
    EXPECT_STREQ(order[3], "cmdRmv");
    EXPECT_STREQ(order.back(), "cmbRaw");
    int lastKey = -1;
    for (const char* name : order) {
        const ControlSpec* spec = specOf(name);
        ASSERT_NE(spec, nullptr);
        EXPECT_NE(spec->kind, ControlKind::Frame);
        EXPECT_NE(spec->kind, ControlKind::Label);
        EXPECT_GT(spec->keyOrder, lastKey) << name;
        lastKey = spec->keyOrder;
    }
}

// Worked numbers: at 9015x7970 the client is 3000 wider and 2000 taller than 6015x5970. The list
// grows by both to 7920x4270, and the button column moves right by 3000 to 8040. The tabs move
// right by half the extra width, 59.5+1500=1559.5, and down by the extra height, 2400+2000=4400.
TEST(MainWindowDescription, ResizeRulesAtTheMinimumAndBeyond) {
    struct Case {
        const char* name;
        TwipSize client;
        TwipSize expectedClient;
        TwipSize list;
        TwipPoint tabs;
        double buttons;
    };
    // "too narrow only" widens 5000 to the minimum 6015 but keeps the height 7000. Everything then
    // grows only downward by 7000-5970=1030, giving list height 3300 and tabs at 3430.
    const Case cases[] = {
        {"design size", {6015, 5970}, {6015, 5970}, {4920, 2270}, {59.5, 2400}, 5040},
        {"too small grows to the minimum",
         {3000, 2000},
         {6015, 5970},
         {4920, 2270},
         {59.5, 2400},
         5040},
        {"too narrow only", {5000, 7000}, {6015, 7000}, {4920, 3300}, {59.5, 3430}, 5040},
        {"larger", {9015, 7970}, {9015, 7970}, {7920, 4270}, {1559.5, 4400}, 8040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MainWindowLayout layout = layOutMainWindow(c.client, 915);
        EXPECT_EQ(layout.client, c.expectedClient);
        EXPECT_EQ(layout.list, c.list);
        EXPECT_EQ(layout.tabs, c.tabs);
        EXPECT_EQ(layout.buttonColumnLeft, c.buttons);
    }
}

// Values 0, 1 and 2 are tried. The third field of a rule picks which state it matches: the "true"
// rule applies only at 1, and the "false" rule applies at 0 and at the grayed 2.
TEST(MainWindowDescription, OnlyAValueOfOneCountsAsChecked) {
    const DependentRule shown{"chkOpt", Aspect::Visible, true, {"txtOpt"}};
    const DependentRule enabled{"chkVerify", Aspect::Enabled, false, {"Command3"}};
    struct Case {
        double value;
        bool shownApplies;
        bool enabledApplies;
    };
    for (const Case c : {Case{0, false, true}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(isChecked(c.value), c.value == 1);
        EXPECT_EQ(ruleApplies(shown, c.value), c.shownApplies);
        EXPECT_EQ(ruleApplies(enabled, c.value), c.enabledApplies);
    }
}

// Every rule's box must be a check box or a push toggle in the window. TopMost rules have no
// dependents, and every other aspect must name at least one.
TEST(MainWindowDescription, DependentRulesNameControlsOfTheWindow) {
    for (const DependentRule& rule : dependentRules()) {
        const ControlSpec* box = specOf(rule.checkBox);
        ASSERT_NE(box, nullptr) << rule.checkBox;
        EXPECT_TRUE(box->kind == ControlKind::CheckBox || box->kind == ControlKind::PushToggle);
        EXPECT_EQ(rule.dependents.empty(), rule.aspect == Aspect::TopMost) << rule.checkBox;
        for (const char* dependent : rule.dependents)
            EXPECT_NE(specOf(dependent), nullptr) << dependent;
    }
}

// The fake window starts with every box clear; each case sets some values and reads the page.
class GatheringThePage : public ::testing::Test {
protected:
    // TextBox and ComboBox take a "Text" string and every other control a "Value". An ASSERT
    // failure here returns only from this helper, while FAIL marks a name that is not in the form.
    void set(const char* name, const FormModel::PropertyValue& value) {
        for (int position = 0; position < form->controlCount(); ++position) {
            FormModel::Control& control = form->control(position);
            if (control.name() == name) {
                const std::string property =
                    control.typeName() == "TextBox" || control.typeName() == "ComboBox" ? "Text"
                                                                                        : "Value";
                ASSERT_TRUE(control.setProperty(property, value)) << name;
                return;
            }
        }
        FAIL() << "no control " << name;
    }

    // gtest builds a new fixture for each TEST_F, so every case starts from a fresh fake window.
    std::unique_ptr<fakes::FakeForm> form = fakes::makeMainWindow();
};

// chkDelLossy belongs to another page and must leave this page's result alone. txtPath keeps its
// blanks, so the gathering step does not trim.
TEST_F(GatheringThePage, LosslessTakesItsOwnControls) {
    set("optHigh", true);
    set("chkDel", 1.0);
    set("chkRaw", 1.0);
    set("cmbRaw", std::string("mono"));
    set("chkOpt", 1.0);
    set("txtOpt", std::string("-x3"));
    set("txtPath", std::string(" /out "));
    set("chkDelLossy", 1.0); // another page's box plays no part
    // Page index 0 yields the lossless alternative. std::get throws if another alternative comes
    // back, which gtest reports as a failure.
    const auto tab = std::get<JobBuilder::LosslessTab>(gatherActiveTab(0, *form));
    EXPECT_TRUE(tab.optHigh);
    EXPECT_FALSE(tab.optNormal);
    EXPECT_TRUE(tab.chkDel);
    EXPECT_FALSE(tab.chkSelf);
    EXPECT_TRUE(tab.chkRaw);
    EXPECT_EQ(tab.cmbRaw, "mono");
    EXPECT_TRUE(tab.chkOpt);
    EXPECT_EQ(tab.txtOpt, "-x3");
    EXPECT_EQ(tab.txtPath, " /out ");
}

// Indexes 1 and 2 pick the hybrid and unpack pages. chkHigh was never set, so it reads false from
// the fresh form.
TEST_F(GatheringThePage, HybridAndUnpackTakeTheirOwnControls) {
    set("txtBitrate", std::string("256"));
    set("chkCorrection", 1.0);
    set("chkVerify", 1.0);
    set("txtPathUnpack", std::string("/wav"));
    const auto hybrid = std::get<JobBuilder::HybridTab>(gatherActiveTab(1, *form));
    EXPECT_EQ(hybrid.txtBitrate, "256");
    EXPECT_TRUE(hybrid.chkCorrection);
    EXPECT_FALSE(hybrid.chkHigh);
    const auto unpack = std::get<JobBuilder::UnpackTab>(gatherActiveTab(2, *form));
    EXPECT_TRUE(unpack.chkVerify);
    EXPECT_EQ(unpack.txtPathUnpack, "/wav");
}

// A grayed box (2) is not ticked: it must never add a switch such as "-d".
TEST_F(GatheringThePage, AGrayedBoxIsNotTickedOnAnyPage) {
    // Only CheckBox controls are grayed. Push toggles keep their clear value.
    for (const ControlSpec& spec : mainWindowControls())
        if (spec.kind == ControlKind::CheckBox)
            set(spec.name, 2.0);
    const auto lossless = std::get<JobBuilder::LosslessTab>(gatherActiveTab(0, *form));
    const auto hybrid = std::get<JobBuilder::HybridTab>(gatherActiveTab(1, *form));
    const auto unpack = std::get<JobBuilder::UnpackTab>(gatherActiveTab(2, *form));
    // Each listed flag must be false even though its box holds 2.
    for (const bool ticked :
         {lossless.chkDel, lossless.chkSelf, lossless.chkTime, lossless.chkYes, lossless.chkRaw,
          lossless.chkOpt, hybrid.chkHigh, hybrid.chkCorrection, hybrid.chkSelfLossy,
          hybrid.chkDelLossy, hybrid.chkTimeLossy, hybrid.chkYesLossy, hybrid.chkOptLossy,
          unpack.chkVerify, unpack.chkDelUnpack, unpack.chkTimeUnpack, unpack.chkYesUnpack,
          unpack.chkOptUnpack})
        EXPECT_FALSE(ticked);
}

// Each page index maps to the names of the boxes on that page that receive written-back values.
TEST(MainWindowDescription, EachPageWritesBackItsOwnBoxes) {
    EXPECT_STREQ(pageBoxes(0).outputFolder, "txtPath");
    EXPECT_STREQ(pageBoxes(1).extraOptions, "txtOptLossy");
    EXPECT_STREQ(pageBoxes(2).outputFolder, "txtPathUnpack");
}

// Each button does what its caption says; each "..." button lies in the frame of the box it fills.
TEST(MainWindowDescription, ButtonsCarryTheirCommands) {
    // Command1 to Command3 all browse for a folder. They are told apart only by the frame they sit
    // in.
    const std::pair<const char*, Command> commands[] = {{"cmdAdd", Command::AddFiles},
                                                        {"cmdRmv", Command::RemoveSelected},
                                                        {"cmdClear", Command::ClearList},
                                                        {"cmdAbout", Command::ShowAbout},
                                                        {"cmdGo", Command::Go},
                                                        {"Command1", Command::BrowseForFolder},
                                                        {"Command2", Command::BrowseForFolder},
                                                        {"Command3", Command::BrowseForFolder}};
    for (const auto& [name, command] : commands)
        EXPECT_EQ(specOf(name)->command, command) << name;
    // A command is set exactly when the control is a plain or bold button, so no other control
    // carries one.
    for (const ControlSpec& spec : mainWindowControls()) {
        const bool button =
            spec.kind == ControlKind::Command || spec.kind == ControlKind::BoldCommand;
        EXPECT_EQ(spec.command != Command::None, button) << spec.name;
        // pageOf gives the page a browse button lies on. Its output-folder box must share the
        // button's parent frame.
        if (spec.command == Command::BrowseForFolder) {
            EXPECT_STREQ(specOf(pageBoxes(pageOf(spec)).outputFolder)->parent, spec.parent)
                << spec.name;
        }
    }
}

// Index 0 has no link, and index 1 prefixes "mailto:". versionText prints the minor number without
// padding, so (2, 0) gives "version 2.0" and (10, 12) gives "version 10.12".
TEST(AboutWindowDescription, LinksAndVersion) {
    EXPECT_EQ(descriptionTarget(0), "");
    EXPECT_EQ(descriptionTarget(1), std::string("mailto:") + kAuthorAddress);
    EXPECT_EQ(descriptionTarget(2), kHomepage);
    EXPECT_EQ(pictureTarget(), kWavPackWebsite);
    EXPECT_EQ(versionText(2, 0), "version 2.0");
    EXPECT_EQ(versionText(10, 12), "version 10.12");
}

} // namespace
