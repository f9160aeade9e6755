#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace ardevo {

// The data name of a quiz file, as a path relative to the quiz file's folder. Both '/' and '\'
// separate folders. Nothing when the name would leave that folder or names no file: an
// absolute name, a drive, a ".." part, an empty part.
std::optional<std::filesystem::path> DataNamePath(std::string_view utf8Name);

}  // namespace ardevo
