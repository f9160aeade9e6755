#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "files/file_result.h"

namespace ardevo {

// A quiz in a place the learner cannot write (a school share, a USB stick, the installed
// samples): its files are only read, and what the session would write beside it (the chosen
// level, the ranking list, a configuration) is kept in a folder of the learner's own instead.

// A read-only place: the index file cannot be opened for writing and its folder takes no new
// file, both for want of the right (EACCES, EPERM) or on a read-only file system (EROFS). A
// writable folder with one read-only file is not one: the file's own message stays.
bool IsReadOnlyPlace(const std::filesystem::path& indexFile);

// Whether `folder` takes new files (searched and written), as this process is.
bool FolderTakesNewFiles(const std::filesystem::path& folder);

// The learner's folder for the quiz `quizBase` (its absolute path without extension):
// "read-only-quizzes/NAME-HASH" in `learnerData`, NAME the quiz's base name and HASH sixteen
// hex digits of the 64-bit FNV-1a hash of the absolute path, so two quizzes of one name in
// two places never share it. Empty when there is no learner's data folder.
std::filesystem::path LearnerPlaceOf(const std::filesystem::path& learnerData,
                                     const std::filesystem::path& quizBase);

// The learner's copy in `place` of the quiz's file of `extension` (".SCO", ".CFG", and ".NIV"
// for the level): the quiz's base name, the extension in capitals as the program creates them.
std::filesystem::path LearnerCopyOf(const std::filesystem::path& place,
                                    const std::filesystem::path& quizBase,
                                    std::string_view extension);

// The learner's level for a quiz of `maxLevel` levels kept in `file` (the index's level word
// alone: two bytes, little-endian); nothing when it is missing or holds no level of the quiz.
std::optional<std::int16_t> ReadLearnerLevel(const std::filesystem::path& file,
                                             std::int16_t maxLevel);
FileResult WriteLearnerLevel(const std::filesystem::path& file, std::int16_t level);

}  // namespace ardevo
