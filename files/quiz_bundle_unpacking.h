#pragma once

#include <filesystem>
#include <string>

namespace ardevo {

struct BundleUnpacking {
    std::filesystem::path quizFile;  // the unpacked .INW; empty when refused
    std::string error;               // Windows-1252, as a message box shows it; empty when done
    bool ok() const { return error.empty(); }
};

// Unpacks the bundle at `bundle` into a folder of its own in `quizFolder`, named after the
// quiz (NAME, else NAME-2, NAME-3...: never over a different quiz), and says where its quiz
// file is. A folder already holding this bundle's files, byte for byte (the index's initial
// level aside, which drilling writes), is reopened instead of unpacked again. All the files are
// written, through WriteWholeFile, into a fresh folder beside, checked as the session would
// open them, and only then renamed into place: nothing is left of a refused bundle, and
// nothing is ever written outside `quizFolder`. What an unpacking killed midway left there
// (its hidden folder, once older than kStaleTemporaryAge) is removed.
BundleUnpacking UnpackQuizBundle(const std::filesystem::path& bundle,
                                 const std::filesystem::path& quizFolder);

}  // namespace ardevo
