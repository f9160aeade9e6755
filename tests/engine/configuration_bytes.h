#pragma once

#include <cstdint>

#include "files/byte_coding.h"
#include "files/configuration_block.h"

namespace ardevo::testing {

// What the main dialog's configuration save writes: one block, here of a font other than the
// test quiz's, told apart by its horizontal dimension.
inline Bytes ConfigurationBytes(std::int16_t horizontal) {
    ConfigurationBlock block;
    block.font.lfFaceName = "DejaVu Sans Mono";
    block.font.lfHeight = -15;
    block.font.lfWeight = 700;
    block.horizontalDimension = horizontal;
    block.verticalDimension = 12;
    ByteWriter out;
    WriteConfigurationBlock(out, block);
    return out.bytes();
}

}  // namespace ardevo::testing
