#pragma once

#include <filesystem>

namespace ardevo {

// Where the program finds what it ships and where the learner's quizzes live. A QApplication
// must exist (the per-user folder comes from its application name).

// The bundled samples, found from the executable's own folder, so an installed tree works at
// any prefix and a build tree works in place; empty when neither layout is there.
std::filesystem::path BundledSamplesFolder();

// The learner's own data folder (the application data location); empty when there is none.
std::filesystem::path LearnerDataLocation();

// The learner's quiz folder (the application data location, "quiz/" inside), made if
// missing, with every bundled sample file it lacks copied in. Nothing there is overwritten:
// the learner's ranking lists and chosen levels live beside the quizzes. Empty when the
// folder cannot be made.
std::filesystem::path PrepareUserQuizFolder(const std::filesystem::path& samples);

}  // namespace ardevo
