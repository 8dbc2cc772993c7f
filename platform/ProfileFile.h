// Reading and changing the text of an initialization file the way the Windows profile routines do.
#pragma once

#include <string>
#include <string_view>

namespace platform::profile {

// The whole value of the key in the section: the first such key in the text counts, names match
// without regard to letter case, blanks around names and values and ";" comment lines are ignored.
// Empty when the section or key is missing.
std::string valueOf(std::string_view text, std::string_view section, std::string_view key);

// The text with the key set to the value: its line replaced in place, else a line added at the
// end of its section, else the section added at the end. Every other line stays byte for byte;
// lines written here end in CR LF.
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

} // namespace platform::profile
