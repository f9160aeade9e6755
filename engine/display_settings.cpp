/*
 * Carries the display settings between a file's configuration block and the running program,
 * converting the face name only for the CodePage format so that it is UTF-8 in memory.
 */
#include "engine/display_settings.h"

#include <algorithm>

#include "engine/drill_view.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/configuration_block.h"
#include "files/dimension_limits.h"
#include "files/unicode_text.h"

namespace ardevo {

// Stores both values unchecked; a caller with values from outside clamps them first, as
// ReadDisplaySettings does.
void SetDimensions(std::int16_t horizontal, std::int16_t vertical) {
    HorizontalDimension = horizontal;
    VerticalDimension = vertical;
}

bool ReadDisplaySettings(ByteReader& in, QuizFormat format) {
    auto block = ReadConfigurationBlock(in, format);
    if (!block)
        return false;
    if (format == QuizFormat::CodePage)
        block->font.lfFaceName = AnsiToUtf8(block->font.lfFaceName);
    // A damaged or hand-made file cannot lay the panel out at 0 × 0 or past the screen; the
    // stored bytes stay as they are.
    block->horizontalDimension =
        std::clamp(block->horizontalDimension, HorizontalDimensionMin, HorizontalDimensionMax);
    block->verticalDimension =
        std::clamp(block->verticalDimension, VerticalDimensionMin, VerticalDimensionMax);
    SetDimensions(block->horizontalDimension, block->verticalDimension);
    // Without a view the block's font and sound are dropped, yet the dimensions stay set and the
    // read still counts as successful.
    if (View)
        View->TakeConfiguration(*block);
    return true;
}

void WriteDisplaySettings(ByteWriter& out, const ConfigurationBlock& block, QuizFormat format) {
    // The conversion works on a copy, so the caller's block keeps its UTF-8 face name.
    ConfigurationBlock stored = block;
    if (format == QuizFormat::CodePage) {
        stored.font.lfFaceName =
            Utf8ToCodePageTransliterated(block.font.lfFaceName, CodePage::Ansi).bytes;
    }
    WriteConfigurationBlock(out, stored, format);
}

}  // namespace ardevo
