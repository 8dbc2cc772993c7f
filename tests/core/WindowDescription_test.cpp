// Tests of the windows' description: the resize rules, the dependent-state rules, the defaults,
// and the about window's links.
#include "WindowDescription.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace WindowDescription;

const ControlSpec* specOf(std::string_view name) {
    for (const ControlSpec& spec : mainWindowControls())
        if (name == spec.name)
            return &spec;
    return nullptr;
}

TEST(MainWindowDescription, NamesEveryControlOnceWithAContainerThatComesFirst) {
    std::set<std::string> seen;
    std::set<std::string> containers{"", "Lossless", "Hybrid", "Unpack"};
    for (const ControlSpec& spec : mainWindowControls()) {
        EXPECT_TRUE(seen.insert(spec.name).second) << spec.name;
        EXPECT_TRUE(containers.count(spec.parent)) << spec.name << " in " << spec.parent;
        if (spec.kind == ControlKind::Frame)
            containers.insert(spec.name);
    }
    EXPECT_EQ(seen.size(), 54u);
}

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

TEST(MainWindowDescription, ResizeRulesAtTheMinimumAndBeyond) {
    struct Case {
        const char* name;
        TwipSize client;
        TwipSize expectedClient;
        TwipSize list;
        TwipPoint tabs;
        double buttons;
    };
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

// Each control is placed by one rule for both windows: the list grows, the button column keeps to
// the right edge, the tab control to the bottom, and a page's control goes with the tab control.
TEST(MainWindowDescription, PlacesEachControlInTheClientAreaForTheLayout) {
    const MainWindowLayout layout = layOutMainWindow({9015, 7970}, 915);
    struct Case {
        const char* name;
        double left, top, width, height;
    };
    const Case cases[] = {
        {"lvMp3", 60, 60, 7920, 4270},
        {"cmdGo", 8040, 1935, 915, 375},
        {"chkOntop", 8040, 1185, 915, 375},
        {"SSTab1", 1559.5, 4400, 5900, 3530},
        {"Frame2", 1559.5 + 120, 4400 + 480, 2535, 1150},
        {"optFast", 1559.5 + 120 + 120, 4400 + 480 + 720, 800, 255},
        {"txtPathUnpack", 1559.5 + 120 + 120, 4400 + 2760 + 240, 4935, 285},
    };
    for (const Case& c : cases) {
        const TwipRect place = placeInClient(*specOf(c.name), layout);
        EXPECT_EQ((std::vector<double>{place.left, place.top, place.width, place.height}),
                  (std::vector<double>{c.left, c.top, c.width, c.height}))
            << c.name;
    }
}

// Found by their kind, not by a name a window would have to know.
TEST(MainWindowDescription, TheTabControlAndTheFirstModeButton) {
    EXPECT_STREQ(tabControl().name, "SSTab1");
    EXPECT_STREQ(optionGroupLeader().name, "optVeryFast") << "the first mode button in key order";
}

// Each default names a control that holds such a value, once; only the bitrate has one from the
// start, "Normal" is selected without settings, and "stereo" fills an empty raw-mode list.
TEST(MainWindowDescription, DefaultsNameValueHoldingControlsOnce) {
    std::set<std::string> named;
    for (const SettingDefault& setting : settingDefaults()) {
        const ControlSpec* spec = specOf(setting.control);
        ASSERT_NE(spec, nullptr) << setting.control;
        EXPECT_TRUE(named.insert(setting.control).second) << setting.control;
        switch (spec->kind) {
        case ControlKind::OptionButton:
            EXPECT_STREQ(setting.value, "") << setting.control;
            break;
        case ControlKind::DropDownList:
            EXPECT_GE(rawModeIndex(setting.value), 0) << setting.control;
            break;
        default:
            EXPECT_TRUE(spec->kind == ControlKind::TextBox ||
                        spec->kind == ControlKind::CentredTextBox)
                << setting.control;
        }
    }
    EXPECT_EQ(named, (std::set<std::string>{"txtBitrate", "optNormal", "cmbRaw"}));
}

TEST(MainWindowDescription, EachPageWritesBackItsOwnBoxes) {
    EXPECT_STREQ(pageBoxes(0).outputFolder, "txtPath");
    EXPECT_STREQ(pageBoxes(1).extraOptions, "txtOptLossy");
    EXPECT_STREQ(pageBoxes(2).outputFolder, "txtPathUnpack");
}

// Each button does what its caption says; each "..." button lies in the frame of the box it fills.
TEST(MainWindowDescription, ButtonsCarryTheirCommands) {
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
    for (const ControlSpec& spec : mainWindowControls()) {
        const bool button =
            spec.kind == ControlKind::Command || spec.kind == ControlKind::BoldCommand;
        EXPECT_EQ(spec.command != Command::None, button) << spec.name;
        if (spec.command == Command::BrowseForFolder) {
            EXPECT_STREQ(specOf(pageBoxes(pageOf(spec)).outputFolder)->parent, spec.parent)
                << spec.name;
        }
    }
}

TEST(AboutWindowDescription, LinksAndVersion) {
    EXPECT_EQ(descriptionTarget(0), "");
    EXPECT_EQ(descriptionTarget(1), std::string("mailto:") + kAuthorAddress);
    EXPECT_EQ(descriptionTarget(2), kHomepage);
    EXPECT_EQ(pictureTarget(), kWavPackWebsite);
    EXPECT_EQ(versionText(2, 0), "version 2.0");
    EXPECT_EQ(versionText(10, 12), "version 10.12");
}

} // namespace

