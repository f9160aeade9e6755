#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/byte_coding.h"

namespace ardevo {

// Each field of a dictionary record ends with a backslash.
inline constexpr char FieldSeparatorChar = '\\';

// Reads `fieldCount` fields of the record at `pos`, each up to and without its separator.
// Fields the file ends before are empty, as a read past the end of a stream leaves them.
std::vector<std::string> ReadItemRecord(ByteSpan dictionary, std::uint64_t pos, int fieldCount);

}  // namespace ardevo
