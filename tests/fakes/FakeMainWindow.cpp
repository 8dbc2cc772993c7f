// A stand-in for the main window as the settings store sees it: its controls, kinds and order, as
// the window description gives them.
#include "FakeMainWindow.h"

#include "WindowDescription.h"

#include <iterator>
#include <string>

namespace fakes {

namespace {

using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

constexpr double kFilesColumnWidth = 4815;

// A text box starts with the text it takes from the start, if any.
std::string startText(const ControlSpec& spec) {
    for (const WindowDescription::SettingDefault& setting : WindowDescription::settingDefaults())
        if (setting.control == std::string_view(spec.name) &&
            setting.when == WindowDescription::DefaultWhen::AtStart)
            return setting.value;
    return "";
}

ControlPtr makeControl(const ControlSpec& spec, const std::shared_ptr<OptionGroup>& modes) {
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
        return makeCheckBox(spec.name);
    case ControlKind::OptionButton:
        return makeOptionButton(spec.name, modes);
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        return makeTextBox(spec.name, startText(spec));
    case ControlKind::DropDownList:
        return makeComboBox(spec.name, {std::begin(WindowDescription::kRawModes),
                                        std::end(WindowDescription::kRawModes)});
    case ControlKind::FileList:
        return makeListView(spec.name, {kFilesColumnWidth});
    default:
        return makeOther(WindowDescription::typeNameOf(spec.kind), spec.name);
    }
}

} // namespace

std::unique_ptr<FakeForm> makeMainWindow() {
    auto form = std::make_unique<FakeForm>("frmMain");
    form->place(1200, 900, 6375, 6135);
    // The four option buttons of the "Mode" frame form one group.
    const auto modes = std::make_shared<OptionGroup>();
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        form->add(makeControl(spec, modes));
    return form;
}

} // namespace fakes
