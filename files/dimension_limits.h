#pragma once

#include <cstdint>

namespace ardevo {

// The layout dimensions the dimensions dialog offers: pixels per character column and pixels
// per text line. A value from a file outside them would lay the panel out at 0 × 0 or larger
// than any screen.
inline constexpr std::int16_t HorizontalDimensionMin = 1;
inline constexpr std::int16_t HorizontalDimensionMax = 50;
inline constexpr std::int16_t VerticalDimensionMin = 1;
inline constexpr std::int16_t VerticalDimensionMax = 100;

}  // namespace ardevo
