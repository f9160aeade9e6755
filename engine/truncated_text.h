#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ardevo {

// The characters of a UTF-8 text: every byte but a continuation byte starts one, so a stray
// byte counts as one character too.
inline std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// `text` cut to at most `max` characters, as the session's fixed fields hold it; never inside
// a character.
inline std::string Truncated(std::string text, std::size_t max) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (count == max) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}

}  // namespace ardevo
