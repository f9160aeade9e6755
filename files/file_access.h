#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/byte_coding.h"

namespace ardevo {

// A file named after a chosen name (QUIZ.INW, its .INT, .DIC, .SCO, .CFG): under its exact name
// first, otherwise the first regular file of the same folder, in name order, whose name matches
// ignoring the case of ASCII letters. The names came from file systems that ignore case.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& wanted);

// The whole content of a regular file; nothing when it cannot be read.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path);

// Writes the file beside (".tmp") and renames it into place, so that a failed or interrupted
// write leaves the previous file whole. False when anything failed; nothing is left behind.
bool WriteWholeFile(const std::filesystem::path& path, ByteSpan bytes);

// A path as a message shows it: Windows-1252, a character it lacks as '?'.
std::string PathText(const std::filesystem::path& path);
// A message (written in UTF-8, shown in Windows-1252) with each "%s" replaced, in order, by
// the next of `paths`.
std::string FormatWithPaths(std::string_view utf8Format,
                            std::initializer_list<std::filesystem::path> paths);

}  // namespace ardevo
