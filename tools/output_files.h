#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"

namespace ardevo {

struct OutputFile {
    std::filesystem::path path;
    Bytes bytes;
};

// Writes every file or none, as far as the file system allows. Each is staged beside its target
// (its folder is created when missing); only when all are staged are they put into place, so no
// target is ever left half written. Returns what went wrong, if anything.
std::optional<std::string> WriteOutputFiles(const std::vector<OutputFile>& files);

}  // namespace ardevo
