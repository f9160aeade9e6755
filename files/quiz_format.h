#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ardevo {

// Shared by the readers and writers of the quiz file and the index file.

enum class QuizVersion { V100, V101, V102 };

inline constexpr std::string_view VersionText(QuizVersion v) {
    switch (v) {
        case QuizVersion::V100:
            return "1.00";
        case QuizVersion::V101:
            return "1.01";
        case QuizVersion::V102:
            return "1.02";
    }
    return "";
}

// Each version's fixed 10-byte code. No zero byte inside: the codes are compared as
// zero-terminated strings.
inline constexpr std::size_t VersionCodeSize = 10;
inline constexpr std::string_view VersionCode(QuizVersion v) {
    switch (v) {
        case QuizVersion::V100:
            return "ArdQz#1.00";
        case QuizVersion::V101:
            return "ArdQz#1.01";
        case QuizVersion::V102:
            return "ArdQz#1.02";
    }
    return "";
}

inline constexpr std::optional<QuizVersion> VersionFromText(std::string_view text) {
    for (auto v : {QuizVersion::V100, QuizVersion::V101, QuizVersion::V102}) {
        if (VersionText(v) == text)
            return v;
    }
    return std::nullopt;
}

// The stored code as the readers compare it: up to its first zero byte.
inline constexpr std::string_view CodeAsString(std::string_view code11) {
    const auto zero = code11.find('\0');
    return zero == std::string_view::npos ? code11 : code11.substr(0, zero);
}

// A stored text holds at most 200 characters: 600 bytes before its zero.
inline constexpr std::size_t StoredTextMaxChars = 200;
inline constexpr std::size_t StoredTextMaxBytes = 3 * StoredTextMaxChars;

// The first format keeps its texts in code pages 850 and 1252; the second, for any script,
// keeps every text in UTF-8. The second has the structure of version 1.02 under a version
// text of its own, which a reader of the first format refuses as a later version.
enum class QuizFormat { CodePage = 1, Unicode = 2 };
inline constexpr std::string_view UnicodeVersionText = "2.00";
inline constexpr std::string_view UnicodeVersionCode = "ArdQz#2.00";
// Its fields are sized for the longest UTF-8 character, so that limits count characters.
inline constexpr std::size_t Utf8MaxBytesPerChar = 4;
inline constexpr std::size_t UnicodeStoredTextMaxBytes =
    3 * Utf8MaxBytesPerChar * StoredTextMaxChars;

// Offsets inside the index and ranking files are 16-bit and stay below this.
inline constexpr std::size_t PositionLimit = 32768;

// Added (mod 65536) to every position the index file stores as a pointer.
inline constexpr std::uint16_t PointerBias = 0x5A17;

}  // namespace ardevo
