#pragma once

#include "engine/content/ContentError.hpp"

#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

template <typename T>
class Result;

namespace detail {
template <typename U, typename T>
concept ResultValueFor =
    std::constructible_from<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result<T>> &&
    !std::is_same_v<std::remove_cvref_t<U>, ContentError>;
}  // namespace detail

// Either a loaded value or the reason it could not be loaded. Stands in for
// std::expected until the toolchain has it; the names follow that type so the
// switch will be mechanical.
template <typename T>
class Result {
    static_assert(!std::is_same_v<std::remove_cvref_t<T>, ContentError>,
                  "a Result cannot carry a ContentError as its value");
    static_assert(!std::is_reference_v<T>, "a Result owns its value");

public:
    // Implicit both ways so a loader can `return value;` or `return error;`.
    // The constraint keeps this away from copies and moves of Result itself.
    template <detail::ResultValueFor<T> U = T>
    // cppcheck-suppress noExplicitConstructor
    Result(U&& value)  // NOLINT(bugprone-forwarding-reference-overload)
        : state(std::in_place_index<0>, std::forward<U>(value)) {}
    // cppcheck-suppress noExplicitConstructor
    Result(ContentError error) : state(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool ok() const { return state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Reading the wrong side is a programming error, not a content error:
    // it stops the program with the message rather than throwing.
    [[nodiscard]] T& value() & {
        CheckHasValue();
        return std::get<0>(state);
    }
    [[nodiscard]] const T& value() const& {
        CheckHasValue();
        return std::get<0>(state);
    }
    [[nodiscard]] T&& value() && {
        CheckHasValue();
        return std::get<0>(std::move(state));
    }

    [[nodiscard]] const ContentError& error() const {
        if (ok()) {
            std::fputs("engine::Result::error() called on a successful result\n", stderr);
            std::abort();
        }
        return std::get<1>(state);
    }

private:
    void CheckHasValue() const {
        if (!ok()) {
            std::fprintf(stderr, "engine::Result::value() called on an error: %s\n",
                         std::get<1>(state).ToString().c_str());
            std::abort();
        }
    }

    std::variant<T, ContentError> state;
};

}  // namespace engine
