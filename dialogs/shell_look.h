#pragma once

#include <cstdint>

namespace ardevo {

// Look adjustments chosen at start from the system version; the dialogs and the panel
// draw their frames and place their sliders by them.
struct ShellLookValues {
    std::uint32_t ExtraFrameStyle = 0;
    std::int16_t LevelSliderShift = 0;
    std::int16_t HorizontalSliderShift = 0;
    std::int16_t VerticalSliderShift = 0;
};
inline ShellLookValues ShellLook;

}  // namespace ardevo
