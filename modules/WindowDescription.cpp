// The two windows as every toolkit draws them: controls, places in twips, resize and
// dependent-state rules, what "Go" reads, and the about window's texts and links.
#include "WindowDescription.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace WindowDescription {

namespace {

// These texts are shared by several rows and by the spoken names. N_ only marks them for the
// catalogue; they are translated where they are shown.
constexpr const char* kCaution = N_("Use with caution!");
constexpr const char* kExtraOptionsTip =
    N_("Type options exactly as they should be put on the command line");
constexpr const char* kOutputFolderTip =
    N_("Leave this box empty if you want the output files in the same folder as the input files");
constexpr const char* kBitrateTip =
    N_("Target bitrate for lossy file (.wv) from 24-4800; 320 is good for CD audio");
constexpr const char* kBrowseTip = N_("Browse for an output directory");

// One control per row: kind, name, container, caption, tool tip, place, key order, what a button
// does, hidden.
// clang-format off
constexpr ControlSpec kControls[] = {
    {ControlKind::BoldCommand, "cmdGo", "", N_("&Go"), "", {5040, 1935, 915, 375}, 34, Command::Go},
    {ControlKind::Tabs, "SSTab1", "", "", "", {60, 2400, 5900, 3530}, 6},
    {ControlKind::Frame, "Frame11", "Unpack", N_("Additional options"), "", {120, 1800, 2535, 880}, 50},
    {ControlKind::TextBox, "txtOptUnpack", "Frame11", "", kExtraOptionsTip, {1550, 345, 850, 285}, 52, Command::None, true},
    {ControlKind::CheckBox, "chkOptUnpack", "Frame11", N_("E&xtra options:"), N_("See documentation"), {120, 360, 1335, 255}, 51},
    {ControlKind::Frame, "Frame10", "Lossless", N_("Additional options"), "", {120, 1800, 2535, 880}, 46},
    {ControlKind::CheckBox, "chkOpt", "Frame10", N_("E&xtra options:"), N_("See documentation"), {120, 360, 1380, 255}, 48},
    {ControlKind::TextBox, "txtOpt", "Frame10", "", kExtraOptionsTip, {1550, 345, 850, 285}, 47, Command::None, true},
    {ControlKind::Frame, "Frame9", "Hybrid", N_("Additional options"), "", {120, 1800, 2535, 880}, 44},
    {ControlKind::CheckBox, "chkOptLossy", "Frame9", N_("E&xtra options:"), N_("See documentation"), {120, 360, 1380, 255}, 49},
    {ControlKind::TextBox, "txtOptLossy", "Frame9", "", kExtraOptionsTip, {1550, 345, 850, 285}, 45, Command::None, true},
    {ControlKind::Frame, "Frame8", "Unpack", N_("Out&put directory"), "", {120, 2760, 5640, 650}, 41},
    {ControlKind::Command, "Command3", "Frame8", "...", kBrowseTip, {5130, 240, 375, 285}, 43, Command::BrowseForFolder},
    {ControlKind::TextBox, "txtPathUnpack", "Frame8", "", kOutputFolderTip, {120, 240, 4935, 285}, 42},
    {ControlKind::Frame, "Frame7", "Hybrid", N_("Out&put directory"), "", {120, 2760, 5640, 650}, 38},
    {ControlKind::Command, "Command2", "Frame7", "...", kBrowseTip, {5130, 240, 375, 285}, 40, Command::BrowseForFolder},
    {ControlKind::TextBox, "txtPathLossy", "Frame7", "", kOutputFolderTip, {120, 240, 4935, 285}, 39},
    {ControlKind::Frame, "Frame6", "Lossless", N_("Out&put directory"), "", {120, 2760, 5640, 650}, 35},
    {ControlKind::Command, "Command1", "Frame6", "...", kBrowseTip, {5130, 240, 375, 285}, 37, Command::BrowseForFolder},
    {ControlKind::TextBox, "txtPath", "Frame6", "", kOutputFolderTip, {120, 240, 4935, 285}, 36},
    {ControlKind::Frame, "Frame5", "Unpack", N_("General"), "", {2860, 480, 2900, 2200}, 29},
    {ControlKind::CheckBox, "chkYesUnpack", "Frame5", N_("Yes to overwrite &warning"), kCaution, {120, 1440, 2200, 255}, 33},
    {ControlKind::CheckBox, "chkTimeUnpack", "Frame5", N_("Copy &time stamp"), "", {120, 1080, 1800, 255}, 32},
    {ControlKind::CheckBox, "chkDelUnpack", "Frame5", N_("&Delete source file(s)"), kCaution, {120, 720, 2055, 255}, 31},
    {ControlKind::CheckBox, "chkVerify", "Frame5", N_("Verify o&nly"), "", {120, 360, 1800, 255}, 30},
    {ControlKind::Frame, "Frame4", "Hybrid", N_("General"), "", {2860, 480, 2900, 2200}, 23},
    {ControlKind::CheckBox, "chkYesLossy", "Frame4", N_("Yes to overwrite &warning"), kCaution, {120, 1800, 2535, 255}, 28},
    {ControlKind::CheckBox, "chkTimeLossy", "Frame4", N_("Copy &time stamp"), "", {120, 1440, 2535, 255}, 27},
    {ControlKind::CheckBox, "chkDelLossy", "Frame4", N_("&Delete source file(s)"), kCaution, {120, 1080, 2415, 255}, 26},
    {ControlKind::CheckBox, "chkSelfLossy", "Frame4", N_("Create self-&extracting executable"), "", {120, 720, 2655, 255}, 25},
    {ControlKind::CheckBox, "chkCorrection", "Frame4", N_("Create correction &file"), N_("Create correction file (.wvc) for lossless hybrid compression"), {120, 360, 2295, 255}, 24},
    {ControlKind::Frame, "Frame3", "Hybrid", N_("Quality"), "", {120, 480, 2535, 1150}, 18},
    {ControlKind::CheckBox, "chkHigh", "Frame3", N_("High &quality"), N_("Highest quality hybrid compression, but CPU intensive"), {120, 720, 1815, 255}, 22},
    {ControlKind::CentredTextBox, "txtBitrate", "Frame3", "", kBitrateTip, {720, 310, 470, 285}, 20},
    {ControlKind::Label, "Label2", "Frame3", N_("kb/s"), "", {1250, 360, 330, 195}, 21},
    {ControlKind::Label, "Label1", "Frame3", N_("B&itrate:"), kBitrateTip, {120, 360, 495, 195}, 19},
    {ControlKind::Frame, "Frame2", "Lossless", N_("Mode"), "", {120, 480, 2535, 1150}, 13},
    {ControlKind::OptionButton, "optHigh", "Frame2", N_("H&igh"), N_("Highest possible compression, but CPU intensive"), {1300, 720, 800, 255}, 17},
    {ControlKind::OptionButton, "optNormal", "Frame2", N_("&Normal"), N_("Best compromise of compression vs. speed"), {1300, 360, 1000, 255}, 16},
    {ControlKind::OptionButton, "optFast", "Frame2", N_("&Fast"), N_("Fast operation with decent compression"), {120, 720, 800, 255}, 15},
    {ControlKind::OptionButton, "optVeryFast", "Frame2", N_("Very fa&st"), N_("Fastest possible operation, but poorest compression"), {120, 360, 1100, 255}, 14},
    {ControlKind::Frame, "Frame1", "Lossless", N_("General"), "", {2860, 480, 2900, 2200}, 7},
    {ControlKind::DropDownList, "cmbRaw", "Frame1", "", "", {1440, 1755, 1000, 315}, 53, Command::None, true},
    {ControlKind::CheckBox, "chkRaw", "Frame1", N_("Raw &mode"), N_("For non-wav files that contain 16 bit audio data"), {120, 1800, 1200, 255}, 12},
    {ControlKind::CheckBox, "chkYes", "Frame1", N_("Yes to overwrite &warning"), kCaution, {120, 1440, 2535, 255}, 11},
    {ControlKind::CheckBox, "chkTime", "Frame1", N_("Copy &time stamp"), "", {120, 1080, 2535, 255}, 10},
    {ControlKind::CheckBox, "chkSelf", "Frame1", N_("Create self-&extracting executable"), "", {120, 720, 2655, 255}, 9},
    {ControlKind::CheckBox, "chkDel", "Frame1", N_("&Delete source file(s)"), kCaution, {120, 360, 2535, 255}, 8},
    {ControlKind::PushToggle, "chkOntop", "", N_("&On Top"), N_("Toggles \"Always On Top\""), {5040, 1185, 915, 375}, 4},
    {ControlKind::Command, "cmdAbout", "", N_("A&bout"), "", {5040, 1560, 915, 375}, 5, Command::ShowAbout},
    {ControlKind::Command, "cmdAdd", "", N_("&Add Files"), N_("Add files to the list (you can also drag 'n drop files onto list)"), {5040, 60, 915, 375}, 1, Command::AddFiles},
    {ControlKind::Command, "cmdClear", "", N_("&Clear"), N_("Clear the contents of the list"), {5040, 810, 915, 375}, 2, Command::ClearList},
    {ControlKind::Command, "cmdRmv", "", N_("&Remove"), N_("Remove the selected file(s) from the list"), {5040, 435, 915, 375}, 3, Command::RemoveSelected},
    {ControlKind::FileList, kFileListName, "", "", "", {60, 60, 4875, 2270}, 0},
};
// clang-format on

// What a screen reader calls a control whose caption does not say what it is for: a box takes the
// name of its frame or of the label beside it.
struct SpokenName {
    // A table row's control name and the English text read in place of its caption.
    const char* control;
    const char* name;
};
// clang-format off
constexpr SpokenName kSpokenNames[] = {
    {kFileListName,  kFileListHeader},
    {"txtOpt",       N_("Extra options")},
    {"txtOptLossy",  N_("Extra options")},
    {"txtOptUnpack", N_("Extra options")},
    {"txtPath",       N_("Output directory")},
    {"txtPathLossy",  N_("Output directory")},
    {"txtPathUnpack", N_("Output directory")},
    {"Command1", kBrowseTip},
    {"Command2", kBrowseTip},
    {"Command3", kBrowseTip},
    {"txtBitrate", N_("Bitrate (kb/s)")},
    {"cmbRaw",     N_("Raw mode format")},
    {"SSTab1",     N_("Job")},
};
// clang-format on

// One row per setting that has a default.
// clang-format off
constexpr SettingDefault kSettingDefaults[] = {
    {"txtBitrate", "320",    DefaultWhen::AtStart},
    {"optNormal",  "",       DefaultWhen::WithoutSettings},
    {"cmbRaw",     "stereo", DefaultWhen::WhenLeftEmpty},
};
// clang-format on

constexpr const char* kButtonColumn[] = {"cmdAdd",   "cmdRmv", "cmdClear",
                                         "cmdAbout", "cmdGo",  "chkOntop"};

// Row i holds the output folder box and the extra options box of page i.
constexpr PageBoxes kPageBoxes[] = {
    {"txtPath", "txtOpt"}, {"txtPathLossy", "txtOptLossy"}, {"txtPathUnpack", "txtOptUnpack"}};

// Each rule gives a check box, what it governs, when it applies, and the controls it governs.
// Through ruleApplies, chkVerify's rule holds while its box is not checked, and every other rule
// holds while its box is checked. The chkOntop rule lists no controls.
const DependentRule kDependentRules[] = {
    {"chkOpt", Aspect::Visible, true, {"txtOpt"}},
    {"chkOptLossy", Aspect::Visible, true, {"txtOptLossy"}},
    {"chkOptUnpack", Aspect::Visible, true, {"txtOptUnpack"}},
    {"chkRaw", Aspect::Visible, true, {"cmbRaw"}},
    {"chkVerify",
     Aspect::Enabled,
     false,
     {"chkYesUnpack", "chkTimeUnpack", "chkDelUnpack", "Frame8", "txtPathUnpack", "Command3"}},
    {"chkOntop", Aspect::TopMost, true, {}},
};

// Index -1 marks the version label. Indexes 0 to 2 are the description labels, of which
// descriptionTarget gives a link only to 1 and 2.
constexpr AboutLabel kAboutLabels[] = {
    {"lblDescription", 2, "Quendral", N_("Visit the Quendral homepage"), {266, 240}},
    {"lblVersion", -1, "version", "", {266, 480}},
    {"lblDescription", 0, N_("by Tovrin"), "", {266, 720}},
    {"lblDescription", 1, kAuthorAddress, "", {266, 960}},
};

// Only exactly 1 counts as checked, so a grayed box with value 2 does not.
constexpr int kCheckedValue = 1;

// The index of exactly that text among the names, letter case and all, or -1.
template <std::size_t Count> int indexIn(const char* const (&names)[Count], std::string_view text) {
    // The search compares by text through string_view, not by pointer, and respects letter case.
    const auto* found = std::find(std::begin(names), std::end(names), text);
    return found != std::end(names) ? static_cast<int>(found - std::begin(names)) : -1;
}

} // namespace

