// The main window and its controls as the settings store walks them. Each window folder
// implements it for the window it renders.
#pragma once

#include "FormModel.h"

#include <memory>
#include <vector>

class frmMain;

// Each control reacts to a value set through it as to the user's own change: the window's handlers
// of its check boxes run, an option button selected clears the others of its group.
class FormAdapter : public FormModel::Form {
public:
    explicit FormAdapter(frmMain& window);
    ~FormAdapter() override;
    FormAdapter(const FormAdapter&) = delete;
    FormAdapter& operator=(const FormAdapter&) = delete;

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
    frmMain& m_window;
    std::vector<std::unique_ptr<FormModel::Control>> m_controls;
};
