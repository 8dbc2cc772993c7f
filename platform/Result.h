// A value or the readable reason why there is none: the one error style of the core.
#pragma once

#include <string>
#include <utility>
#include <variant>

template <class T> class Result {
public:
    static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result failure(std::string reason) {
        return Result(std::in_place_index<1>, std::move(reason));
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_state); }
    const std::string& reason() const { return std::get<1>(m_state); }

private:
    template <std::size_t I, class V>
    Result(std::in_place_index_t<I> tag, V&& v) : m_state(tag, std::forward<V>(v)) {}
    std::variant<T, std::string> m_state;
};

// Success without a value.
using Status = Result<std::monostate>;
inline Status succeeded() {
    return Status::success({});
}
