#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "authoring/quiz_loader.h"
#include "sheets/sheet.h"

namespace ardevo {

// Prints one sheet of `quiz` into the PDF file `pdf`, on the locale's paper. It makes the
// program's one QGuiApplication, on the offscreen platform unless the environment names one,
// so it runs without a display. Returns what went wrong, if anything: a sheet the quiz cannot
// give (after the quiz's path), or the file's failure.
std::optional<std::string> WritePdfSheet(const LoadedQuiz& quiz, const SheetRequest& request,
                                         const std::filesystem::path& pdf);

}  // namespace ardevo
