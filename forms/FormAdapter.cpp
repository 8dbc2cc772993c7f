// The main window and its Qt widgets as the settings store walks them.
#include "FormAdapter.h"

#include "AsciiText.h"
#include "PlainControl.h"
#include "WidgetTwips.h"
#include "WindowDescription.h"
#include "frmMain.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTreeView>

#include <stdexcept>

using FormModel::Bound;
using FormModel::found;
using FormModel::noSuchProperty;
using FormModel::PropertyValue;
using FormModel::refused;
using FormModel::textOf;
using FormModel::wholeNumber;
using FormModel::WindowState;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

// The window keeps its free text here; nothing but the store sets it.
constexpr char kTagProperty[] = "Tag";

// The settings file holds text in the locale's encoding.
std::string toFileText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}
QString fromFileText(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// A control the store passes over, named as the window names it.
using WidgetControl = FormModel::PlainControl;

// A check box, or a push button that stays down while checked: Value 0 clear, 1 checked, 2 grayed.
// It is read and set through the window, which holds the value while the box is not made.
class CheckBoxControl : public WidgetControl {
public:
    CheckBoxControl(frmMain& window, const char* name, bool canBeGrayed)
        : WidgetControl(name, "CheckBox"), m_window(window), m_name(name),
          m_canBeGrayed(canBeGrayed) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return noSuchProperty(name);
        return found(static_cast<double>(m_window.checkValue(m_name)));
    }

    // The window's handlers run, as a click would.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return WidgetControl::setProperty(name, value);
        // A push button can't show grayed, so it takes only 0 and 1.
        const auto state = wholeNumber(value, 0, m_canBeGrayed ? 2 : 1);
        if (!state)
            return refused(name);
        m_window.setCheckValue(m_name, *state);
        return succeeded();
    }

private:
    frmMain& m_window;
    const char* m_name;
    bool m_canBeGrayed;
};

class OptionButtonControl : public WidgetControl {
public:
    explicit OptionButtonControl(QRadioButton& button)
        : WidgetControl(button.objectName().toStdString(), "OptionButton"), m_button(button) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return noSuchProperty(name);
        return found(m_button.isChecked());
    }

    // Selecting clears the other buttons of the group; clearing may leave the group with none.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return WidgetControl::setProperty(name, value);
        const bool* selected = std::get_if<bool>(&value);
        if (!selected)
            return refused(name);
        setOptionButtonValue(m_button, *selected);
        return succeeded();
    }

private:
    QRadioButton& m_button;
};

// Read and set through the window, which holds the text while the box is not made.
class TextBoxControl : public WidgetControl {
public:
    TextBoxControl(frmMain& window, const char* name)
        : WidgetControl(name, "TextBox"), m_window(window), m_name(name) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (platform::equalIgnoringCase(name, "Text"))
            return found(toFileText(m_window.text(m_name)));
        if (platform::equalIgnoringCase(name, "PasswordChar"))
            return found(passwordChar());
        return noSuchProperty(name);
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Text"))
            return WidgetControl::setProperty(name, value);
        const std::string* text = textOf(value);
        if (!text)
            return refused(name);
        m_window.setText(m_name, fromFileText(*text));
        return succeeded();
    }

private:
    // Empty unless the box masks what is typed; a box not made masks nothing yet.
    std::string passwordChar() const {
        const auto* box = m_window.made<QLineEdit>(m_name);
        if (box == nullptr || box->echoMode() == QLineEdit::Normal)
            return "";
        const int mask =
            box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box);
        return toFileText(QString(QChar(mask)));
    }

    frmMain& m_window;
    const char* m_name;
};

// A drop-down list takes only the text of one of its entries.
class ComboBoxControl : public WidgetControl {
public:
    explicit ComboBoxControl(QComboBox& list)
        : WidgetControl(list.objectName().toStdString(), "ComboBox"), m_list(list) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Text"))
            return noSuchProperty(name);
        return found(toFileText(m_list.currentText()));
    }

    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Text"))
            return WidgetControl::setProperty(name, value);
        const std::string* text = textOf(value);
        if (!text)
            return refused(name);
        const int entry =
            m_list.findText(fromFileText(*text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry < 0)
            return refused(name);
        m_list.setCurrentIndex(entry);
        return succeeded();
    }

private:
    QComboBox& m_list;
};

// A list view's columns, counted from 1, each with its Width in twips.
class ColumnHeaders : public FormModel::Collection {
public:
    explicit ColumnHeaders(QTreeView& list) : m_list(list) {}

    int count() const override { return m_list.header()->count(); }

    Result<PropertyValue> itemProperty(int item, std::string_view name) const override {
        if (!exists(item) || !platform::equalIgnoringCase(name, "Width"))
            return noSuchProperty(name);
        return found(Twips::fromPixels(m_list.columnWidth(item - 1), m_list));
    }