// A view over the static table, so the references taken from it stay valid for the life of the
// program.
std::span<const ControlSpec> mainWindowControls() {
    return kControls;
}

// An '&' is dropped and the character after it kept. "Out&put directory" becomes "Output
// directory", "A&&B" becomes "A&B", and a lone trailing '&' stays.
std::string plainCaption(std::string_view caption) {
    std::string plain;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == '&' && at + 1 < caption.size())
            ++at;
        plain += caption[at];
    }
    return plain;
}

// The spoken name table is checked first. txtBitrate gives "Bitrate (kb/s)", and chkRaw, which has
// no entry, gives "Raw mode" from its caption.
std::string spokenName(const ControlSpec& control) {
    for (const SpokenName& spoken : kSpokenNames)
        if (spoken.control == std::string_view(control.name))
            return translated(spoken.name);
    // The caption is translated before its marks are stripped, so marks placed by the translation
    // are removed too.
    return plainCaption(translated(control.caption));
}

std::span<const SettingDefault> settingDefaults() {
    return kSettingDefaults;
}

// A linear search of the table that returns nullptr for an unknown name.
const ControlSpec* controlNamed(std::string_view name) {
    const auto found = std::find_if(std::begin(kControls), std::end(kControls),
                                    [name](const ControlSpec& spec) { return spec.name == name; });
    return found != std::end(kControls) ? found : nullptr;
}

