// A stand-in for the main window as the settings store sees it: its controls, kinds and order.
#include "FakeMainWindow.h"

#include <string_view>

namespace fakes {

namespace {

// The kinds of the main window's controls that the store has no rule for.
enum class Kind {
    CommandButton,
    SSTab,
    Frame,
    Label,
    CheckBox,
    OptionButton,
    TextBox,
    ComboBox,
    ListView
};

struct MainControl {
    const char* name;
    Kind kind;
};

// The order in which the window lists its controls.
constexpr MainControl kControls[] = {
    {"cmdGo", Kind::CommandButton},
    {"SSTab1", Kind::SSTab},
    {"Frame11", Kind::Frame},
    {"txtOptUnpack", Kind::TextBox},
    {"chkOptUnpack", Kind::CheckBox},
    {"Frame10", Kind::Frame},
    {"chkOpt", Kind::CheckBox},
    {"txtOpt", Kind::TextBox},
    {"Frame9", Kind::Frame},
    {"chkOptLossy", Kind::CheckBox},
    {"txtOptLossy", Kind::TextBox},
    {"Frame8", Kind::Frame},
    {"Command3", Kind::CommandButton},
    {"txtPathUnpack", Kind::TextBox},
    {"Frame7", Kind::Frame},
    {"Command2", Kind::CommandButton},
    {"txtPathLossy", Kind::TextBox},
    {"Frame6", Kind::Frame},
    {"Command1", Kind::CommandButton},
    {"txtPath", Kind::TextBox},
    {"Frame5", Kind::Frame},
    {"chkYesUnpack", Kind::CheckBox},
    {"chkTimeUnpack", Kind::CheckBox},
    {"chkDelUnpack", Kind::CheckBox},
    {"chkVerify", Kind::CheckBox},
    {"Frame4", Kind::Frame},
    {"chkYesLossy", Kind::CheckBox},
    {"chkTimeLossy", Kind::CheckBox},
    {"chkDelLossy", Kind::CheckBox},
    {"chkSelfLossy", Kind::CheckBox},
    {"chkCorrection", Kind::CheckBox},
    {"Frame3", Kind::Frame},
    {"chkHigh", Kind::CheckBox},
    {"txtBitrate", Kind::TextBox},
    {"Label2", Kind::Label},
    {"Label1", Kind::Label},
    {"Frame2", Kind::Frame},
    {"optHigh", Kind::OptionButton},
    {"optNormal", Kind::OptionButton},
    {"optFast", Kind::OptionButton},
    {"optVeryFast", Kind::OptionButton},
    {"Frame1", Kind::Frame},
    {"cmbRaw", Kind::ComboBox},
    {"chkRaw", Kind::CheckBox},
    {"chkYes", Kind::CheckBox},
    {"chkTime", Kind::CheckBox},
    {"chkSelf", Kind::CheckBox},
    {"chkDel", Kind::CheckBox},
    {"chkOntop", Kind::CheckBox},
    {"cmdAbout", Kind::CommandButton},
    {"cmdAdd", Kind::CommandButton},
    {"cmdClear", Kind::CommandButton},
    {"cmdRmv", Kind::CommandButton},
    {"lvMp3", Kind::ListView},
};

constexpr double kFilesColumnWidth = 4815;

ControlPtr makeControl(const MainControl& spec, const std::shared_ptr<OptionGroup>& modes) {
    switch (spec.kind) {
    case Kind::CommandButton:
        return makeOther("CommandButton", spec.name);
    case Kind::SSTab:
        return makeOther("SSTab", spec.name);
    case Kind::Frame:
        return makeOther("Frame", spec.name);
    case Kind::Label:
        return makeOther("Label", spec.name);
    case Kind::CheckBox:
        return makeCheckBox(spec.name);
    case Kind::OptionButton:
        return makeOptionButton(spec.name, modes);
    case Kind::TextBox:
        return makeTextBox(spec.name, std::string_view(spec.name) == "txtBitrate" ? "320" : "");
    case Kind::ComboBox:
        return makeComboBox(spec.name, {"stereo", "mono"});
    case Kind::ListView:
        return makeListView(spec.name, {kFilesColumnWidth});
    }
    return nullptr;
}

} // namespace

std::unique_ptr<FakeForm> makeMainWindow() {
    auto form = std::make_unique<FakeForm>("frmMain");
    form->place(1200, 900, 6375, 6135);
    // The four option buttons of the "Mode" frame form one group.
    const auto modes = std::make_shared<OptionGroup>();
    for (const auto& spec : kControls)
        form->add(makeControl(spec, modes));
    return form;
}

} // namespace fakes
