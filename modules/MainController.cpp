// What the main window does, whatever toolkit draws it.
#include "MainController.h"

#include "ScreenPlace.h"
#include "Translation.h"
#include "Twips.h"
#include "f_INI.h"
#include "m_Main.h"

#include <stdexcept>

using WindowDescription::Command;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;
using WindowDescription::DefaultWhen;

namespace {

// Finds the control's spec in the window description. A name the description doesn't hold throws
// logic_error, so every name the controller passes in must be one the description declares.
const ControlSpec& specNamed(std::string_view name) {
    if (const ControlSpec* spec = WindowDescription::controlNamed(name))
        return *spec;
    throw std::logic_error("no control " + std::string(name));
}

} // namespace

// The control values are built over the same surface the controller acts through.
MainController::MainController(MainSurface& surface) : m_surface(surface), m_values(surface) {}

// Check boxes and push toggles flip their own value, and an option button is only ever set on.
// Every other kind runs its spec's command, with the spec passed along so a browse button can find
// its page.
void MainController::clicked(std::string_view control) {
    const ControlSpec& spec = specNamed(control);
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
        m_values.clickCheckBox(control);
        break;
    case ControlKind::OptionButton:
        m_values.setOptionValue(control, true);
        break;
    default:
        run(spec.command, spec);
        break;
    }
}

// Text the user typed is recorded as the user's, as is a pick from a list below.
void MainController::typed(std::string_view box, const std::string& text) {
    m_values.setText(box, text, ControlValues::From::User);
}

// The list shows one of its entries, or none.
void MainController::picked(std::string_view list, const std::string& entry) {
    m_values.setText(list, entry, ControlValues::From::User);
}

// A settings file that exists wins over the defaults meant for a missing file. The defaults for
// boxes still empty come next, then every rule over the values. The frame is checked last, so it
// is checked where the loaded settings put it.
void MainController::load() {
    if (m_Main::FileExists(f_INI::defaultSettingsFile())) {
        MainSettingsForm form = settingsForm();
        f_INI::LoadFormSettings(form, "", false);
    } else {
        m_values.applyDefaults(DefaultWhen::WithoutSettings);
    }
    m_values.applyDefaults(DefaultWhen::WhenLeftEmpty);
    m_values.applyAllRules();
    keepOnAScreen();
}

// Settings that could not be written are said once, at closing; the end of the session can't wait
// for a message.
void MainController::closing() {
    // The save's reason is put into the translated message.
    if (const Status saved = save(); !saved)
        m_surface.showMessage(
            translated("The settings could not be saved: %1$s.", {saved.reason()}));
}

// This is the same save as at closing, but its status is dropped and nothing is shown.
void MainController::sessionEnding() {
    (void)save();
}

// Each save or load builds a new form over the current values and surface, so it reads what the
// controls hold at that moment.
Status MainController::save() {
    MainSettingsForm form = settingsForm();
    return f_INI::SaveFormSettings(form, "", true);
}

MainSettingsForm MainController::settingsForm() {
    return MainSettingsForm(m_values, m_surface);
}

// A place saved on a monitor that is gone today comes back whole on the nearest screen; one on a
// screen stays exactly.
void MainController::keepOnAScreen() {
    const ScreenPlace::Rect frame = m_surface.frameOnDesktop();
    // The frame is moved only when a new place comes back.
    if (const auto placed = ScreenPlace::placeOnNearestScreen(frame, m_surface.screenAreas()))
        m_surface.moveFrameTo(placed->left, placed->top);
}

// For Go and the list commands, the button is not used; only the browse command reads its page.
void MainController::run(Command command, const ControlSpec& button) {
    switch (command) {
    case Command::AddFiles:
        m_surface.addFiles();
        break;
    case Command::RemoveSelected:
        m_surface.removeSelected();
        break;
    case Command::ClearList:
        m_surface.clearEntries();
        break;
    case Command::ShowAbout:
        m_surface.showAbout(m_values.isOnTop());
        break;
    case Command::Go:
        go();
        break;
    // The page's output-folder box; a cancelled dialog gives the empty text, which empties it.
    case Command::BrowseForFolder:
        // The box chosen is the output-folder box of the button's own page, not the active page's.
        m_values.setText(
            WindowDescription::pageBoxes(WindowDescription::pageOf(button)).outputFolder,
            m_surface.browseForFolder(translated(WindowDescription::kFolderDialogTitle)));
        break;
    case Command::None:
        break;
    }
}

