#pragma once

#include <cstddef>
#include <string>

namespace ardevo {

// `text` cut to at most `max` bytes, as the fixed buffers of the session's texts hold it.
inline std::string Truncated(std::string text, std::size_t max) {
    if (text.size() > max)
        text.resize(max);
    return text;
}

}  // namespace ardevo
