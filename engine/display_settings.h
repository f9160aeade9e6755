#pragma once

#include <cstdint>

#include "files/byte_coding.h"

namespace ardevo {

// The layout dimensions (HorizontalDimension, VerticalDimension) are written here and nowhere
// else: from a configuration block, from the dimensions dialog, and when the main dialog puts
// back the settings it kept while another quiz was tried.
void SetDimensions(std::int16_t horizontal, std::int16_t vertical);

// Reads one configuration block into the display settings: the dimensions here, clamped to the
// dimensions dialog's ranges, then the font and the sound through the view. False, with
// nothing changed, when `in` holds no whole block.
bool ReadDisplaySettings(ByteReader& in);

}  // namespace ardevo