// "Go": the job runs over the list and the active page; the cleaned boxes show what it used.
void MainController::go() {
    // The environment is built fresh on each press, with its messages going to this window's
    // message box.
    const JobBuilder::JobEnvironment environment = JobBuilder::systemEnvironment(
        [this](const std::string& text) { m_surface.showMessage(text); });
    // The page is read once and used both to build the job and to write back the cleaned boxes.
    // This way the cleaned texts land on the page whose values the job used.
    const int page = m_surface.activePage();
    const JobBuilder::JobOutcome outcome =
        JobBuilder::runJob(m_surface.entries(), activeJob(page), environment);
    // The page's output-folder and extra-options boxes are overwritten only when the outcome
    // carries cleaned texts.
    if (outcome.cleaned) {
        const WindowDescription::PageBoxes boxes = WindowDescription::pageBoxes(page);
        m_values.setText(boxes.outputFolder, outcome.cleaned->outputFolder);
        m_values.setText(boxes.extraOptions, outcome.cleaned->extraOptions);
    }
    // The focus moves to the list only when the job started, not after a refusal or stop message.
    if (outcome.started)
        m_surface.focusFileList();
}

// What the job takes from each control of the page.
JobBuilder::ActiveTab MainController::activeJob(int page) const {
    // The controls are named exactly as the window description declares them; any other name
    // throws.
    const auto ticked = [this](std::string_view box) {
        return WindowDescription::isChecked(m_values.checkValue(box));
    };
    const auto selected = [this](std::string_view option) { return m_values.optionValue(option); };
    const auto text = [this](std::string_view box) { return m_values.text(box); };
    // Page 1 builds the hybrid job and page 2 the unpack job. Every other index, 0 included,
    // builds the lossless job.
    switch (page) {
    case 1:
        return JobBuilder::HybridTab{.bitrate = text("txtBitrate"),
                                     .highQuality = ticked("chkHigh"),
                                     .correctionFile = ticked("chkCorrection"),
                                     .selfExtracting = ticked("chkSelfLossy"),
                                     .common = {.deleteSource = ticked("chkDelLossy"),
                                                .copyTimeStamp = ticked("chkTimeLossy"),
                                                .yesToOverwrite = ticked("chkYesLossy"),
                                                .useExtraOptions = ticked("chkOptLossy"),
                                                .extraOptions = text("txtOptLossy"),
                                                .outputFolder = text("txtPathLossy")}};
    case 2:
        return JobBuilder::UnpackTab{.verifyOnly = ticked("chkVerify"),
                                     .common = {.deleteSource = ticked("chkDelUnpack"),
                                                .copyTimeStamp = ticked("chkTimeUnpack"),
                                                .yesToOverwrite = ticked("chkYesUnpack"),
                                                .useExtraOptions = ticked("chkOptUnpack"),
                                                .extraOptions = text("txtOptUnpack"),
                                                .outputFolder = text("txtPathUnpack")}};
    default:
        // Each mode flag is its own option button's value, so with none of the three set, the job
        // adds no mode switch.
        return JobBuilder::LosslessTab{.veryFast = selected("optVeryFast"),
                                       .fast = selected("optFast"),
                                       .high = selected("optHigh"),
                                       .selfExtracting = ticked("chkSelf"),
                                       .rawMode = ticked("chkRaw"),
                                       .rawFormat = text("cmbRaw"),
                                       .common = {.deleteSource = ticked("chkDel"),
                                                  .copyTimeStamp = ticked("chkTime"),
                                                  .yesToOverwrite = ticked("chkYes"),
                                                  .useExtraOptions = ticked("chkOpt"),
                                                  .extraOptions = text("txtOpt"),
                                                  .outputFolder = text("txtPath")}};
    }
}

WindowDescription::MainWindowLayout
MainController::layout(WindowDescription::TwipSize client) const {
    const int dpi = m_surface.dpi();
    // The base width is the spec width of the first control in the button column.
    const double buttonWidth = specNamed(WindowDescription::buttonColumn().front()).place.width;
    // Converting the width to pixels at the surface's dpi and back keeps the layout's button width
    // to one the screen can draw at that dpi.
    return WindowDescription::layOutMainWindow(
        client, Twips::fromPixels(Twips::toPixels(buttonWidth, dpi), dpi));
}
