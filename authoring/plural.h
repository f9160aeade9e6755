#pragma once

#include <string>
#include <string_view>

namespace ardevo {

// "1 item", "2 items": a count with its noun in the number it takes. `many` defaults to `one`
// with an s; a count of any sign but 1 takes the plural.
inline std::string Counted(long long n, std::string_view one, std::string_view many = {}) {
    const std::string plural = many.empty() ? std::string(one) + "s" : std::string(many);
    return std::to_string(n) + " " + (n == 1 ? std::string(one) : plural);
}

}  // namespace ardevo
