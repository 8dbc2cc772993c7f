// What every rendering of the window's controls shares as the settings store walks them.
#pragma once

#include "FormModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace FormModel {

Result<PropertyValue> found(const PropertyValue& value);
Result<PropertyValue> noSuchProperty(std::string_view name);
Status refused(std::string_view name);
// The text a value holds, or nullptr when it holds none.
const std::string* textOf(const PropertyValue& value);
// A whole number in the given range, or nothing.
std::optional<int> wholeNumber(const PropertyValue& value, int min, int max);

// A control with no properties and no collections: what the store passes over. The controls
// the store reads derive from it and answer their own properties.
class PlainControl : public Control {
public:
    PlainControl(std::string name, std::string typeName)
        : m_name(std::move(name)), m_typeName(std::move(typeName)) {}

    std::string typeName() const override { return m_typeName; }
    std::string name() const override { return m_name; }
    // The window has no control arrays.
    Result<int> index() const override;
    Result<PropertyValue> property(std::string_view name) const override;
    Status setProperty(std::string_view name, const PropertyValue& value) override;

private:
    std::string m_name;
    std::string m_typeName;
};

} // namespace FormModel
