/*
 * Formats a diagnostic as "quiz.toml:3: message", or without the number when line is not positive.
 */
#include "authoring/diagnostic.h"

namespace ardevo {

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
    std::string text = diagnostic.file.string();
    if (diagnostic.line > 0)
        text += ":" + std::to_string(diagnostic.line);
    return text + ": " + diagnostic.message;
}

}  // namespace ardevo