// TextBox and CentredTextBox share a type name, and so do the two check box kinds and the two
// command kinds. "Control" is returned only for a value outside the enumeration.
const char* typeNameOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
        return "CheckBox";
    case ControlKind::OptionButton:
        return "OptionButton";
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        return "TextBox";
    case ControlKind::DropDownList:
        return "ComboBox";
    case ControlKind::FileList:
        return "ListView";
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        return "CommandButton";
    case ControlKind::Frame:
        return "Frame";
    case ControlKind::Label:
        return "Label";
    case ControlKind::Tabs:
        return "SSTab";
    }
    return "Control";
}

// The control table names a page by its caption as it reads.
int pageIndexOf(std::string_view caption) {
    // The text must equal the mark-free caption exactly, letter case included.
    for (std::size_t page = 0; page < std::size(kPageCaptions); ++page)
        if (plainCaption(kPageCaptions[page]) == caption)
            return static_cast<int>(page);
    return -1;
}

// The position of the text in kRawModes, or -1.
int rawModeIndex(std::string_view text) {
    return indexIn(kRawModes, text);
}

// The origin adds up the offsets of the frames around a control. For txtOpt in Frame10 on a page,
// it is the tab corner plus (120, 1800), to which txtOpt's own (1550, 345) is added. Each
// container passed is expected to be empty, a page caption or a control name in the table.
TwipPoint containerOrigin(std::string_view container, TwipPoint tabsCorner) {
    if (container.empty())
        return {};
    if (pageIndexOf(container) >= 0)
        return tabsCorner;
    const ControlSpec& frame = *controlNamed(container);
    const TwipPoint outer = containerOrigin(frame.parent, tabsCorner);
    return {outer.left + frame.place.left, outer.top + frame.place.top};
}

