// Stand-ins for every kind of control and form the settings store walks.
#pragma once

#include "FormModel.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fakes {

using FormModel::PropertyValue;

// Named properties, letter case ignored, each with an optional rule for the values it accepts.
class FakeProperties {
public:
    using Accepts = std::function<bool(const PropertyValue&)>;

    void add(std::string_view name, PropertyValue start, Accepts accepts = {});
    // The current value, for checks; throws std::out_of_range for an unknown name.
    const PropertyValue& get(std::string_view name) const;
    // Puts a value in place without any rule or notification.
    void put(std::string_view name, PropertyValue value);
    // From now on reading the property fails.
    void breakReading(std::string_view name);

    Result<PropertyValue> read(std::string_view name) const;
    Status write(std::string_view name, const PropertyValue& value);

private:
    struct Entry {
        PropertyValue value;
        Accepts accepts;
        bool readable = true;
    };
    const Entry* find(std::string_view name) const;
    Entry* find(std::string_view name);
    std::map<std::string, Entry> m_entries;
};

// Items counted from 1, each with its own properties (a list view's columns, a cool bar's bands).
class FakeCollection : public FormModel::Collection {
public:
    FakeProperties& addItem();
    FakeProperties& item(int item);

    int count() const override;
    Result<PropertyValue> itemProperty(int item, std::string_view name) const override;
    Status setItemProperty(int item, std::string_view name, const PropertyValue& value) override;

private:
    bool exists(int item) const;
    std::vector<FakeProperties> m_items;
};

class FakeControl : public FormModel::Control {
public:
    // Runs after a property took a new value, as the control's own notification would.
    using OnChange = std::function<void(std::string_view name, const PropertyValue& value)>;
    using DefaultMember = std::function<Result<FormModel::PropertyObject*>(int index)>;

    FakeControl(std::string typeName, std::string name, std::optional<int> index = std::nullopt);

    FakeProperties& properties() { return m_properties; }
    const PropertyValue& get(std::string_view name) const { return m_properties.get(name); }
    std::string text(std::string_view name) const;
    double number(std::string_view name) const;
    bool flag(std::string_view name) const;
    // How many times the control raised its Click.
    int clicks() const { return m_clicks; }
    void click() { ++m_clicks; }
    // Every property name set successfully, in order, as the store spelled it.
    const std::vector<std::string>& setLog() const { return m_setLog; }

    void onChange(OnChange handler) { m_onChange = std::move(handler); }
    void setColumns(std::unique_ptr<FakeCollection> columns) { m_columns = std::move(columns); }
    void setBands(std::unique_ptr<FakeCollection> bands) { m_bands = std::move(bands); }
    void setDefaultMember(DefaultMember member) { m_defaultMember = std::move(member); }
    FakeCollection& columns() { return *m_columns; }
    FakeCollection& bandItems() { return *m_bands; }

    std::string typeName() const override { return m_typeName; }
    std::string name() const override { return m_name; }
    Result<int> index() const override;
    Result<PropertyValue> property(std::string_view name) const override;
    Status setProperty(std::string_view name, const PropertyValue& value) override;
    FormModel::Collection* columnHeaders() override { return m_columns.get(); }
    FormModel::Collection* bands() override { return m_bands.get(); }
    Result<FormModel::PropertyObject*> defaultMember(int index) override;

private:
    std::string m_typeName;
    std::string m_name;
    std::optional<int> m_index;
    FakeProperties m_properties;
    OnChange m_onChange;
    std::unique_ptr<FakeCollection> m_columns;
    std::unique_ptr<FakeCollection> m_bands;
    DefaultMember m_defaultMember;
    std::vector<std::string> m_setLog;
    int m_clicks = 0;
};

using ControlPtr = std::unique_ptr<FakeControl>;

// Option buttons of one container: selecting one clears the others.
struct OptionGroup {
    std::vector<FakeControl*> members;
};

// Value 0 clear, 1 checked, 2 grayed; any other value is refused; a change raises Click.
ControlPtr makeCheckBox(std::string name, double value = 0, std::optional<int> index = {});
// Value true or false; set to true it raises Click and clears the others of its group.
ControlPtr makeOptionButton(std::string name, const std::shared_ptr<OptionGroup>& group,
                            bool value = false);
// "Slider", "HScrollBar" or "VScrollBar": Value within min..max, others refused.
ControlPtr makeRangeControl(std::string typeName, std::string name, double value, double min,
                            double max);
// A text box with its Text and PasswordChar.
ControlPtr makeTextBox(std::string name, std::string text = "", std::string passwordChar = "",
                       std::optional<int> index = {});
// A drop-down list: Text is one of the entries or empty; other texts are refused.
ControlPtr makeComboBox(std::string name, std::vector<std::string> entries, std::string text = "");
// "FolderTreeview" (SelectedFolder), "DriveListBox" (Drive), "DirListBox" or "FileListBox"
// (Path): accepts any text but those listed as refused.
ControlPtr makeFolderControl(std::string typeName, std::string name, std::string value,
                             std::vector<std::string> refused = {});
// The explorer-style list (CurrentFolder, Pattern) and tree (CurrentFolder, RootFolder).
ControlPtr makeExplorerList(std::string name, std::string folder, std::string pattern,
                            std::optional<int> index = {});
ControlPtr makeExplorerTree(std::string name, std::string folder, std::string root,
                            std::optional<int> index = {});
// A list view with a column of each given width.
ControlPtr makeListView(std::string name, const std::vector<double>& widths,
                        std::optional<int> index = {});
// A cool bar's band.
struct Band {
    bool newRow = false;
    double position = 0;
    double height = 0;
    double width = 0;
};
ControlPtr makeCoolBar(std::string name, const std::vector<Band>& bands);
// A sliding divider's left, top, Height and Width.
ControlPtr makeSlidingDivider(std::string name, double left, double top, double height,
                              double width, std::optional<int> index = {});
// A control of a kind the store has no rule for, with a Value and a Text all the same.
ControlPtr makeOther(std::string typeName, std::string name);

class FakeForm : public FormModel::Form {
public:
    explicit FakeForm(std::string name);

    FakeControl& add(ControlPtr control);
    // The control of that name (and index, for an array element); throws when there is none.
    FakeControl& find(std::string_view name, std::optional<int> index = std::nullopt);
    // Makes every sliding divider of the array answer its default member with the element of
    // the asked index.
    void linkDividerArray(std::string_view name);

    void place(double left, double top, double height, double width);
    void putWindowState(FormModel::WindowState state) { m_state = state; }
    void refuseBound(FormModel::Bound which) { m_refused = which; }
    // What the store set on the form, in order: "Left=1200", "Tag=x", "WindowState=2".
    const std::vector<std::string>& log() const { return m_log; }

    std::string name() const override { return m_name; }
    double bound(FormModel::Bound which) const override;
    Status setBound(FormModel::Bound which, std::int16_t twips) override;
    FormModel::WindowState windowState() const override { return m_state; }
    Status setWindowState(FormModel::WindowState state) override;
    std::string tag() const override { return m_tag; }
    Status setTag(const std::string& tag) override;
    int controlCount() const override { return static_cast<int>(m_controls.size()); }
    FormModel::Control& control(int position) override { return *m_controls.at(position); }

private:
    std::string m_name;
    double m_bounds[4] = {0, 0, 0, 0};
    FormModel::WindowState m_state = FormModel::WindowState::Normal;
    std::string m_tag;
    std::optional<FormModel::Bound> m_refused;
    std::vector<ControlPtr> m_controls;
    std::vector<std::string> m_log;
};

} // namespace fakes
