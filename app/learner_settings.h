#pragma once

#include <filesystem>

#include "files/learner_settings_file.h"

namespace ardevo {

// The learner's settings file: ardevo/ardevo.conf in $XDG_CONFIG_HOME, or in ~/.config when
// that is unset, empty or not an absolute path (a relative one is ignored, as the XDG
// base-directory rules say).
std::filesystem::path LearnerSettingsPath();

// The settings in `path`, or the defaults when it is missing or cannot be read.
LearnerSettings LoadLearnerSettings(const std::filesystem::path& path);
// Writes them whole (staged and renamed), making the folder when it is missing; false when
// they could not be written.
bool SaveLearnerSettings(const std::filesystem::path& path, const LearnerSettings& settings);

// The file this run keeps the learner's settings in; empty (the default) keeps none, as in the
// replay mode and in tests, which start from the defaults and leave the learner's file alone.
// Written by the program's entry only.
inline std::filesystem::path LearnerSettingsFile;
// The settings of this run, as the main dialog last read or changed them. Written by the main
// dialog only; the learner's history reads `recordHistory`.
inline LearnerSettings Learner;

}  // namespace ardevo
