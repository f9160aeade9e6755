#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/quiz_format.h"

namespace ardevo {

// Each field of a dictionary record ends with a backslash.
inline constexpr char FieldSeparatorChar = '\\';

// Reads `fieldCount` fields of the record at `pos`, each up to and without its separator.
// Fields the file ends before are empty, as a read past the end of a stream leaves them.
std::vector<std::string> ReadItemRecord(ByteSpan dictionary, std::uint64_t pos, int fieldCount);
// The same for a dictionary of `format`: nothing when a field of a second-format record is
// not UTF-8. A backslash is never part of a longer UTF-8 character, so fields end alike.
std::optional<std::vector<std::string>> ReadItemRecord(ByteSpan dictionary, std::uint64_t pos,
                                                       int fieldCount, QuizFormat format);

}  // namespace ardevo