namespace {

// The letter after a caption's "&", in lower case; none for a caption without one.
char altLetter(std::string_view caption) {
    for (std::size_t at = 0; at + 1 < caption.size(); ++at)
        if (caption[at] == '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
    return '\0';
}

} // namespace

// What a screen reader says is words: every control that takes the focus has a name that is not its
// code name, and a box takes the name of what it is for.
TEST(MainWindowDescription, EveryFocusStopHasASpokenNameThatIsNoCodeName) {
    for (const char* name : focusOrder()) {
        const std::string spoken = spokenName(*specOf(name));
        EXPECT_FALSE(spoken.empty()) << name;
        EXPECT_NE(spoken, name);
        EXPECT_EQ(spoken.find('&'), std::string::npos) << name;
    }
    EXPECT_EQ(spokenName(*specOf("txtBitrate")), "Bitrate (kb/s)");
    EXPECT_EQ(spokenName(*specOf("txtPathLossy")), "Output directory");
    EXPECT_EQ(spokenName(*specOf("Command3")), "Browse for an output directory");
    EXPECT_EQ(spokenName(*specOf("chkDel")), "Delete source file(s)");
    EXPECT_EQ(plainCaption("Fish && &Chips"), "Fish & Chips");
}

// Alt and a letter reach each button, check box, option button and page; no letter serves two
// controls that show at once: those on the window and those of one page.
TEST(MainWindowDescription, NoAltLetterServesTwoControlsThatShowAtOnce) {
    for (int page = 0; page < 3; ++page) {
        std::map<char, std::string> taken;
        const auto take = [&](std::string_view caption, const std::string& what) {
            const char letter = altLetter(caption);
            if (letter != '\0') {
                EXPECT_TRUE(taken.emplace(letter, what).second)
                    << "'" << letter << "' of " << what << " and " << taken[letter];
            }
        };
        for (const char* caption : kPageCaptions)
            take(caption, caption);
        for (const ControlSpec& spec : mainWindowControls()) {
            if (pageOf(spec) != -1 && pageOf(spec) != page)
                continue;
            take(spec.caption, spec.name);
            const bool needsOne =
                spec.kind == ControlKind::Command || spec.kind == ControlKind::BoldCommand ||
                spec.kind == ControlKind::CheckBox || spec.kind == ControlKind::PushToggle ||
                spec.kind == ControlKind::OptionButton;
            if (needsOne && std::string_view(spec.caption) != "...") {
                EXPECT_NE(altLetter(spec.caption), '\0') << spec.name;
            }
        }
    }
    EXPECT_STREQ(labelledControl(*specOf("Label1")).name, "txtBitrate");
}
