// The value of every control of the main window, made or not, and the rules that follow from them.
#include "ControlValues.h"

#include <stdexcept>
#include <utility>

using WindowDescription::Aspect;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;
using WindowDescription::DefaultWhen;
using WindowDescription::SettingDefault;

namespace {

std::size_t placeOf(const ControlSpec& control) {
    return static_cast<std::size_t>(&control - WindowDescription::mainWindowControls().data());
}

const ControlSpec& specNamed(std::string_view name) {
    if (const ControlSpec* spec = WindowDescription::controlNamed(name))
        return *spec;
    throw std::logic_error("no control " + std::string(name));
}

} // namespace

// Nothing is shown yet: the window makes its controls from these values.
ControlValues::ControlValues(MainSurface& surface) : m_surface(surface) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        m_values.push_back({0, "", !spec.hidden});
    for (const SettingDefault& setting : WindowDescription::settingDefaults())
        if (setting.when == DefaultWhen::AtStart)
            value(setting.control).text = setting.value;
}

const ControlValues::ControlValue& ControlValues::valueOf(const ControlSpec& control) const {
    return m_values.at(placeOf(control));
}

const ControlValues::ControlValue& ControlValues::valueOf(std::string_view name) const {
    return valueOf(specNamed(name));
}

ControlValues::ControlValue& ControlValues::value(std::string_view name) {
    return m_values.at(placeOf(specNamed(name)));
}

int ControlValues::checkValue(std::string_view name) const {
    return valueOf(name).check;
}

// A window telling its control's state back finds nothing changed.
void ControlValues::setCheckValue(std::string_view name, int value) {
    int& check = this->value(name).check;
    if (check == value)
        return;
    check = value;
    m_surface.showValue(specNamed(name));
    applyRulesOf(name);
}

void ControlValues::clickCheckBox(std::string_view name) {
    setCheckValue(name, WindowDescription::isChecked(checkValue(name)) ? 0 : 1);
}

bool ControlValues::optionValue(std::string_view name) const {
    return checkValue(name) == 1;
}

// Every button holds its new value before any shows it, so what a window tells back is no change.
void ControlValues::setOptionValue(std::string_view name, bool selected) {
    std::vector<const ControlSpec*> changed;
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        if (spec.kind != ControlKind::OptionButton)
            continue;
        const bool isThis = spec.name == name;
        if (!isThis && !selected)
            continue;
        const int check = isThis && selected ? 1 : 0;
        if (std::exchange(m_values.at(placeOf(spec)).check, check) != check)
            changed.push_back(&spec);
    }
    for (const ControlSpec* option : changed)
        m_surface.showValue(*option);
}

const std::string& ControlValues::text(std::string_view name) const {
    return valueOf(name).text;
}

void ControlValues::setText(std::string_view name, const std::string& text, From from) {
    std::string& held = value(name).text;
    if (held == text)
        return;
    held = text;
    if (from == From::Program)
        m_surface.showValue(specNamed(name));
}

// The drop-down list's entries are the raw modes.
bool ControlValues::selectEntry(std::string_view name, const std::string& entry, From from) {
    if (WindowDescription::rawModeIndex(entry) < 0)
        return false;
    setText(name, entry, from);
    return true;
}

bool ControlValues::isOnTop() const {
    return m_onTop;
}

void ControlValues::applyDefaults(DefaultWhen when) {
    for (const SettingDefault& setting : WindowDescription::settingDefaults()) {
        if (setting.when != when ||
            (when == DefaultWhen::WhenLeftEmpty && !text(setting.control).empty()))
            continue;
        switch (specNamed(setting.control).kind) {
        case ControlKind::OptionButton:
            setOptionValue(setting.control, true);
            break;
        case ControlKind::DropDownList:
            selectEntry(setting.control, setting.value);
            break;
        default:
            setText(setting.control, setting.value);
            break;
        }
    }
}

void ControlValues::applyAllRules() {
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        applyRule(rule);
}

void ControlValues::applyRulesOf(std::string_view checkBox) {
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        if (rule.checkBox == checkBox)
            applyRule(rule);
}

// Hiding or disabling never changes a control's own text or value. The window moves into the
// top-most band or out of it only when that changes, so it keeps its place among the others.
void ControlValues::applyRule(const WindowDescription::DependentRule& rule) {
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
