#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ardevo {

// A mistake in a quiz source, shown to its author as FILE:LINE: message.
struct Diagnostic {
    std::filesystem::path file;
    int line = 0;  // 1-based; 0 when the mistake belongs to no line
    std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

std::string FormatDiagnostic(const Diagnostic& diagnostic);

}  // namespace ardevo
