// A text that many holders keep as one copy: the folder of every file that one drop or one dialog
// adds to the list is the same, and a large folder would otherwise be copied for each of its files.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text) : m_text(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    // Read as the string it holds, wherever a string is asked for.
    operator const std::string&() const { return str(); }
    const std::string& str() const { return m_text ? *m_text : empty(); }
    std::size_t size() const { return str().size(); }

    friend bool operator==(const SharedText& text, const SharedText& other) {
        return text.str() == other.str();
    }
    // Any string or literal compares without a shared copy being made of it first.
    template <class Text,
              std::enable_if_t<std::is_convertible_v<const Text&, std::string_view>, int> = 0>
    friend bool operator==(const SharedText& text, const Text& other) {
        return std::string_view(text.str()) == std::string_view(other);
    }
    friend std::string operator+(const SharedText& text, std::string_view more) {
        std::string joined;
        joined.reserve(text.size() + more.size());
        return joined.append(text.str()).append(more);
    }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
        return out << text.str();
    }

private:
    static const std::string& empty() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> m_text;
};
