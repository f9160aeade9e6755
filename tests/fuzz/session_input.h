#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/byte_coding.h"

namespace ardevo::fuzz {

// One fuzz input holds the five files of a quiz: the quiz, its index, its dictionary, its
// ranking list and its configuration file, each after a 16-bit length (the last one takes
// whatever is left, and a length past the end takes what there is).
enum SessionPart { kQuizPart, kIndexPart, kDictionaryPart, kRankingPart, kConfigPart };
inline constexpr std::size_t kSessionParts = 5;
using SessionFiles = std::array<Bytes, kSessionParts>;

inline SessionFiles SplitSessionInput(ByteSpan data) {
    SessionFiles files;
    std::size_t pos = 0;
    for (std::size_t part = 0; part < kSessionParts; ++part) {
        std::size_t length = data.size() - pos;
        if (part + 1 < kSessionParts) {
            if (data.size() - pos < 2)
                break;
            length = static_cast<std::size_t>(data[pos] | (data[pos + 1] << 8));
            pos += 2;
            if (length > data.size() - pos)
                length = data.size() - pos;
        }
        files[part].assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                           data.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    }
    return files;
}

inline Bytes PackSessionInput(const SessionFiles& files) {
    Bytes out;
    for (std::size_t part = 0; part < kSessionParts; ++part) {
        if (part + 1 < kSessionParts) {
            const auto length = static_cast<std::uint16_t>(files[part].size());
            out.push_back(static_cast<std::uint8_t>(length & 0xFF));
            out.push_back(static_cast<std::uint8_t>(length >> 8));
        }
        out.insert(out.end(), files[part].begin(), files[part].end());
    }
    return out;
}

}  // namespace ardevo::fuzz
