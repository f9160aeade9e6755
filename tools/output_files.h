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

// Writes every file or none. Each is written beside its target under a temporary name (its
// folder is created when missing); only when all are written are they renamed into place, so no
// target is ever left half written. Returns what went wrong, if anything.
std::optional<std::string> WriteOutputFiles(const std::vector<OutputFile>& files);

}  // namespace ardevo
