// The main window and its Qt widgets as the settings store walks them.
#include "FormAdapter.h"

#include "AsciiText.h"
#include "PlainControl.h"
#include "TabControl.h"
#include "Twips.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeView>

using FormModel::Bound;
using FormModel::found;
using FormModel::noSuchProperty;
using FormModel::PropertyValue;
using FormModel::refused;
using FormModel::textOf;
using FormModel::wholeNumber;
using FormModel::WindowState;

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

// A widget the store passes over, named as the window names it.
class WidgetControl : public FormModel::PlainControl {
public:
    WidgetControl(const QWidget& widget, std::string typeName)
        : PlainControl(widget.objectName().toStdString(), std::move(typeName)) {}
};

// A check box, or a push button that stays down while checked: Value 0 clear, 1 checked, 2 grayed.
class CheckBoxControl : public WidgetControl {
    enum { kClear = 0, kChecked = 1, kGrayed = 2 };

public:
    explicit CheckBoxControl(QAbstractButton& button)
        : WidgetControl(button, "CheckBox"), m_button(button) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return noSuchProperty(name);
        return found(static_cast<double>(state()));
    }

    // The widget's own change signal runs the window's handler, as a click would.
    Status setProperty(std::string_view name, const PropertyValue& value) override {
        if (!platform::equalIgnoringCase(name, "Value"))
            return WidgetControl::setProperty(name, value);
        auto* checkBox = qobject_cast<QCheckBox*>(&m_button);
        const auto state = wholeNumber(value, kClear, checkBox ? kGrayed : kChecked);
        if (!state)
            return refused(name);
        if (checkBox)
            checkBox->setCheckState(*state == kGrayed    ? Qt::PartiallyChecked
                                    : *state == kChecked ? Qt::Checked
                                                         : Qt::Unchecked);
        else
            m_button.setChecked(*state == kChecked);
        return succeeded();
    }

private:
    // A push button can't show grayed, so it takes only 0 and 1.
    int state() const {
        if (auto* checkBox = qobject_cast<const QCheckBox*>(&m_button);
            checkBox && checkBox->checkState() == Qt::PartiallyChecked)
            return kGrayed;
        return m_button.isChecked() ? kChecked : kClear;
    }

    QAbstractButton& m_button;
};

class OptionButtonControl : public WidgetControl {
public:
    explicit OptionButtonControl(QRadioButton& button)
        : WidgetControl(button, "OptionButton"), m_button(button) {}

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

class TextBoxControl : public WidgetControl {
public:
    explicit TextBoxControl(QLineEdit& box) : WidgetControl(box, "TextBox"), m_box(box) {}

    Result<PropertyValue> property(std::string_view name) const override {
        if (platform::equalIgnoringCase(name, "Text"))
            return found(toFileText(m_box.text()));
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
        m_box.setText(fromFileText(*text));
        return succeeded();
    }

private:
    // Empty unless the box masks what is typed.
    std::string passwordChar() const {
        if (m_box.echoMode() == QLineEdit::Normal)
            return "";
        const int mask =
            m_box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &m_box);
        return toFileText(QString(QChar(mask)));
    }

    QLineEdit& m_box;
};

// A drop-down list takes only the text of one of its entries.
class ComboBoxControl : public WidgetControl {
public:
    explicit ComboBoxControl(QComboBox& list) : WidgetControl(list, "ComboBox"), m_list(list) {}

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
    explicit ListViewControl(QTreeView& list) : WidgetControl(list, "ListView"), m_columns(list) {}

    FormModel::Collection* columnHeaders() override { return &m_columns; }

private:
    ColumnHeaders m_columns;
};

std::string passedOverTypeName(const QWidget& widget) {
    if (qobject_cast<const QPushButton*>(&widget))
        return "CommandButton";
    if (qobject_cast<const QGroupBox*>(&widget))
        return "Frame";
    if (qobject_cast<const QLabel*>(&widget))
        return "Label";
    if (qobject_cast<const TabControl*>(&widget))
        return "SSTab";
    return widget.metaObject()->className();
}

// The control the settings store sees for one widget of a window, with the type name it decides
// by: "CheckBox" (also a checkable push button), "OptionButton", "TextBox", "ComboBox",
// "ListView", or "CommandButton", "Frame", "Label", "SSTab" for the kinds it passes over.
std::unique_ptr<FormModel::Control> adaptControl(QWidget& widget) {
    if (auto* checkBox = qobject_cast<QCheckBox*>(&widget))
        return std::make_unique<CheckBoxControl>(*checkBox);
    if (auto* button = qobject_cast<QPushButton*>(&widget); button && button->isCheckable())
        return std::make_unique<CheckBoxControl>(*button);
    if (auto* option = qobject_cast<QRadioButton*>(&widget))
        return std::make_unique<OptionButtonControl>(*option);
    if (auto* box = qobject_cast<QLineEdit*>(&widget))
        return std::make_unique<TextBoxControl>(*box);
    if (auto* list = qobject_cast<QComboBox*>(&widget))
        return std::make_unique<ComboBoxControl>(*list);
    if (auto* list = qobject_cast<QTreeView*>(&widget))
        return std::make_unique<ListViewControl>(*list);
    return std::make_unique<WidgetControl>(widget, passedOverTypeName(widget));
}

} // namespace

FormAdapter::FormAdapter(frmMain& window) : m_window(window) {
    for (QWidget* widget : window.controls())
        m_controls.push_back(adaptControl(*widget));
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
