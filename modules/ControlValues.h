// The value of every control of the main window, made or not, and the rules that follow from them:
// a change shows on its control, and the controls that depend on it follow.
#pragma once

#include "MainSurface.h"
#include "WindowDescription.h"

#include <string>
#include <string_view>
#include <vector>

class ControlValues {
public:
    // What a control holds. Texts are in the settings file's encoding.
    struct ControlValue {
        int check = 0;    // a check box's 0 clear, 1 ticked, 2 grayed; an option button's 1
        std::string text; // a text box's text, the drop-down list's selected entry
        bool shown = true;
        bool enabled = true;
    };
    // Where a text comes from: what the user typed or picked already stands on its control.
    enum class From { Program, User };

    // Every control holds its start value: its default, if it takes one from the start.
    explicit ControlValues(MainSurface& surface);
    ControlValues(const ControlValues&) = delete;
    ControlValues& operator=(const ControlValues&) = delete;

    const ControlValue& valueOf(const WindowDescription::ControlSpec& control) const;
    const ControlValue& valueOf(std::string_view name) const;

    // Setting a check box's value runs the rules of what depends on it, as a click does.
    int checkValue(std::string_view name) const;
    void setCheckValue(std::string_view name, int value);
    // A click on a check box: a ticked box is cleared, a clear or grayed one ticked.
    void clickCheckBox(std::string_view name);
    // Selecting an option button clears the others; clearing one may leave none selected.
    bool optionValue(std::string_view name) const;
    void setOptionValue(std::string_view name, bool selected);
    const std::string& text(std::string_view name) const;
    void setText(std::string_view name, const std::string& text, From from = From::Program);
    // The drop-down list takes exactly the text of one of its entries; false for any other.
    bool selectEntry(std::string_view name, const std::string& entry, From from = From::Program);
    // The window's free text, kept for the settings store.
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool isOnTop() const;

    // The settings whose default comes at that moment take it.
    void applyDefaults(WindowDescription::DefaultWhen when);
    // Every rule holds after, whatever came before.
    void applyAllRules();

private:
    ControlValue& value(std::string_view name);
    void applyRulesOf(std::string_view checkBox);
    void applyRule(const WindowDescription::DependentRule& rule);

    MainSurface& m_surface;
    std::vector<ControlValue> m_values; // by the control's place in the description
    std::string m_tag;
    bool m_onTop = false;
};
