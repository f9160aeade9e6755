/*
 * Splits a name at either separator and rebuilds it part by part as a relative path.
 */
#include "files/data_name.h"

namespace ardevo {

std::optional<std::filesystem::path> DataNamePath(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':')
        return std::nullopt;  // a drive: "C:…"
    std::filesystem::path path;
    std::size_t start = 0;
    for (;;) {
        const auto end = name.find_first_of("/\\", start);
        const auto part = name.substr(start, end == std::string_view::npos ? end : end - start);
        // A leading, doubled or trailing separator makes an empty part, so "/a", "a//b" and "a/"
        // are all refused.
        if (part.empty() || part == "..")
            return std::nullopt;
        if (part != ".")
            path /= std::filesystem::path(std::string(part));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Reached with names made only of "." parts, such as "./.".
    if (path.empty())
        return std::nullopt;
    return path;
}

}  // namespace ardevo
