// The program's own words in the user's language. English is the source text: it is what the code
// holds and what the catalogue (po/) translates, and it is what shows where no translation is.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks an English text for the catalogue where it stands in a table; it is translated where it
// is shown. The catalogue's extraction looks for this name.
consteval const char* N_(const char* english) {
    return english;
}

// The user's language's words for an English text of the catalogue.
std::string translated(const char* english);

// The same, with its placeholders %1$s, %2$s ... filled in, wherever the language puts them.
std::string translated(const char* english, std::initializer_list<std::string_view> arguments);
