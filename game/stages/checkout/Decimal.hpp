// Reading whole numbers from the names and texts of the checkout: prices on the belt items' tags, the
// digit keys' names and the calculator's display.
#pragma once

#include <optional>
#include <string_view>

namespace checkout {

// The value of `text` when it is one or more decimal digits and nothing else (no sign, no blanks);
// nothing otherwise. Values above `limit` are nothing too, so a long string of digits cannot overflow.
inline std::optional<int> readDecimal(std::string_view text, int limit = 1000000) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return value;
}

}  // namespace checkout