// Worked out once for all controls from their parents: a frame comes before its contents.
int pageOf(const ControlSpec& control) {
    // Rows whose parent is empty or a page take pageIndexOf of that parent. Every other row copies
    // the entry already found for its frame, so a frame listed after its contents makes at()
    // throw.
    static const std::vector<int> pages = [] {
        const std::span<const ControlSpec> controls = mainWindowControls();
        std::vector<int> found;
        for (const ControlSpec& each : controls) {
            const std::string_view parent = each.parent;
            if (parent.empty() || pageIndexOf(parent) >= 0) {
                found.push_back(pageIndexOf(parent));
                continue;
            }
            const auto frame = std::find_if(controls.begin(), controls.end(), [&](const auto& c) {
                return c.kind == ControlKind::Frame && c.name == parent;
            });
            found.push_back(found.at(static_cast<std::size_t>(frame - controls.begin())));
        }
        return found;
    }();
    // The index comes from the control's address. The argument must be a row of the table itself,
    // not a copy.
    return pages.at(static_cast<std::size_t>(&control - mainWindowControls().data()));
}

std::span<const char* const> buttonColumn() {
    return kButtonColumn;
}

// The first Tabs row; the table is expected to hold one.
const ControlSpec& tabControl() {
    return *std::find_if(std::begin(kControls), std::end(kControls),
                         [](const ControlSpec& spec) { return spec.kind == ControlKind::Tabs; });
}

// The option button with the lowest key order: optVeryFast at 14, ahead of optFast at 15,
// optNormal at 16 and optHigh at 17.
const ControlSpec& optionGroupLeader() {
    const ControlSpec* leader = nullptr;
    for (const ControlSpec& spec : kControls)
        if (spec.kind == ControlKind::OptionButton && (!leader || spec.keyOrder < leader->keyOrder))
            leader = &spec;
    return *leader;
}

