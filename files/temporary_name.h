#pragma once

#include <cstddef>
#include <string_view>

namespace ardevo {

// The shape of a staged temporary's name: ".ardevo-" and ten small letters or digits, short
// whatever the target's length. StagedFile makes them; opening a quiz removes old ones.
inline constexpr std::string_view kTemporaryPrefix = ".ardevo-";
inline constexpr std::size_t kTemporaryNoiseLength = 10;
inline constexpr std::string_view kTemporaryAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace ardevo
