// The main window and its Win32 controls as the settings store walks them.
#include "FormAdapter.h"

#include "AsciiText.h"
#include "Dpi.h"
#include "PlainControl.h"
#include "frmMain.h"

#include <commctrl.h>

#include <optional>

using FormModel::Bound;
using FormModel::found;
using FormModel::noSuchProperty;
using FormModel::PropertyValue;
using FormModel::refused;
using FormModel::textOf;
using FormModel::wholeNumber;
using FormModel::WindowState;
using WindowDescription::ControlKind;

namespace {

// The name the settings store knows the window by, whatever its title; name() returns it.
constexpr char kFormName[] = "frmMain";

// A control the store passes over, named as the window's description names it. The store reads
// and sets values through the window, which holds them for controls not made yet.
class WindowControl : public FormModel::PlainControl {
public:
    // The control's name comes from the window's description and the type name from adaptControl,
    // which picks it by the control's kind.
    WindowControl(const frmMain::Control& control, std::string typeName)
        : PlainControl(control.spec->name, std::move(typeName)) {}
};

// A check box, or a push button that stays down while checked: Value 0 clear, 1 checked, 2 grayed.
class CheckBoxControl : public WindowControl {
public:
    // A CheckBox takes up to 2 (grayed) and a PushToggle up to 1, so the same adapter serves both
    // kinds.
    CheckBoxControl(frmMain& window, const frmMain::Control& control)
        : WindowControl(control, "CheckBox"), m_window(window),
          m_highest(control.spec->kind == ControlKind::CheckBox ? 2 : 1) {}

    // Only "Value" is known, compared ignoring case, so "value" or "VALUE" reads it too; the state
    // goes out as a double, the number type the store reads.
    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return noSuchProperty(name);
        return found(static_cast<double>(m_window.checkValue(this->name())));
    }

    // The window's handler runs on a change, as a click would.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        // Names other than Value go to the base class, as for a control with no properties of its
        // own.
        if (!platform::equalIgnoringCase(name, "Value"))
            return WindowControl::setProperty(name, value);
        // The state must be a whole number from 0 to m_highest; a value wholeNumber gives nothing
        // for is refused and the window is not touched, e.g. 2 given to a push toggle.
        const auto state = wholeNumber(value, 0, m_highest);
        if (!state)
            return refused(name);
        m_window.setCheckValue(this->name(), *state);
        return succeeded();
    }

private:
    frmMain& m_window;
    int m_highest; // a push button can't show grayed, so it takes only 0 and 1
};

// An option button's Value is a bool, unlike the check box's number.
class OptionButtonControl : public WindowControl {
public:
    OptionButtonControl(frmMain& window, const frmMain::Control& control)
        : WindowControl(control, "OptionButton"), m_window(window) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return noSuchProperty(name);
        return found(m_window.optionValue(this->name()));
    }

    // Selecting clears the other buttons; clearing may leave them with none selected.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return WindowControl::setProperty(name, value);
        // Only a bool is taken; a number such as 1 is refused.
        const bool* selected = std::get_if<bool>(&value);
        if (!selected)
            return refused(name);
        m_window.setOptionValue(this->name(), *selected);
        return succeeded();
    }

private:
    frmMain& m_window;
};

// No box of the window masks what is typed, so its PasswordChar is empty.
class TextBoxControl : public WindowControl {
public:
    TextBoxControl(frmMain& window, const frmMain::Control& control)
        : WindowControl(control, "TextBox"), m_window(window) {}

    // Text is read from the window by the control's name; PasswordChar always reads as the empty
    // text; any other name is not found.
    Result<PropertyValue> property(std::string_view name) const override {
        if (platform::equalIgnoringCase(name, "Text"))
            return found(m_window.text(this->name()));
        if (platform::equalIgnoringCase(name, "PasswordChar"))
            return found(std::string());
        return noSuchProperty(name);
    }

    // Only Text is set here; PasswordChar and every other name go to the base class.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Text"))
            return WindowControl::setProperty(name, value);
        // textOf gives null for a value that isn't text, which is then refused.
        const std::string* text = textOf(value);
        if (!text)
            return refused(name);
        m_window.setText(this->name(), *text);
        return succeeded();
    }

private:
    frmMain& m_window;
};

// A drop-down list takes only the text of one of its entries, letter case and all.
class ComboBoxControl : public WindowControl {
public:
    ComboBoxControl(frmMain& window, const frmMain::Control& control)
        : WindowControl(control, "ComboBox"), m_window(window) {}

    // Text is the only property read; it is the text of the selected entry as the window gives it.
    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Text"))
            return noSuchProperty(name);
        return found(m_window.text(this->name()));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Text"))
            return WindowControl::setProperty(name, value);
        const std::string* text = textOf(value);
        // Refused both when the value isn't text and when selectEntry finds no entry with exactly
        // that text.
        if (!text || !m_window.selectEntry(this->name(), *text))
            return refused(name);
        return succeeded();
    }

private:
    frmMain& m_window;
};

// A list view's columns, counted from 1, each with its Width in twips.
class ColumnHeaders : public FormModel::Collection {
public:
    // Only the list's handle is kept; count() asks the header each time, so the count follows the
    // list's columns as they are now.
    explicit ColumnHeaders(HWND list) : m_list(list) {}

    int count() const override { return Header_GetItemCount(ListView_GetHeader(m_list)); }

