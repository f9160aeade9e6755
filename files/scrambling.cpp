#include "files/scrambling.h"

namespace ardevo {

namespace {

std::size_t TextLength(const std::string& text) {
    const auto zero = text.find('\0');
    return zero == std::string::npos ? text.size() : zero;
}

}  // namespace

void ScrambleText(std::string& text) {
    const auto n = TextLength(text);
    for (std::size_t i = 0; i < n; ++i) {
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) ^ TextMask);
    }
}

void UnscrambleCheckText(std::string& text) {
    const auto n = TextLength(text);
    for (std::size_t i = 0; i < n; ++i) {
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) - CheckAddend);
    }
}

std::int16_t TextPairDiffers(std::string& text, std::string& check) {
    // The lengths are taken before anything changes: a byte that stands for the zero
    // character becomes a terminator once undone, and the restoration must still reach
    // every byte after it.
    const auto textLength = TextLength(text);
    const auto checkLength = TextLength(check);
    ScrambleText(text);
    UnscrambleCheckText(check);
    const auto a = std::string_view(text).substr(0, TextLength(text));
    const auto b = std::string_view(check).substr(0, TextLength(check));
    const std::int16_t differs = a == b ? 0 : 1;
    for (std::size_t i = 0; i < textLength; ++i) {
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) ^ TextMask);
    }
    for (std::size_t i = 0; i < checkLength; ++i) {
        check[i] = static_cast<char>(static_cast<std::uint8_t>(check[i]) + CheckAddend);
    }
    return differs;
}

std::string MakeCheckText(std::string_view clear) {
    std::string check(clear);
    for (auto& c : check)
        c = static_cast<char>(static_cast<std::uint8_t>(c) + CheckAddend);
    return check;
}

void EncodeStoredText(std::string_view source, Bytes& target, RandomGenerator& random) {
    for (const char ch : source) {
        if (ch == '\0')
            break;
        const auto c = static_cast<std::uint8_t>(ch);
        target.push_back(static_cast<std::uint8_t>(c ^ TextMask));
        target.push_back(static_cast<std::uint8_t>(c + CheckAddend));
        target.push_back(static_cast<std::uint8_t>(1 + (random.Next() * 255) / 32768));
    }
    target.push_back(0);
}

std::string DecodeStoredText(ByteSpan source) {
    std::string out;
    for (std::size_t i = 0; i < source.size() && source[i] != 0; i += 3) {
        const auto c = static_cast<char>(source[i] ^ TextMask);
        // The zero character ends the decoded text, as it would end it in the files.
        if (c == '\0')
            break;
        out.push_back(c);
    }
    return out;
}

std::int16_t StoredTextDamaged(ByteSpan source) {
    std::size_t i = 0;
    for (; i < source.size(); i += 3) {
        if (source[i] == 0)
            return 0;
        if (i + 1 >= source.size())
            return 1;
        const auto first = static_cast<std::uint8_t>(source[i] ^ TextMask);
        const auto second = static_cast<std::uint8_t>(source[i + 1] - CheckAddend);
        if (first != second)
            return 1;
    }
    // A length that is not a multiple of three leaves a short last group.
    return i == source.size() ? 0 : 1;
}

}  // namespace ardevo
