#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// ASCII case-insensitive equality for the names of keys, buttons and binding kinds;
// bindings are typed by people, and "space" meaning Space costs nothing.
constexpr bool NamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The name table of an input enum: each value's name is names[value]; a value past the
// table reads as `fallback`.
template <typename E, size_t N>
constexpr std::string_view NameIn(const std::array<std::string_view, N>& names, E value,
                                  std::string_view fallback = {}) {
    const auto index = static_cast<size_t>(value);
    return index < N ? names[index] : fallback;
}

// The value whose name matches (case-insensitive), looking from `first` on.
template <typename E, size_t N>
constexpr std::optional<E> ValueNamed(const std::array<std::string_view, N>& names, std::string_view name,
                                      size_t first = 0) {
    for (size_t i = first; i < N; ++i) {
        if (NamesMatch(names[i], name)) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace engine
