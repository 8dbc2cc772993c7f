// What every rendering of the window's controls shares as the settings store walks them.
#include "PlainControl.h"

#include <cmath>

namespace FormModel {

Result<PropertyValue> found(const PropertyValue& value) {
    return Result<PropertyValue>::success(value);
}

Result<PropertyValue> noSuchProperty(std::string_view name) {
    return Result<PropertyValue>::failure("no property " + std::string(name));
}

Status refused(std::string_view name) {
    return Status::failure("value refused by " + std::string(name));
}

const std::string* textOf(const PropertyValue& value) {
    return std::get_if<std::string>(&value);
}

// Only a double is accepted. With a range of 0 to 2, the value 2.0 gives 2, 1.5 fails the floor
// test, 3 fails the range, and a string gives nothing. A NaN fails as well, because NaN !=
// floor(NaN).
std::optional<int> wholeNumber(const PropertyValue& value, int min, int max) {
    const double* number = std::get_if<double>(&value);
    if (!number || *number < min || *number > max || *number != std::floor(*number))
        return std::nullopt;
    return static_cast<int>(*number);
}

Result<int> PlainControl::index() const {
    // This fails on every call, so no plain control reports an index.
    return Result<int>::failure("not an element of a control array");
}

Result<PropertyValue> PlainControl::property(std::string_view name) const {
    return noSuchProperty(name);
}

// The message reads as noSuchProperty's does, but it comes back as a Status.
Status PlainControl::setProperty(std::string_view name, const PropertyValue&) {
    return Status::failure("no property " + std::string(name));
}

} // namespace FormModel
