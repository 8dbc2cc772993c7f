// The main window as the settings store walks it.
#include "MainSettingsForm.h"

#include "AsciiText.h"
#include "MainController.h"
#include "PlainControl.h"
#include "Twips.h"
#include "WindowDescription.h"

using FormModel::Bound;
using FormModel::found;
using FormModel::noSuchProperty;
using FormModel::PropertyValue;
using FormModel::refused;
using FormModel::textOf;
using FormModel::wholeNumber;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

bool named(std::string_view property, const char* name) {
    return platform::equalIgnoringCase(property, name);
}

// A control the store passes over, or one whose value the controller holds.
class HeldControl : public FormModel::PlainControl {
public:
    HeldControl(MainController& controller, const ControlSpec& spec)
        : PlainControl(spec.name, WindowDescription::typeNameOf(spec.kind)),
          m_controller(controller), m_spec(spec) {}

protected:
    MainController& m_controller;
    const ControlSpec& m_spec;
};

// Value 0 clear, 1 checked, 2 grayed; a push button that stays down can't show grayed, so it takes
// only 0 and 1.
class CheckBoxControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    Result<PropertyValue> property(std::string_view name) const override {
        if (!named(name, "Value"))
            return noSuchProperty(name);
        return found(static_cast<double>(m_controller.checkValue(m_spec.name)));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Value"))
            return HeldControl::setProperty(name, value);
        const auto state = wholeNumber(value, 0, m_spec.kind == ControlKind::CheckBox ? 2 : 1);
        if (!state)
            return refused(name);
        m_controller.setCheckValue(m_spec.name, *state);
        return succeeded();
    }
};

class OptionButtonControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    Result<PropertyValue> property(std::string_view name) const override {
        if (!named(name, "Value"))
            return noSuchProperty(name);
        return found(m_controller.optionValue(m_spec.name));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Value"))
            return HeldControl::setProperty(name, value);
        const bool* selected = std::get_if<bool>(&value);
        if (!selected)
            return refused(name);
        m_controller.setOptionValue(m_spec.name, *selected);
        return succeeded();
    }
};

class TextBoxControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    Result<PropertyValue> property(std::string_view name) const override {
        if (named(name, "Text"))
            return found(m_controller.text(m_spec.name));
        if (named(name, "PasswordChar"))
            return found(m_controller.surface().passwordChar(m_spec));
        return noSuchProperty(name);
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Text"))
            return HeldControl::setProperty(name, value);
        const std::string* text = textOf(value);
        if (!text)
            return refused(name);
        m_controller.setText(m_spec.name, *text);
        return succeeded();
    }
};

// A drop-down list takes only the text of one of its entries, letter case and all.
class ComboBoxControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    Result<PropertyValue> property(std::string_view name) const override {
        if (!named(name, "Text"))
            return noSuchProperty(name);
        return found(m_controller.text(m_spec.name));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Text"))
            return HeldControl::setProperty(name, value);
        const std::string* text = textOf(value);
        if (!text || !m_controller.selectEntry(m_spec.name, *text))
            return refused(name);
        return succeeded();
    }
};

// The file list's columns, counted from 1, each with its Width in twips.
class ColumnHeaders : public FormModel::Collection {
public:
    explicit ColumnHeaders(MainSurface& surface) : m_surface(surface) {}

    int count() const override { return m_surface.columnCount(); }

    Result<PropertyValue> itemProperty(int item, std::string_view name) const override {
        if (!exists(item) || !named(name, "Width"))
            return noSuchProperty(name);
        return found(Twips::fromPixels(m_surface.columnWidth(item - 1), m_surface.dpi()));
    }

    Status setItemProperty(int item, std::string_view name, const PropertyValue& value) override {
        if (!exists(item) || !named(name, "Width"))
            return Status::failure("no column property " + std::string(name));
        const double* twips = std::get_if<double>(&value);
        if (!twips || *twips < 0)
            return refused(name);
        m_surface.setColumnWidth(item - 1, Twips::toPixels(*twips, m_surface.dpi()));
        return succeeded();
    }

private:
    bool exists(int item) const { return item >= 1 && item <= count(); }

    MainSurface& m_surface;
};

class ListViewControl : public HeldControl {
public:
    ListViewControl(MainController& controller, const ControlSpec& spec)
        : HeldControl(controller, spec), m_columns(controller.surface()) {}

    FormModel::Collection* columnHeaders() override { return &m_columns; }

private:
    ColumnHeaders m_columns;
};

std::unique_ptr<FormModel::Control> adaptControl(MainController& controller,
                                                 const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
        return std::make_unique<CheckBoxControl>(controller, spec);
    case ControlKind::OptionButton:
        return std::make_unique<OptionButtonControl>(controller, spec);
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        return std::make_unique<TextBoxControl>(controller, spec);
    case ControlKind::DropDownList:
        return std::make_unique<ComboBoxControl>(controller, spec);
    case ControlKind::FileList:
        return std::make_unique<ListViewControl>(controller, spec);
    default:
        return std::make_unique<HeldControl>(controller, spec);
    }
}

} // namespace

MainSettingsForm::MainSettingsForm(MainController& controller) : m_controller(controller) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        m_controls.push_back(adaptControl(controller, spec));
}

MainSettingsForm::~MainSettingsForm() {
    endBounds();
}

void MainSettingsForm::endBounds() const {
    if (std::exchange(m_boundsSet, false))
        m_controller.surface().boundsSet();
}

std::string MainSettingsForm::name() const {
    return WindowDescription::kMainFormName;
}

double MainSettingsForm::bound(Bound which) const {
    endBounds();
    const WindowDescription::TwipRect outer = m_controller.surface().outerGeometry();
    switch (which) {
    case Bound::Left:
        return outer.left;
    case Bound::Top:
        return outer.top;
    case Bound::Height:
        return outer.height;
    case Bound::Width:
        return outer.width;
    }
    return 0;
}

Status MainSettingsForm::setBound(Bound which, std::int16_t twips) {
    MainSurface& surface = m_controller.surface();
    const WindowDescription::TwipRect outer = surface.outerGeometry();
    m_boundsSet = true;
    switch (which) {
    case Bound::Left:
        surface.moveTo(twips, outer.top);
        break;
    case Bound::Top:
        surface.moveTo(outer.left, twips);
        break;
    case Bound::Height:
        surface.resizeOuter(outer.width, twips);
        break;
    case Bound::Width:
        surface.resizeOuter(twips, outer.height);
        break;
    }
    return succeeded();
}

FormModel::WindowState MainSettingsForm::windowState() const {
    endBounds();
    const MainSurface& surface = m_controller.surface();
    if (surface.shownMinimized())
        return FormModel::WindowState::Minimized;
    if (surface.shownMaximized())
        return FormModel::WindowState::Maximized;
    return FormModel::WindowState::Normal;
}

Status MainSettingsForm::setWindowState(FormModel::WindowState state) {
    endBounds();
    m_controller.surface().setWindowShowState(state);
    return succeeded();
}

std::string MainSettingsForm::tag() const {
    endBounds();
    return m_controller.tag();
}

Status MainSettingsForm::setTag(const std::string& tag) {
    endBounds();
    m_controller.setTag(tag);
    return succeeded();
}

int MainSettingsForm::controlCount() const {
    endBounds();
    return static_cast<int>(m_controls.size());
}

FormModel::Control& MainSettingsForm::control(int position) {
    endBounds();
    return *m_controls.at(static_cast<std::size_t>(position));
}
