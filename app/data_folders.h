#pragma once

#include <filesystem>
#include <vector>

namespace ardevo {

class PlatformServices;

// Where the program finds what it ships and where the learner's quizzes live. A QApplication
// must exist (the per-user folder comes from its application name).

// The bundled samples, found from the executable's own folder, so an installed tree works at
// any prefix and a build tree works in place; empty when neither layout is there.
std::filesystem::path BundledSamplesFolder();

// The learner's data folder: the application's name in $XDG_DATA_HOME, or in ~/.local/share
// when that is unset, empty or not an absolute path (a relative one is ignored, as the XDG
// base-directory rules say).
std::filesystem::path LearnerDataLocation();

// What copying the samples did. Paths are relative to the learner's quiz folder.
struct SampleCopy {
    std::vector<std::filesystem::path> copied;
    // Samples found damaged (they would not open) while the bundled ones are whole, copied
    // over them again.
    std::vector<std::filesystem::path> repaired;
};

// Copies into `quizFolder` each bundled quiz file (.INW, .INT, .DIC, .CFG) of `samples` that
// `marker` does not list as copied before and that the folder lacks, each staged and renamed;
// a sample the learner deleted so stays deleted, and one newly bundled still comes. A sample
// there whose quiz would not open is copied again when the bundled quiz is whole; nothing
// else there is overwritten (the learner's ranking lists and chosen levels live beside the
// quizzes). `marker` is then rewritten when its list changed.
SampleCopy CopySamples(const std::filesystem::path& samples,
                       const std::filesystem::path& quizFolder,
                       const std::filesystem::path& marker);

struct UserQuizFolder {
    std::filesystem::path folder;  // empty when it cannot be made
    SampleCopy samples;
};

// The learner's quiz folder ("quiz/" in the learner's data folder), made if missing, with the
// samples copied in (CopySamples, its marker beside the quiz folder).
UserQuizFolder PrepareUserQuizFolder(const std::filesystem::path& samples);

// One message to the learner naming the samples copied again; none when there are none.
void TellRepairedSamples(PlatformServices& platform,
                         const std::vector<std::filesystem::path>& repaired);

}  // namespace ardevo
