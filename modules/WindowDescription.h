// The two windows as every toolkit draws them: controls, places in twips, resize and
// dependent-state rules, what "Go" reads, and the about window's texts and links.
#pragma once

#include "Translation.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace WindowDescription {

struct TwipSize {
    double width = 0;
    double height = 0;
    bool operator==(const TwipSize&) const = default;
};
struct TwipPoint {
    double left = 0;
    double top = 0;
    bool operator==(const TwipPoint&) const = default;
};
struct TwipRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// ---- The main window ----

enum class ControlKind {
    Command,
    BoldCommand,
    PushToggle, // a check box drawn as a push button that stays down while checked
    CheckBox,
    OptionButton,
    TextBox,
    CentredTextBox,
    DropDownList,
    Frame,
    Label,
    FileList,
    Tabs
};

// What clicking a button does.
enum class Command { None, AddFiles, RemoveSelected, ClearList, ShowAbout, Go, BrowseForFolder };

struct ControlSpec {
    ControlKind kind;
    const char* name;
    const char* parent; // a frame, a page caption, or empty for the window itself
    const char* caption;
    const char* toolTip;
    TwipRect place; // within the parent; a page's places count from the tab control's corner
    int keyOrder;
    Command command = Command::None;
    bool hidden = false;
};

inline constexpr const char* kMainCaption = "Quendral";
// The captions of SSTab1's pages, by their index. In every caption "&" marks the letter that Alt
// goes with (underlined as the system shows it); "&&" is an "&" of the text.
inline constexpr const char* kPageCaptions[] = {N_("&Lossless"), N_("&Hybrid"), N_("&Unpack")};
inline constexpr const char* kFileListHeader = N_("Files");
inline constexpr const char* kFolderDialogTitle = N_("Select an output directory");
// The entries of the drop-down list of raw modes, as the settings file and the job take them; the
// list shows them translated.
inline constexpr const char* kRawModes[] = {N_("stereo"), N_("mono")};

// The client area when the window is made.
inline constexpr TwipSize kDesignClientSize{6015, 5970};
// The frame the resize rules were drawn for: 60 twips on each side and a 285-twip caption. The
// outer size of the window is its client area plus this frame, whatever frame the desktop draws.
inline constexpr TwipSize kClassicFrame{120, 405};
inline constexpr TwipSize kMinimumOuterSize{6135, 6375};
// The client area never gets smaller than this.
inline constexpr TwipSize kMinimumClientSize{kMinimumOuterSize.width - kClassicFrame.width,
                                             kMinimumOuterSize.height - kClassicFrame.height};
// The name the settings file knows the window by.
inline constexpr const char* kMainFormName = "frmMain";
// The name of the file list, which the settings file's keys of its columns begin with.
inline constexpr const char* kFileListName = "lvMp3";

// Every control in the order the settings store visits them; a frame comes before its contents.
std::span<const ControlSpec> mainWindowControls();

// When a setting takes its default; any setting without one starts clear, unselected or empty.
enum class DefaultWhen {
    AtStart,         // the control holds it from the start, until the settings file says otherwise
    WithoutSettings, // at a start without a settings file
    WhenLeftEmpty,   // when the start leaves the control empty, settings file or not
};
struct SettingDefault {
    const char* control;
    const char* value; // a box's text or the list's entry; for an option button, it is selected
    DefaultWhen when;
};
std::span<const SettingDefault> settingDefaults();

// The caption as it reads, without the marks of its Alt letter.
std::string plainCaption(std::string_view caption);
// What a screen reader calls the control, in the user's language: what it is for, never its code
// name.
std::string spokenName(const ControlSpec& control);

// The control of that name, or nullptr.
const ControlSpec* controlNamed(std::string_view name);
// The class name the settings store knows a control of that kind by: "CheckBox" (also a push
// button that stays down), "OptionButton", "TextBox", "ComboBox", "ListView", "CommandButton",
// "Frame", "Label", "SSTab".
const char* typeNameOf(ControlKind kind);

