// Names compared the Windows way (ASCII letters without regard to case), blanks trimmed, and
// texts kept to one line.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, lowerAscii, lowerAscii);
}

// Spaces, tabs and the line-end characters that stay within a line.
constexpr bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The text without the whitespace around it.
inline std::string_view trimWhitespace(std::string_view text) {
    while (!text.empty() && isWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

inline bool hasLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

// The text on one line: every line break (CR LF, a lone CR or a lone LF) becomes one blank.
// An initialization file holds one entry per line, so a line break inside a name or value would
// end the entry early and the rest would read as a line of its own: a stray key, or a section
// line that starts a second copy of a section. A blank keeps every other character, reads back
// as the one value on every system (Windows' own profile reader included), and leaves the parts
// of a path or option list that a paste broke across lines visibly apart instead of silently
// dropping all but the first.
inline std::string oneLine(std::string_view text) {
    if (!hasLineBreak(text))
        return std::string(text);
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

} // namespace platform
