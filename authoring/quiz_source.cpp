/*
 * Looks up where a dotted key stands in its source, and supplies the starting display settings.
 */
#include "authoring/quiz_source.h"

namespace ardevo {

SourcePlace SourcePlaces::At(std::string_view key) const {
    for (;;) {
        const auto found = places_.find(key);
        if (found != places_.end())
            return found->second;
        const auto dot = key.rfind('.');
        if (dot == std::string_view::npos)
            return {1, 0};
        // Falls back to the enclosing key: "a.b.c" tries "a.b", then "a", then gives {1, 0}.
        key = key.substr(0, dot);
    }
}

ConfigurationBlock DefaultDisplay() {
    ConfigurationBlock block;
    block.font.lfFaceName = "DejaVu Sans";
    // Negative asks for character height, not cell height.
    block.font.lfHeight = -13;
    block.font.lfWeight = 400;
    block.horizontalDimension = 8;
    block.verticalDimension = 18;
    block.soundOn = 1;
    return block;
}

}  // namespace ardevo