// The index of the page of that caption as it reads, or -1 when it names no page.
int pageIndexOf(std::string_view caption);
// The index of the raw mode of exactly that text, letter case and all, or -1.
int rawModeIndex(std::string_view text);
// The page a control of mainWindowControls() stands on, by its index, or -1 for a control on the
// window itself.
int pageOf(const ControlSpec& control);

// Where the places inside a container count from, in the client area: a page's from the tab
// control's corner (where the layout puts it), a frame's contents from the frame's corner.
TwipPoint containerOrigin(std::string_view container, TwipPoint tabsCorner);

// The column of buttons that keeps to the right edge.
std::span<const char* const> buttonColumn();
// The tab control of the job pages, and the first of the mode buttons in key order, which starts
// their group.
const ControlSpec& tabControl();
const ControlSpec& optionGroupLeader();

// Focus stops in the Tab-key order: frames and labels hold a place but never take the focus.
std::vector<const char*> focusOrder();
// The control a label names, and that its Alt letter gives the focus: the focus stop after it in
// key order, as a dialog's label names the box that follows it.
const ControlSpec& labelledControl(const ControlSpec& label);

// Where the resize handling puts things for a client area of the given size.
struct MainWindowLayout {
    TwipSize client; // the client area, grown to the minimum where it was smaller
    TwipSize list;   // lvMp3's size
    TwipPoint tabs;  // SSTab1's place
    double buttonColumnLeft = 0;
};
// `buttonWidth` is the width the buttons of the column actually have.
MainWindowLayout layOutMainWindow(TwipSize client, double buttonWidth);
// Where the control stands in the client area in that layout: the list, the button column and the
// tab control as the resize rules put them, everything else at its place in its container.
TwipRect placeInClient(const ControlSpec& control, const MainWindowLayout& layout);

// What a check box's state does to other controls: they are shown or enabled exactly when the box
// is checked (or exactly when it is not); the top-most band holds the window itself.
enum class Aspect { Visible, Enabled, TopMost };
struct DependentRule {
    const char* checkBox;
    Aspect aspect;
    bool whenChecked;
    std::vector<const char*> dependents; // empty for the top-most band
};
std::span<const DependentRule> dependentRules();

// A check box counts as checked only with the value 1: 2 is grayed, not ticked.
bool isChecked(double checkBoxValue);
// Whether the rule's dependents are shown, enabled or top-most for the box's value.
bool ruleApplies(const DependentRule& rule, double checkBoxValue);

// The boxes of a page whose cleaned texts "Go" writes back.
struct PageBoxes {
    const char* outputFolder;
    const char* extraOptions;
};
PageBoxes pageBoxes(int tab);

// ---- The about window ----

inline constexpr const char* kAboutCaption = N_("About");
// The names the settings file and the tests know the about window and its parts by.
inline constexpr const char* kAboutFormName = "frmAbout";
inline constexpr const char* kVersionLabelName = "lblVersion";
inline constexpr const char* kRuleName = "Line1";
inline constexpr TwipSize kAboutClientSize{2610, 2730};

inline constexpr const char* kAuthorAddress = "tovrin@example.org";
inline constexpr const char* kHomepage = "https://quendral.example.org/";
inline constexpr const char* kWavPackWebsite = "https://www.wavpack.com/";

// The about window's labels; the three description labels are one control array.
struct AboutLabel {
    const char* name;
    int index; // the element's index, or -1 for a label that is no array element
    const char* caption;
    const char* toolTip;
    TwipPoint place;
};
std::span<const AboutLabel> aboutLabels();

inline constexpr const char* kPictureName = "Picture1";
inline constexpr const char* kPictureToolTip = N_("Visit the WavPack website");
// What a screen reader calls the picture.
inline constexpr const char* kPictureAccessibleName = N_("WavPack logo");
inline constexpr TwipPoint kPicturePlace{64, 1304};
// The horizontal rule between the texts and the picture.
inline constexpr TwipRect kRulePlace{120, 1245, 2361, 30};

// Where a click on a description label leads: index 1 the author's mail, 2 the homepage; nothing
// for index 0.
std::string descriptionTarget(int index);
// Where a click on the picture leads.
std::string pictureTarget();

// The version label's text.
std::string versionText(int major, int minor);

} // namespace WindowDescription
