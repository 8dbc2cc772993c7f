// The form and its controls as the settings store sees them, whatever draws them.
#pragma once

#include "Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace FormModel {

// A property's value: a number (places and sizes in twips, a check box's 0/1/2, a slider's
// position), a Boolean (an option button's Value, a band's NewRow) or a text.
using PropertyValue = std::variant<double, bool, std::string>;

// Something whose properties are read and set by name, letter case ignored.
class PropertyObject {
public:
    virtual ~PropertyObject() = default;

    // The named property's value; fails when there is no such property or it can't be read.
    virtual Result<PropertyValue> property(std::string_view name) const = 0;
    // Sets the named property through its ordinary setter, so the object reacts exactly as to
    // the user's own change: a check box whose Value changes raises its Click, an option button
    // set to true raises its Click and clears the other option buttons of its container. Fails
    // when there is no such property or the value is refused (then nothing changes).
    virtual Status setProperty(std::string_view name, const PropertyValue& value) = 0;
};

// A control's numbered collection (a list view's ColumnHeaders, a cool bar's Bands).
class Collection {
public:
    virtual ~Collection() = default;

    // How many items there are; they are counted from 1.
    virtual int count() const = 0;
    // Item `item`'s property, read by name as PropertyObject::property does.
    virtual Result<PropertyValue> itemProperty(int item, std::string_view name) const = 0;
    // Sets item `item`'s property by name as PropertyObject::setProperty does.
    virtual Status setItemProperty(int item, std::string_view name, const PropertyValue& value) = 0;
};

class Control : public PropertyObject {
public:
    // The class name the store decides by, compared with exact case: "CheckBox", "TextBox" ...
    virtual std::string typeName() const = 0;
    // The control's name; for an element of a control array the array's name, without index.
    virtual std::string name() const = 0;
    // The element's index in its control array; fails for a control that is not an element.
    virtual Result<int> index() const = 0;

    // A list view's columns, each with "Width"; nullptr for a control without them.
    virtual Collection* columnHeaders() { return nullptr; }
    // A cool bar's bands, each with "NewRow", "Position", "Height" and "Width"; nullptr for a
    // control without them.
    virtual Collection* bands() { return nullptr; }
    // What a sliding divider's default member gives for one index argument: an object with
    // "left", "top", "Height" and "Width". Fails for other controls or when the call fails.
    virtual Result<PropertyObject*> defaultMember(int /*index*/) {
        return Result<PropertyObject*>::failure("no default member");
    }
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// The form's outer place and size.
enum class Bound { Left, Top, Height, Width };

class Form {
public:
    virtual ~Form() = default;

    // The form's name, the first part of all its keys.
    virtual std::string name() const = 0;
    // The form's outer place or size in twips.
    virtual double bound(Bound which) const = 0;
    // Moves or resizes the form as any move or resize would (its resize handling runs).
    virtual Status setBound(Bound which, std::int16_t twips) = 0;
    virtual WindowState windowState() const = 0;
    virtual Status setWindowState(WindowState state) = 0;
    // A load has set what it could of the place, size, tag and state, before anything else of the
    // form: a form that gathers them takes them now.
    virtual void geometryLoaded() {}
    // The form's free text.
    virtual std::string tag() const = 0;
    virtual Status setTag(const std::string& tag) = 0;
    // How many controls the form has, and the control at position 0 to controlCount() - 1,
    // always in the same order.
    virtual int controlCount() const = 0;
    virtual Control& control(int position) = 0;
};

} // namespace FormModel