    Status setItemProperty(int item, std::string_view name, const PropertyValue& value) override {
        if (!exists(item) || !platform::equalIgnoringCase(name, "Width"))
            return Status::failure("no column property " + std::string(name));
        const double* twips = std::get_if<double>(&value);
        if (!twips || *twips < 0)
            return refused(name);
        m_list.setColumnWidth(item - 1, Twips::toPixels(*twips, m_list));
        return succeeded();
    }

private:
    bool exists(int item) const { return item >= 1 && item <= count(); }

    QTreeView& m_list;
};

class ListViewControl : public WidgetControl {
public:
    explicit ListViewControl(QTreeView& list)
        : WidgetControl(list.objectName().toStdString(), "ListView"), m_columns(list) {}

    FormModel::Collection* columnHeaders() override { return &m_columns; }

private:
    ColumnHeaders m_columns;
};

// The control the settings store sees for one control of the window, with the type name it
// decides by: "CheckBox" (also a push button that stays down), "OptionButton", "TextBox",
// "ComboBox", "ListView", or "CommandButton", "Frame", "Label", "SSTab" for the kinds it passes
// over. Check boxes and text boxes are read through the window; the others are made if their page
// has not been shown yet.
std::unique_ptr<FormModel::Control> adaptControl(frmMain& window, const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::CheckBox:
        return std::make_unique<CheckBoxControl>(window, spec.name, true);
    case ControlKind::PushToggle:
        return std::make_unique<CheckBoxControl>(window, spec.name, false);
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        return std::make_unique<TextBoxControl>(window, spec.name);
    case ControlKind::OptionButton:
        return std::make_unique<OptionButtonControl>(
            *qobject_cast<QRadioButton*>(window.controlNamed(spec.name)));
    case ControlKind::DropDownList:
        return std::make_unique<ComboBoxControl>(
            *qobject_cast<QComboBox*>(window.controlNamed(spec.name)));
    case ControlKind::FileList:
        return std::make_unique<ListViewControl>(
            *qobject_cast<QTreeView*>(window.controlNamed(spec.name)));
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        return std::make_unique<WidgetControl>(spec.name, "CommandButton");
    case ControlKind::Frame:
        return std::make_unique<WidgetControl>(spec.name, "Frame");
    case ControlKind::Label:
        return std::make_unique<WidgetControl>(spec.name, "Label");
    case ControlKind::Tabs:
        return std::make_unique<WidgetControl>(spec.name, "SSTab");
    }
    throw std::logic_error("no adapter for " + std::string(spec.name));
}

} // namespace

FormAdapter::FormAdapter(frmMain& window) : m_window(window) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        m_controls.push_back(adaptControl(window, spec));
}

FormAdapter::~FormAdapter() {
    m_window.releaseLayout();
}

std::string FormAdapter::name() const {
    return m_window.objectName().toStdString();
}

double FormAdapter::bound(Bound which) const {
    m_window.releaseLayout();
    const QRectF outer = m_window.outerGeometryTwips();
    switch (which) {
    case Bound::Left:
        return outer.left();
    case Bound::Top:
        return outer.top();
    case Bound::Height:
        return outer.height();
    case Bound::Width:
        return outer.width();
    }
    return 0;
}

// The bounds come one by one, and laying the window out is the costly part of each: it is laid
// out once, when the store reads anything or sets anything else.
Status FormAdapter::setBound(Bound which, std::int16_t twips) {
    m_window.holdLayout();
    const QRectF outer = m_window.outerGeometryTwips();
    switch (which) {
    case Bound::Left:
        m_window.moveTwips({static_cast<double>(twips), outer.top()});
        break;
    case Bound::Top:
        m_window.moveTwips({outer.left(), static_cast<double>(twips)});
        break;
    case Bound::Height:
        m_window.resizeOuterTwips({outer.width(), static_cast<double>(twips)});
        break;
    case Bound::Width:
        m_window.resizeOuterTwips({static_cast<double>(twips), outer.height()});
        break;
    }
    return succeeded();
}

WindowState FormAdapter::windowState() const {
    m_window.releaseLayout();
    if (m_window.isMinimized())
        return WindowState::Minimized;
    if (m_window.isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

// Before the window is first shown the state is kept and takes effect when it is shown.
Status FormAdapter::setWindowState(WindowState state) {
    m_window.releaseLayout();
    Qt::WindowStates states = m_window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowState::Minimized)
        states |= Qt::WindowMinimized;
    if (state == WindowState::Maximized)
        states |= Qt::WindowMaximized;
    m_window.setWindowState(states);
    return succeeded();
}

std::string FormAdapter::tag() const {
    m_window.releaseLayout();
    return toFileText(m_window.property(kTagProperty).toString());
}

Status FormAdapter::setTag(const std::string& tag) {
    m_window.releaseLayout();
    m_window.setProperty(kTagProperty, fromFileText(tag));
    return succeeded();
}

int FormAdapter::controlCount() const {
    m_window.releaseLayout();
    return static_cast<int>(m_controls.size());
}

FormModel::Control& FormAdapter::control(int position) {
    m_window.releaseLayout();
    return *m_controls.at(static_cast<std::size_t>(position));
}
