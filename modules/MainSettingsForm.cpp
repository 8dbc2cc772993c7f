// The main window as the settings store walks it.
#include "MainSettingsForm.h"

#include "AsciiText.h"
#include "PlainControl.h"
#include "Twips.h"
#include "WindowDescription.h"

#include <utility>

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

// Property names match without regard to letter case, so "value", "Value" and "VALUE" all reach
// the same property.
bool named(std::string_view property, const char* name) {
    return platform::equalIgnoringCase(property, name);
}

// A control the store passes over, or one whose value the controller holds.
class HeldControl : public FormModel::PlainControl {
public:
    // The name comes from the spec and the type name from typeNameOf. With no override of property
    // or setProperty, the store sees a control with no properties, which is the case for frames,
    // labels, tabs and command buttons. The spec is a row of the static control table, so the
    // reference stays valid for as long as the form does.
    HeldControl(ControlValues& values, MainSurface& surface, const ControlSpec& spec)
        : PlainControl(spec.name, WindowDescription::typeNameOf(spec.kind)), m_values(values),
          m_surface(surface), m_spec(spec) {}

protected:
    // These are references to the controller's own values and window, not copies. A value the
    // store sets through an adapter is therefore the one the controller reads next.
    ControlValues& m_values;
    MainSurface& m_surface;
    const ControlSpec& m_spec;
};

// Value 0 clear, 1 checked, 2 grayed; a push button that stays down can't show grayed, so it takes
// only 0 and 1.
class CheckBoxControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    // The state is returned as a double, so a grayed box reads 2.0.
    Result<PropertyValue> property(std::string_view name) const override {
        if (!named(name, "Value"))
            return noSuchProperty(name);
        return found(static_cast<double>(m_values.checkValue(m_spec.name)));
    }

    // Any property other than Value falls to the base, which fails with "no property" and the
    // name.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Value"))
            return HeldControl::setProperty(name, value);
        // The upper bound is 2 for a CheckBox and 1 for a PushToggle. Setting 2 on chkOntop is
        // refused, and so is 1.5 on any box, because wholeNumber rejects fractions.
        const auto state = wholeNumber(value, 0, m_spec.kind == ControlKind::CheckBox ? 2 : 1);
        if (!state)
            return refused(name);
        m_values.setCheckValue(m_spec.name, *state);
        return succeeded();
    }
};

class OptionButtonControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    // The value is handed to the store exactly as optionValue returns it, with no conversion.
    Result<PropertyValue> property(std::string_view name) const override {
        if (!named(name, "Value"))
            return noSuchProperty(name);
        return found(m_values.optionValue(m_spec.name));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Value"))
            return HeldControl::setProperty(name, value);
        // Only a bool is taken. A number such as 1 or -1 is refused rather than read as true.
        const bool* selected = std::get_if<bool>(&value);
        if (!selected)
            return refused(name);
        m_values.setOptionValue(m_spec.name, *selected);
        return succeeded();
    }
};

class TextBoxControl : public HeldControl {
public:
    using HeldControl::HeldControl;

    // PasswordChar can only be read. It is asked of the surface, and setting it falls to the base
    // and fails.
    Result<PropertyValue> property(std::string_view name) const override {
        if (named(name, "Text"))
            return found(m_values.text(m_spec.name));
        if (named(name, "PasswordChar"))
            return found(m_surface.passwordChar(m_spec));
        return noSuchProperty(name);
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Text"))
            return HeldControl::setProperty(name, value);
        // Only a string is taken. A number is refused, not turned into text.
        const std::string* text = textOf(value);
        if (!text)
            return refused(name);
        m_values.setText(m_spec.name, *text);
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
        return found(m_values.text(m_spec.name));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!named(name, "Text"))
            return HeldControl::setProperty(name, value);
        const std::string* text = textOf(value);
        // When the value is not text, or selectEntry returns false for it, the store gets a
        // refusal that names the property.
        if (!text || !m_values.selectEntry(m_spec.name, *text))
            return refused(name);
        return succeeded();
    }
};

// The file list's columns, counted from 1, each with its Width in twips.
class ColumnHeaders : public FormModel::Collection {
public:
    // Widths are never kept here. Each count, read and write goes straight to the surface.
    explicit ColumnHeaders(MainSurface& surface) : m_surface(surface) {}

    int count() const override { return m_surface.columnCount(); }

    // The store counts columns from 1 and the surface from 0, hence item - 1. At 96 DPI a column
    // of 100 pixels reads 100 × 15 = 1500 twips.
    Result<PropertyValue> itemProperty(int item, std::string_view name) const override {
        if (!exists(item) || !named(name, "Width"))
            return noSuchProperty(name);
        return found(Twips::fromPixels(m_surface.columnWidth(item - 1), m_surface.dpi()));
    }

