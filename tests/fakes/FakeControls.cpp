// Stand-ins for every kind of control and form the settings store walks.
#include "FakeControls.h"

#include "AsciiText.h"

#include <algorithm>
#include <stdexcept>

namespace fakes {

using FormModel::Bound;
using FormModel::PropertyObject;
using FormModel::WindowState;

namespace {

// Property names are stored and looked up lowered, so lookups ignore case: addPlace registers
// "left" and "Height", and either can be found as "Left" or "height".
std::string lowered(std::string_view name) {
    std::string result(name);
    std::ranges::transform(result, result.begin(), platform::lowerAscii);
    return result;
}

bool isNumber(const PropertyValue& value) {
    return std::holds_alternative<double>(value);
}
bool isText(const PropertyValue& value) {
    return std::holds_alternative<std::string>(value);
}
bool isFlag(const PropertyValue& value) {
    return std::holds_alternative<bool>(value);
}

// Both ends are inclusive. The check box's 0 to 2 accepts 0, 1, 2 and also 1.5, but refuses 3, -1,
// or a value held as text or a flag.
FakeProperties::Accepts numberWithin(double min, double max) {
    return [min, max](const PropertyValue& value) {
        return isNumber(value) && std::get<double>(value) >= min && std::get<double>(value) <= max;
    };
}

FakeProperties::Accepts anyNumber() {
    return [](const PropertyValue& v) { return isNumber(v); };
}
FakeProperties::Accepts anyText() {
    return [](const PropertyValue& v) { return isText(v); };
}
FakeProperties::Accepts anyFlag() {
    return [](const PropertyValue& v) { return isFlag(v); };
}

// Refuses only text that equals a listed entry exactly, with case counted. Any other text passes,
// and so does anything when the list is empty.
FakeProperties::Accepts textNotIn(std::vector<std::string> refused) {
    return [refused = std::move(refused)](const PropertyValue& value) {
        return isText(value) && std::find(refused.begin(), refused.end(),
                                          std::get<std::string>(value)) == refused.end();
    };
}

// The four cases cover the enumerators; the empty name is reached only by a value outside them.
const char* boundName(Bound which) {
    switch (which) {
    case Bound::Left:
        return "Left";
    case Bound::Top:
        return "Top";
    case Bound::Height:
        return "Height";
    case Bound::Width:
        return "Width";
    }
    return "";
}

// Mixed case in these names is harmless because the store lowers them.
void addPlace(FakeProperties& properties, double left, double top, double height, double width) {
    properties.add("left", left, anyNumber());
    properties.add("top", top, anyNumber());
    properties.add("Height", height, anyNumber());
    properties.add("Width", width, anyNumber());
}

} // namespace

// ---- FakeProperties ----------------------------------------------------------------------------

void FakeProperties::add(std::string_view name, PropertyValue start, Accepts accepts) {
    // Adding a name that is already there, in any case, replaces its value and its rule. The start
    // value is not checked against the rule.
    m_entries[lowered(name)] = Entry{std::move(start), std::move(accepts)};
}

// Gives null for an unknown name; both overloads share this lookup.
const FakeProperties::Entry* FakeProperties::find(std::string_view name) const {
    const auto found = m_entries.find(lowered(name));
    return found == m_entries.end() ? nullptr : &found->second;
}

FakeProperties::Entry* FakeProperties::find(std::string_view name) {
    const auto found = m_entries.find(lowered(name));
    return found == m_entries.end() ? nullptr : &found->second;
}

// Unlike read, this ignores a broken reading and throws std::out_of_range for an unknown name
// instead of failing.
const PropertyValue& FakeProperties::get(std::string_view name) const {
    if (const Entry* entry = find(name))
        return entry->value;
    throw std::out_of_range("no property " + std::string(name));
}

// Writes straight past the accepts rule. This lets test code and the option group set values a
// control's own write would refuse, without going through FakeControl::setProperty and its change
// hook.
void FakeProperties::put(std::string_view name, PropertyValue value) {
    if (Entry* entry = find(name))
        entry->value = std::move(value);
    else
        throw std::out_of_range("no property " + std::string(name));
}

// An unknown name is ignored. Once broken, the property fails every read, but get and write still
// reach it.
void FakeProperties::breakReading(std::string_view name) {
    if (Entry* entry = find(name))
        entry->readable = false;
}

Result<PropertyValue> FakeProperties::read(std::string_view name) const {
    const Entry* entry = find(name);
    if (!entry || !entry->readable)
        return Result<PropertyValue>::failure("cannot read " + std::string(name));
    return Result<PropertyValue>::success(entry->value);
}

// An entry added without a rule (as in makeOther) takes any kind of value. A refused value leaves
// the old one in place.
Status FakeProperties::write(std::string_view name, const PropertyValue& value) {
    Entry* entry = find(name);
    if (!entry)
        return Status::failure("no property " + std::string(name));
    if (entry->accepts && !entry->accepts(value))
        return Status::failure("invalid value for " + std::string(name));
    entry->value = value;
    return succeeded();
}

// ---- FakeCollection ----------------------------------------------------------------------------

FakeProperties& FakeCollection::addItem() {
    return m_items.emplace_back();
}

// Items are numbered from 1. at throws std::out_of_range for 0 or past the count.
FakeProperties& FakeCollection::item(int item) {
    return m_items.at(item - 1);
}

int FakeCollection::count() const {
    return static_cast<int>(m_items.size());
}

// With no items, no number exists, so both item accessors fail.
bool FakeCollection::exists(int item) const {
    return item >= 1 && item <= count();
}

Result<PropertyValue> FakeCollection::itemProperty(int item, std::string_view name) const {
    if (!exists(item))
        return Result<PropertyValue>::failure("no item " + std::to_string(item));
    return m_items[item - 1].read(name);
}

Status FakeCollection::setItemProperty(int item, std::string_view name,
                                       const PropertyValue& value) {
    if (!exists(item))
        return Status::failure("no item " + std::to_string(item));
    return m_items[item - 1].write(name, value);
}

// ---- FakeControl -------------------------------------------------------------------------------

FakeControl::FakeControl(std::string typeName, std::string name, std::optional<int> index)
    : m_typeName(std::move(typeName)), m_name(std::move(name)), m_index(index) {}

// std::get throws std::bad_variant_access when the property holds another kind of value.
std::string FakeControl::text(std::string_view name) const {
    return std::get<std::string>(get(name));
}
double FakeControl::number(std::string_view name) const {
    return std::get<double>(get(name));
}
bool FakeControl::flag(std::string_view name) const {
    return std::get<bool>(get(name));
}

Result<int> FakeControl::index() const {
    if (!m_index)
        return Result<int>::failure("not an element of a control array");
    return Result<int>::success(*m_index);
}

Result<PropertyValue> FakeControl::property(std::string_view name) const {
    return m_properties.read(name);
}

// The old value is read first so a change can be told from a rewrite. Setting a check box's Value
// from 1 to 1 is logged but fires nothing; setting it from 1 to 0 clicks. A failed write is
// neither logged nor announced. If reading is broken, the write still succeeds but the hook does
// not fire.
Status FakeControl::setProperty(std::string_view name, const PropertyValue& value) {
    const auto before = m_properties.read(name);
    Status status = m_properties.write(name, value);
    if (!status)
        return status;
    m_setLog.emplace_back(name);
    if (m_onChange && before && before.value() != value)
        m_onChange(name, value);
    return status;
}

// Without a hook set by the form, the base Control's answer is used.
Result<PropertyObject*> FakeControl::defaultMember(int index) {
    if (!m_defaultMember)
        return Control::defaultMember(index);
    return m_defaultMember(index);
}

// ---- The kinds of control ----------------------------------------------------------------------

ControlPtr makeCheckBox(std::string name, double value, std::optional<int> index) {
    // The returned unique_ptr moves, but the object does not, so the raw pointer kept in the hook
    // still names this control.
    auto control = std::make_unique<FakeControl>("CheckBox", std::move(name), index);
    control->properties().add("Value", value, numberWithin(0, 2));
    FakeControl* self = control.get();
    control->onChange([self](std::string_view, const PropertyValue&) { self->click(); });
    return control;
}

// Every button made with the same group shares it. A change to true clicks this button, then
// clears the others through put, so they are not clicked and do not set off their own hooks. A
// change to false does nothing more.
ControlPtr makeOptionButton(std::string name, const std::shared_ptr<OptionGroup>& group,
                            bool value) {
    auto control = std::make_unique<FakeControl>("OptionButton", std::move(name));
    control->properties().add("Value", value, anyFlag());
    FakeControl* self = control.get();
    group->members.push_back(self);
    control->onChange([self, group](std::string_view, const PropertyValue& now) {
        if (!std::get<bool>(now))
            return;
        self->click();
        for (FakeControl* other : group->members)
            if (other != self)
                other->properties().put("Value", false);
    });
    return control;
}

// Any control with a numeric Value held between min and max, both inclusive.
ControlPtr makeRangeControl(std::string typeName, std::string name, double value, double min,
                            double max) {
    auto control = std::make_unique<FakeControl>(std::move(typeName), std::move(name));
    control->properties().add("Value", value, numberWithin(min, max));
    return control;
}

ControlPtr makeTextBox(std::string name, std::string text, std::string passwordChar,
                       std::optional<int> index) {
    auto control = std::make_unique<FakeControl>("TextBox", std::move(name), index);
    control->properties().add("Text", std::move(text), anyText());
    control->properties().add("PasswordChar", std::move(passwordChar), anyText());
    return control;
}

// Only the listed entries, matched exactly, can be written; the starting text itself is not
// checked against them.
ControlPtr makeComboBox(std::string name, std::vector<std::string> entries, std::string text) {
    auto control = std::make_unique<FakeControl>("ComboBox", std::move(name));
    control->properties().add(
        "Text", std::move(text), [entries = std::move(entries)](const PropertyValue& value) {
            return isText(value) && std::find(entries.begin(), entries.end(),
                                              std::get<std::string>(value)) != entries.end();
        });
    return control;
}

// The property is picked before typeName is moved into the control; reversing the order would
// compare a moved-from string. Any type other than the two named ones uses "Path".
ControlPtr makeFolderControl(std::string typeName, std::string name, std::string value,
                             std::vector<std::string> refused) {
    const std::string property = typeName == "FolderTreeview" ? "SelectedFolder"
                                 : typeName == "DriveListBox" ? "Drive"
                                                              : "Path";
    auto control = std::make_unique<FakeControl>(std::move(typeName), std::move(name));
    control->properties().add(property, std::move(value), textNotIn(std::move(refused)));
    return control;
}

ControlPtr makeExplorerList(std::string name, std::string folder, std::string pattern,
                            std::optional<int> index) {
    // Both properties take any text; nothing ties the pattern to the folder.
    auto control = std::make_unique<FakeControl>("CcXploreListView", std::move(name), index);
    control->properties().add("CurrentFolder", std::move(folder), anyText());
    control->properties().add("Pattern", std::move(pattern), anyText());
    return control;
}

ControlPtr makeExplorerTree(std::string name, std::string folder, std::string root,
                            std::optional<int> index) {
    auto control = std::make_unique<FakeControl>("CcXploreTreeView", std::move(name), index);
    control->properties().add("CurrentFolder", std::move(folder), anyText());
    control->properties().add("RootFolder", std::move(root), anyText());
    return control;
}

// One column item per width, numbered from 1 in the order given. Each width can later be set to
// anything from 0 to 1e9.
ControlPtr makeListView(std::string name, const std::vector<double>& widths,
                        std::optional<int> index) {
    auto control = std::make_unique<FakeControl>("ListView", std::move(name), index);
    auto columns = std::make_unique<FakeCollection>();
    for (const double width : widths)
        columns->addItem().add("Width", width, numberWithin(0, 1e9));
    control->setColumns(std::move(columns));
    return control;
}

// Each band becomes one item carrying its four values.
ControlPtr makeCoolBar(std::string name, const std::vector<Band>& bands) {
    auto control = std::make_unique<FakeControl>("CoolBar", std::move(name));
    auto items = std::make_unique<FakeCollection>();
    for (const Band& band : bands) {
        FakeProperties& item = items->addItem();
        item.add("NewRow", band.newRow, anyFlag());
        item.add("Position", band.position, anyNumber());
        item.add("Height", band.height, anyNumber());
        item.add("Width", band.width, anyNumber());
    }
    control->setBands(std::move(items));
    return control;
}

ControlPtr makeSlidingDivider(std::string name, double left, double top, double height,
                              double width, std::optional<int> index) {
    auto control = std::make_unique<FakeControl>("SlidingDivider", std::move(name), index);
    addPlace(control->properties(), left, top, height, width);
    return control;
}

// Added without rules, so a write may store any kind of value, such as a number into Text.
ControlPtr makeOther(std::string typeName, std::string name) {
    auto control = std::make_unique<FakeControl>(std::move(typeName), std::move(name));
    control->properties().add("Value", 1.0);
    control->properties().add("Text", std::string("caption"));
    return control;
}

// ---- FakeForm ----------------------------------------------------------------------------------

FakeForm::FakeForm(std::string name) : m_name(std::move(name)) {}

FakeControl& FakeForm::add(ControlPtr control) {
    return *m_controls.emplace_back(std::move(control));
}

// With an index, only an array element with that index matches. Without one, only a control
// outside any array matches. For find("d", 2), a plain "d" and element "d"(1) are both skipped.
// The first match wins, and none throws std::out_of_range.
FakeControl& FakeForm::find(std::string_view name, std::optional<int> index) {
    for (const auto& control : m_controls) {
        const auto own = control->index();
        const bool sameIndex = index ? own && own.value() == *index : !own;
        if (control->name() == name && sameIndex)
            return *control;
    }
    throw std::out_of_range("no control " + std::string(name));
}

// Each SlidingDivider of that name gets a default member that looks up its sibling by index on
// this form. A missing index comes back as a failed result with the lookup's message instead of an
// exception.
void FakeForm::linkDividerArray(std::string_view name) {
    const std::string arrayName(name);
    for (const auto& control : m_controls) {
        if (control->typeName() != "SlidingDivider" || control->name() != arrayName)
            continue;
        control->setDefaultMember([this, arrayName](int index) -> Result<PropertyObject*> {
            try {
                return Result<PropertyObject*>::success(&find(arrayName, index));
            } catch (const std::out_of_range& error) {
                return Result<PropertyObject*>::failure(error.what());
            }
        });
    }
}

// Stores without logging or refusal. bound and setBound index the same array by the enumerator's
// value, so these slots assume Left, Top, Height and Width are 0 to 3.
void FakeForm::place(double left, double top, double height, double width) {
    m_bounds[0] = left;
    m_bounds[1] = top;
    m_bounds[2] = height;
    m_bounds[3] = width;
}

double FakeForm::bound(Bound which) const {
    return m_bounds[static_cast<int>(which)];
}

// The one bound chosen in m_refused fails without being stored or logged. Others are stored and
// logged like "Left=120".
Status FakeForm::setBound(Bound which, std::int16_t twips) {
    if (m_refused == which)
        return Status::failure(std::string(boundName(which)) + " refused");
    m_bounds[static_cast<int>(which)] = twips;
    m_log.push_back(std::string(boundName(which)) + "=" + std::to_string(twips));
    return succeeded();
}

// The state is logged as its number, e.g. "WindowState=2" for the enumerator with value 2.
Status FakeForm::setWindowState(WindowState state) {
    m_state = state;
    m_log.push_back("WindowState=" + std::to_string(static_cast<int>(state)));
    return succeeded();
}

// Every call is logged, even when the tag is unchanged.
Status FakeForm::setTag(const std::string& tag) {
    m_tag = tag;
    m_log.push_back("Tag=" + tag);
    return succeeded();
}

} // namespace fakes
