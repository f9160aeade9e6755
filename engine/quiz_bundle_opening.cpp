/*
 * Lets callers treat bundles and plain quiz files alike: the file name's extension alone decides,
 * and only a bundle is unpacked.
 */
#include "engine/quiz_bundle_opening.h"

#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/quiz_bundle.h"
#include "files/quiz_bundle_unpacking.h"

namespace ardevo {

std::optional<std::filesystem::path> QuizFileToOpen(const std::filesystem::path& chosen) {
    if (!HasQuizBundleExtension(chosen.filename().string()))
        return chosen;
    auto unpacked = UnpackQuizBundle(chosen, QuizStartFolder);
    if (!unpacked.ok()) {
        if (Platform)
            Platform->MessageBox(unpacked.error, "Erreur", MessageIcon::None);
        return std::nullopt;
    }
    // Moved because returning a member of the local result would otherwise copy it.
    return std::move(unpacked.quizFile);
}

}  // namespace ardevo