// Frames and labels take no focus. The remaining controls are ordered by keyOrder, so the file
// list at 0 comes first, then cmdAdd at 1.
std::vector<const char*> focusOrder() {
    std::vector<const ControlSpec*> stops;
    for (const ControlSpec& spec : kControls)
        if (spec.kind != ControlKind::Frame && spec.kind != ControlKind::Label)
            stops.push_back(&spec);
    std::sort(stops.begin(), stops.end(),
              [](const ControlSpec* a, const ControlSpec* b) { return a->keyOrder < b->keyOrder; });
    std::vector<const char*> names;
    for (const ControlSpec* spec : stops)
        names.push_back(spec->name);
    return names;
}

// The focus stop that comes next after the label in key order: Label1 at 19 gives txtBitrate at
// 20, and Label2 at 21 gives chkHigh at 22. A later stop must exist, because the result is
// dereferenced.
const ControlSpec& labelledControl(const ControlSpec& label) {
    const ControlSpec* next = nullptr;
    for (const char* name : focusOrder()) {
        const ControlSpec* stop = controlNamed(name);
        if (stop->keyOrder > label.keyOrder && (!next || stop->keyOrder < next->keyOrder))
            next = stop;
    }
    return *next;
}

MainWindowLayout layOutMainWindow(TwipSize client, double buttonWidth) {
    MainWindowLayout layout;
    // A client smaller than the minimum is laid out as the minimum.
    layout.client = {std::max(client.width, kMinimumClientSize.width),
                     std::max(client.height, kMinimumClientSize.height)};
    const double outerWidth = layout.client.width + kClassicFrame.width;
    const double outerHeight = layout.client.height + kClassicFrame.height;
    // With a client of 6000 by 6000 twips, not raised by the minimum, and buttons 915 wide, the
    // list is 6000 - 180 - 915 = 4905 wide and 6000 - 3700 = 2300 high.
    layout.list = {layout.client.width - 180 - buttonWidth, layout.client.height - 3700};
    // The tabs are centred on the outer width and kept a fixed distance above the outer bottom
    // edge; the button column keeps a fixed distance from the outer right edge.
    layout.tabs = {outerWidth / 2 - 3008, outerHeight - 3975};
    layout.buttonColumnLeft = outerWidth - 1095;
    return layout;
}

// The file list keeps its table corner and takes the laid-out size. The tabs keep their size and
// take the laid-out corner. Button column controls change only their left edge. Every other
// control is offset by the origin of its containers, measured from the laid-out tabs.
TwipRect placeInClient(const ControlSpec& control, const MainWindowLayout& layout) {
    TwipRect place = control.place;
    const auto column = buttonColumn();
    if (control.kind == ControlKind::FileList) {
        place.width = layout.list.width;
        place.height = layout.list.height;
    } else if (control.kind == ControlKind::Tabs) {
        place.left = layout.tabs.left;
        place.top = layout.tabs.top;
    } else if (std::find(column.begin(), column.end(), std::string_view(control.name)) !=
               column.end()) {
        place.left = layout.buttonColumnLeft;
    } else {
        const TwipPoint origin = containerOrigin(control.parent, layout.tabs);
        place.left += origin.left;
        place.top += origin.top;
    }
    return place;
}

std::span<const DependentRule> dependentRules() {
    return kDependentRules;
}

// Values 0 and 2 are both not checked.
bool isChecked(double checkBoxValue) {
    return checkBoxValue == kCheckedValue;
}

bool ruleApplies(const DependentRule& rule, double checkBoxValue) {
    return isChecked(checkBoxValue) == rule.whenChecked;
}

PageBoxes pageBoxes(int tab) {
    // A tab outside 0 to 2 takes the nearest page: -1 gives page 0 and 5 gives page 2.
    return kPageBoxes[std::clamp(tab, 0, 2)];
}

std::span<const AboutLabel> aboutLabels() {
    return kAboutLabels;
}

// Index 1 gives a mailto link built from the author address, index 2 the homepage, and any other
// index an empty target.
std::string descriptionTarget(int index) {
    switch (index) {
    case 1:
        return std::string("mailto:") + kAuthorAddress;
    case 2:
        return kHomepage;
    default:
        return "";
    }
}

std::string pictureTarget() {
    return kWavPackWebsite;
}

std::string versionText(int major, int minor) {
    // The number is built as "major.minor" and filled in after translation, so versionText(5, 1)
    // gives the translated form of "version 5.1".
    return translated("version %1$s", {std::to_string(major) + "." + std::to_string(minor)});
}

} // namespace WindowDescription