    // The store counts columns from 1 and the list view from 0, so item 1 is index 0; the width in
    // pixels becomes twips at the DPI of the list's screen.
    Result<PropertyValue> itemProperty(int item, std::string_view name) const override {
        if (!exists(item) || !platform::equalIgnoringCase(name, "Width"))
            return noSuchProperty(name);
        const auto pixels = static_cast<int>(
            ::SendMessageW(m_list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(item - 1), 0));
        return found(Twips::fromPixels(pixels, Twips::dpiOf(m_list)));
    }

    Status setItemProperty(int item, std::string_view name, const PropertyValue& value) override {
        // An unknown column or property is a failure naming the property, not a refusal of the
        // value.
        if (!exists(item) || !platform::equalIgnoringCase(name, "Width"))
            return Status::failure("no column property " + std::string(name));
        const double* twips = std::get_if<double>(&value);
        // The width must be a number of at least 0 twips; 0 is accepted, text or a negative number
        // is refused.
        if (!twips || *twips < 0)
            return refused(name);
        ::SendMessageW(m_list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(item - 1),
                       Twips::toPixels(*twips, Twips::dpiOf(m_list)));
        return succeeded();
    }

private:
    // Item 0, a negative item, or one past count() does not exist.
    bool exists(int item) const { return item >= 1 && item <= count(); }

    HWND m_list;
};

// A list view shows the store its columns through columnHeaders, each with its width.
class ListViewControl : public WindowControl {
public:
    explicit ListViewControl(const frmMain::Control& control)
        : WindowControl(control, "ListView"), m_columns(control.handle) {}

    FormModel::Collection* columnHeaders() override { return &m_columns; }

private:
    ColumnHeaders m_columns;
};

// The control the settings store sees, with the type name it decides by.
std::unique_ptr<FormModel::Control> adaptControl(frmMain& window, const frmMain::Control& control) {
    // Kinds that look alike to the store share one adapter: CheckBox and PushToggle, TextBox and
    // CentredTextBox, Command and BoldCommand.
    switch (control.spec->kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
        return std::make_unique<CheckBoxControl>(window, control);
    case ControlKind::OptionButton:
        return std::make_unique<OptionButtonControl>(window, control);
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        return std::make_unique<TextBoxControl>(window, control);
    case ControlKind::DropDownList:
        return std::make_unique<ComboBoxControl>(window, control);
    case ControlKind::FileList:
        return std::make_unique<ListViewControl>(control);
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        return std::make_unique<WindowControl>(control, "CommandButton");
    case ControlKind::Frame:
        return std::make_unique<WindowControl>(control, "Frame");
    case ControlKind::Label:
        return std::make_unique<WindowControl>(control, "Label");
    case ControlKind::Tabs:
        return std::make_unique<WindowControl>(control, "SSTab");
    }
    // A kind the switch does not name gets the type name "Control".
    return std::make_unique<WindowControl>(control, "Control");
}

} // namespace

// One adapter per control, in the order window.controls() lists them, so control(position) counts
// positions in that order.
FormAdapter::FormAdapter(frmMain& window) : m_window(window) {
    for (const frmMain::Control& control : window.controls())
        m_controls.push_back(adaptControl(window, control));
}

FormAdapter::~FormAdapter() = default;

std::string FormAdapter::name() const {
    return kFormName;
}

// All four bounds are read from the window's outer rectangle in twips.
double FormAdapter::bound(Bound which) const {
    const WindowDescription::TwipRect outer = m_window.outerGeometryTwips();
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

// Each bound is set with the other value of its pair taken from the current outer rectangle:
// setting Left keeps Top, setting Height keeps Width. The twips arrive as a 16-bit number, so they
// lie from -32768 to 32767.
Status FormAdapter::setBound(Bound which, std::int16_t twips) {
    const WindowDescription::TwipRect outer = m_window.outerGeometryTwips();
    switch (which) {
    case Bound::Left:
        m_window.moveTwips(twips, outer.top);
        break;
    case Bound::Top:
        m_window.moveTwips(outer.left, twips);
        break;
    case Bound::Height:
        m_window.resizeOuterTwips(outer.width, twips);
        break;
    case Bound::Width:
        m_window.resizeOuterTwips(twips, outer.height);
        break;
    }
    return succeeded();
}

// Minimized is checked first; a window neither minimized nor maximized is Normal.
WindowState FormAdapter::windowState() const {
    if (m_window.isMinimized())
        return WindowState::Minimized;
    if (m_window.isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

// Before the window is first shown the state is kept and takes effect when it is shown.
Status FormAdapter::setWindowState(WindowState state) {
    // Minimized and Maximized map to their show commands; every other state shows the window
    // normally.
    m_window.setShowState(state == WindowState::Minimized   ? SW_SHOWMINIMIZED
                          : state == WindowState::Maximized ? SW_SHOWMAXIMIZED
                                                            : SW_SHOWNORMAL);
    return succeeded();
}

std::string FormAdapter::tag() const {
    return m_window.tag();
}

Status FormAdapter::setTag(const std::string& tag) {
    m_window.setTag(tag);
    return succeeded();
}

int FormAdapter::controlCount() const {
    return static_cast<int>(m_controls.size());
}

// Positions count from 0; at() throws std::out_of_range for a position past the last, and a
// negative position converts to a huge size_t and throws too.
FormModel::Control& FormAdapter::control(int position) {
    return *m_controls.at(static_cast<std::size_t>(position));
}
