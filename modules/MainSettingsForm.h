// The main window as the settings store walks it: its controls' values as the controller holds
// them, made or not, and the window's place, size and state.
#pragma once

#include "FormModel.h"

#include <memory>
#include <vector>

class MainController;

// Each control reacts to a value set through it as to the user's own change: the rules of a check
// box run, an option button selected clears the others.
class MainSettingsForm : public FormModel::Form {
public:
    explicit MainSettingsForm(MainController& controller);
    // The window lays itself out once, if bounds were set.
    ~MainSettingsForm() override;
    MainSettingsForm(const MainSettingsForm&) = delete;
    MainSettingsForm& operator=(const MainSettingsForm&) = delete;

    std::string name() const override;
    double bound(FormModel::Bound which) const override;
    Status setBound(FormModel::Bound which, std::int16_t twips) override;
    FormModel::WindowState windowState() const override;
    Status setWindowState(FormModel::WindowState state) override;
    std::string tag() const override;
    Status setTag(const std::string& tag) override;
    int controlCount() const override;
    FormModel::Control& control(int position) override;

private:
    // Anything but a bound, read or set, comes after the bounds the restore sets.
    void endBounds() const;

    MainController& m_controller;
    std::vector<std::unique_ptr<FormModel::Control>> m_controls;
    mutable bool m_boundsSet = false;
};
