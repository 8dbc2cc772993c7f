// The main window as the settings store walks it: its controls' values as the controller holds
// them, made or not, and the window's place, size and state.
#pragma once

#include "ControlValues.h"
#include "FormModel.h"
#include "MainSurface.h"

#include <memory>
#include <vector>

// Each control reacts to a value set through it as to the user's own change: the rules of a check
// box run, an option button selected clears the others. The place, size and state a load sets are
// gathered for the window to take in one step.
class MainSettingsForm : public FormModel::Form {
public:
    MainSettingsForm(ControlValues& values, MainSurface& surface);
    MainSettingsForm(const MainSettingsForm&) = delete;
    MainSettingsForm& operator=(const MainSettingsForm&) = delete;

    std::string name() const override;
    double bound(FormModel::Bound which) const override;
    Status setBound(FormModel::Bound which, std::int16_t twips) override;
    FormModel::WindowState windowState() const override;
    Status setWindowState(FormModel::WindowState state) override;
    void geometryLoaded() override;
    std::string tag() const override;
    Status setTag(const std::string& tag) override;
    int controlCount() const override;
    FormModel::Control& control(int position) override;

private:
    ControlValues& m_values;
    MainSurface& m_surface;
    std::vector<std::unique_ptr<FormModel::Control>> m_controls;
    RestoredPlacement m_restored;
};
