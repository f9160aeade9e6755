#pragma once

#include <cstdint>

#include "files/byte_coding.h"
#include "files/configuration_block.h"
#include "files/quiz_format.h"

namespace ardevo {

// The layout dimensions (HorizontalDimension, VerticalDimension) are written here and nowhere
// else: from a configuration block, from the dimensions dialog, and when the main dialog puts
// back the settings it kept while another quiz was tried.
void SetDimensions(std::int16_t horizontal, std::int16_t vertical);

// Reads one configuration block of a file of `format` into the display settings: the
// dimensions here, clamped to the dimensions dialog's ranges, then the font (its face name as
// UTF-8) and the sound through the view. False, with nothing changed, when `in` holds no
// whole block.
bool ReadDisplaySettings(ByteReader& in, QuizFormat format = QuizFormat::CodePage);

// Writes `block` (its face name UTF-8) as a file of `format` keeps it: the first format's face
// name in Windows-1252, a character it lacks transliterated.
void WriteDisplaySettings(ByteWriter& out, const ConfigurationBlock& block, QuizFormat format);

}  // namespace ardevo
