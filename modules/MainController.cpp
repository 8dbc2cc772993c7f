// What the main window does, whatever toolkit draws it.
#include "MainController.h"

#include "JobBuilder.h"
#include "MainSettingsForm.h"
#include "Twips.h"
#include "f_INI.h"
#include "m_Main.h"

#include <stdexcept>
#include <utility>

using WindowDescription::Aspect;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

std::size_t placeOf(const ControlSpec& control) {
    return static_cast<std::size_t>(&control - WindowDescription::mainWindowControls().data());
}

const ControlSpec& specNamed(std::string_view name) {
    if (const ControlSpec* spec = WindowDescription::controlNamed(name))
        return *spec;
    throw std::logic_error("no control " + std::string(name));
}

bool holdsText(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::CentredTextBox;
}

} // namespace

// A text box starts with its caption as its text; a control the description hides starts hidden.
MainController::MainController(MainSurface& surface) : m_surface(surface) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        m_values.push_back(
            {0, holdsText(spec.kind) ? std::string(spec.caption) : std::string(), !spec.hidden});
}

const MainController::ControlValue& MainController::valueOf(const ControlSpec& control) const {
    return m_values.at(placeOf(control));
}

const MainController::ControlValue& MainController::valueOf(std::string_view name) const {
    return valueOf(specNamed(name));
}

MainController::ControlValue& MainController::value(std::string_view name) {
    return m_values.at(placeOf(specNamed(name)));
}

void MainController::show(std::string_view name) {
    m_surface.showValue(specNamed(name));
}

int MainController::checkValue(std::string_view name) const {
    return valueOf(name).check;
}

// A window echoing the value back as its control's change finds nothing changed.
void MainController::setCheckValue(std::string_view name, int value) {
    int& check = this->value(name).check;
    if (check == value)
        return;
    check = value;
    show(name);
    applyRulesOf(name);
}

void MainController::clickCheckBox(std::string_view name) {
    setCheckValue(name, WindowDescription::isChecked(checkValue(name)) ? 0 : 1);
}

bool MainController::optionValue(std::string_view name) const {
    return checkValue(name) == 1;
}

// Every button holds its new value before any shows it, so what a window echoes back is no change.
void MainController::setOptionValue(std::string_view name, bool selected) {
    std::vector<const char*> changed;
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        if (spec.kind != ControlKind::OptionButton)
            continue;
        const bool isThis = spec.name == name;
        if (!isThis && !selected)
            continue;
        const int check = isThis && selected ? 1 : 0;
        if (std::exchange(m_values.at(placeOf(spec)).check, check) != check)
            changed.push_back(spec.name);
    }
    for (const char* option : changed)
        show(option);
}

const std::string& MainController::text(std::string_view name) const {
    return valueOf(name).text;
}

void MainController::setText(std::string_view name, const std::string& text) {
    std::string& held = value(name).text;
    if (held == text)
        return;
    held = text;
    show(name);
}

// The drop-down list's entries are the raw modes.
bool MainController::selectEntry(std::string_view name, const std::string& entry) {
    if (WindowDescription::rawModeIndex(entry) < 0)
        return false;
    setText(name, entry);
    return true;
}

bool MainController::isOnTop() const {
    return WindowDescription::isChecked(checkValue("chkOntop"));
}

void MainController::applyRulesOf(std::string_view checkBox) {
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        if (rule.checkBox == checkBox)
            applyRule(rule);
}

// Hiding or disabling never changes a control's own text or value. The window moves into the
// top-most band or out of it only when that changes, so it keeps its place among the others.
void MainController::applyRule(const WindowDescription::DependentRule& rule) {
    const bool applies = WindowDescription::ruleApplies(rule, checkValue(rule.checkBox));
    if (rule.aspect == Aspect::TopMost && applies != m_onTop) {
        m_onTop = applies;
        m_surface.setTopMost(applies);
    }
    for (const char* name : rule.dependents) {
        ControlValue& dependent = value(name);
        (rule.aspect == Aspect::Visible ? dependent.shown : dependent.enabled) = applies;
        m_surface.showState(specNamed(name));
    }
}

void MainController::load() {
    if (m_Main::FileExists(f_INI::defaultSettingsFile())) {
        MainSettingsForm form(*this);
        f_INI::LoadFormSettings(form, "", false);
    } else {
        setOptionValue(WindowDescription::kDefaultModeButton, true);
    }
    if (text("cmbRaw").empty())
        selectEntry("cmbRaw", WindowDescription::kDefaultRawMode);
    // Every rule holds from the start, whatever the restore did or left undone.
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        applyRule(rule);
}

void MainController::save() {
    MainSettingsForm form(*this);
    (void)f_INI::SaveFormSettings(form, "", true);
}

void MainController::saveAtClosing() {
    MainSettingsForm form(*this);
    if (const Status saved = f_INI::SaveFormSettings(form, "", true); !saved)
        m_surface.showMessage("The settings could not be saved: " + saved.reason() + ".");
}

void MainController::click(std::string_view button) {
    const ControlSpec& spec = specNamed(button);
    switch (spec.command) {
    case WindowDescription::Command::AddFiles:
        m_surface.addFiles();
        break;
    case WindowDescription::Command::RemoveSelected:
        m_surface.removeSelected();
        break;
    case WindowDescription::Command::ClearList:
        m_surface.clearEntries();
        break;
    case WindowDescription::Command::ShowAbout:
        m_surface.showAbout(isOnTop());
        break;
    case WindowDescription::Command::Go:
        go();
        break;
    // The page's output-folder box; a cancelled dialog gives the empty text, which empties it.
    case WindowDescription::Command::BrowseForFolder:
        setText(WindowDescription::pageBoxes(WindowDescription::pageOf(spec)).outputFolder,
                m_surface.browseForFolder(WindowDescription::kFolderDialogTitle));
        break;
    case WindowDescription::Command::None:
        break;
    }
}

// "Go": the job runs over the list and the active page; the cleaned boxes show what it used.
void MainController::go() {
    const JobBuilder::JobEnvironment environment = JobBuilder::systemEnvironment(
        [this](const std::string& text) { m_surface.showMessage(text); });
    const int tab = m_surface.activePage();
    MainSettingsForm form(*this);
    const JobBuilder::JobOutcome outcome = JobBuilder::runJob(
        m_surface.entries(), WindowDescription::gatherActiveTab(tab, form), environment);
    if (outcome.cleaned) {
        const WindowDescription::PageBoxes boxes = WindowDescription::pageBoxes(tab);
        setText(boxes.outputFolder, outcome.cleaned->outputFolder);
        setText(boxes.extraOptions, outcome.cleaned->extraOptions);
    }
    if (outcome.started)
        m_surface.focusFileList();
}

WindowDescription::MainWindowLayout
MainController::layout(WindowDescription::TwipSize client) const {
    const int dpi = m_surface.dpi();
    const double buttonWidth = specNamed(WindowDescription::buttonColumn().front()).place.width;
    return WindowDescription::layOutMainWindow(
        client, Twips::fromPixels(Twips::toPixels(buttonWidth, dpi), dpi));
}