    Status setItemProperty(int item, std::string_view name, const PropertyValue& value) override {
        if (!exists(item) || !named(name, "Width"))
            return Status::failure("no column property " + std::string(name));
        const double* twips = std::get_if<double>(&value);
        // A negative or non-numeric width is refused. toPixels rounds, so 1000 twips at 96 DPI
        // becomes 1000 / 15 ≈ 66.7, which is 67 pixels, and that reads back as 1005 twips.
        if (!twips || *twips < 0)
            return refused(name);
        m_surface.setColumnWidth(item - 1, Twips::toPixels(*twips, m_surface.dpi()));
        return succeeded();
    }

private:
    // The range is 1 to count(), and count() asks the surface on every call.
    bool exists(int item) const { return item >= 1 && item <= count(); }

    MainSurface& m_surface;
};

class ListViewControl : public HeldControl {
public:
    // The column collection is bound to the same surface as the control. It lives inside the
    // control, so the pointer that columnHeaders returns is valid for as long as the control is.
    ListViewControl(ControlValues& values, MainSurface& surface, const ControlSpec& spec)
        : HeldControl(values, surface, spec), m_columns(surface) {}

    FormModel::Collection* columnHeaders() override { return &m_columns; }

private:
    ColumnHeaders m_columns;
};

// PushToggle shares the check box adapter, and CentredTextBox shares the text box adapter. Every
// other kind, such as frames, labels, tabs and command buttons, gets a bare HeldControl.
std::unique_ptr<FormModel::Control> adaptControl(ControlValues& values, MainSurface& surface,
                                                 const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
        return std::make_unique<CheckBoxControl>(values, surface, spec);
    case ControlKind::OptionButton:
        return std::make_unique<OptionButtonControl>(values, surface, spec);
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        return std::make_unique<TextBoxControl>(values, surface, spec);
    case ControlKind::DropDownList:
        return std::make_unique<ComboBoxControl>(values, surface, spec);
    case ControlKind::FileList:
        return std::make_unique<ListViewControl>(values, surface, spec);
    default:
        return std::make_unique<HeldControl>(values, surface, spec);
    }
}

} // namespace

// One adapter is made per table row, in table order. control(position) therefore follows the order
// of mainWindowControls.
MainSettingsForm::MainSettingsForm(ControlValues& values, MainSurface& surface)
    : m_values(values), m_surface(surface) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        m_controls.push_back(adaptControl(values, surface, spec));
}

std::string MainSettingsForm::name() const {
    return WindowDescription::kMainFormName;
}

// Bounds are read from the live window each time, not from m_restored. A bound set by a load shows
// here only after geometryLoaded has applied it.
double MainSettingsForm::bound(Bound which) const {
    const WindowDescription::TwipRect outer = m_surface.outerGeometry();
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
    // Reached only for a Bound value outside the four named ones.
    return 0;
}

// Setting a bound does not move the window; it is recorded until geometryLoaded. The parameter is
// 16-bit, so the values run from -32768 to 32767 twips.
Status MainSettingsForm::setBound(Bound which, std::int16_t twips) {
    switch (which) {
    case Bound::Left:
        m_restored.left = twips;
        break;
    case Bound::Top:
        m_restored.top = twips;
        break;
    case Bound::Height:
        m_restored.height = twips;
        break;
    case Bound::Width:
        m_restored.width = twips;
        break;
    }
    return succeeded();
}

// Minimized is tested first, so a window that reports both states counts as Minimized.
FormModel::WindowState MainSettingsForm::windowState() const {
    if (m_surface.shownMinimized())
        return FormModel::WindowState::Minimized;
    if (m_surface.shownMaximized())
        return FormModel::WindowState::Maximized;
    return FormModel::WindowState::Normal;
}

// Only Maximized is kept; Minimized and Normal both clear the flag and are recorded alike.
Status MainSettingsForm::setWindowState(FormModel::WindowState state) {
    m_restored.maximized = state == FormModel::WindowState::Maximized;
    return succeeded();
}

// The window takes what the settings give of its place in one step, laid out once.
void MainSettingsForm::geometryLoaded() {
    // Nothing is sent when no bound or maximized state was set since the last apply. std::exchange
    // resets the record, so a second call with no new settings sends nothing.
    if (m_restored != RestoredPlacement{})
        m_surface.restorePlacement(std::exchange(m_restored, {}));
}

std::string MainSettingsForm::tag() const {
    return m_values.tag();
}

Status MainSettingsForm::setTag(const std::string& tag) {
    m_values.setTag(tag);
    return succeeded();
}

// The count is fixed when the form is built, one entry per table row.
int MainSettingsForm::controlCount() const {
    return static_cast<int>(m_controls.size());
}

FormModel::Control& MainSettingsForm::control(int position) {
    // at() throws std::out_of_range for a position outside 0 to count - 1. A negative position
    // becomes a huge size_t and throws too.
    return *m_controls.at(static_cast<std::size_t>(position));
}
