#include "Translation.h"

#include "platform.h"

#include <cstddef>

std::string translated(const char* english) {
    return platform::catalogueText(english);
}

// One pass over the text, so that an argument that itself holds "%2$s" (a folder may) stays as it
// is.
std::string translated(const char* english, std::initializer_list<std::string_view> arguments) {
    const std::string pattern = translated(english);
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const bool placeholder = pattern[at] == '%' && at + 3 < pattern.size() &&
                                 pattern[at + 2] == '$' && pattern[at + 3] == 's';
        const std::size_t number = placeholder ? std::size_t(pattern[at + 1] - '0') : 0;
        if (number >= 1 && number <= arguments.size()) {
            text += arguments.begin()[number - 1];
            at += 3;
        } else {
            text += pattern[at];
        }
    }
    return text;
}
