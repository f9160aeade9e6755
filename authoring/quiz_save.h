#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/diagnostic.h"
#include "authoring/format_choice.h"
#include "authoring/output_files.h"
#include "authoring/quiz_builder.h"
#include "authoring/quiz_source.h"
#include "files/file_lock.h"
#include "files/random_generator.h"

namespace ardevo {

// Saving a quiz built from its source: the one path of ardevo-make and the program's editor,
// so that one content gives one set of bytes.
//
// Saving over an existing quiz (the same NAME.INW) never leaves a mixed set: the new index and
// dictionary go first, under a fresh data name when the old ones would change, the quiz file
// last (a rename), and the old data files are removed only after it; NAME.SCO and NAME.CFG,
// named after the quiz file, are not touched, so the learner keeps the ranking list and the
// configuration (a list whose length the new quiz changes is carried over to it, after the quiz
// file). A kill at any moment leaves the old quiz or the new one whole.

struct QuizSaveRequest {
    std::filesystem::path folder;  // where NAME.INW goes (made when missing)
    std::string baseName;          // NAME
    // The stored texts' filler bytes come from it; without one, from the source's content, so
    // that the same content always gives the same bytes.
    std::optional<std::uint32_t> seed;
    std::optional<QuizFormat> format;  // forced; otherwise ChooseFormat's choice
    // Also NAME.toml and its items file beside the quiz, naming the data name the quiz got:
    // ardevo-make on them builds the same bytes.
    bool writeSource = false;
    // Also the quiz and its companions as one file to hand out, there.
    std::optional<std::filesystem::path> bundlePath;
};

struct QuizSaveResult {
    bool saved = false;          // every file written; nothing written otherwise
    FormatChoice format;         // what the quiz was built in, and why
    Diagnostics diagnostics;     // the source's mistakes: nothing was built
    std::string error;           // why the files could not be written (empty after mistakes)
    std::string dataName;        // the data name the saved quiz names
    std::filesystem::path quiz;  // NAME.INW written
    bool ok() const { return saved; }
};

// Builds `source` and writes it as `request` says; every file or none.
QuizSaveResult SaveQuiz(const QuizSource& source, const QuizSaveRequest& request);

// The bundle that hands out a built quiz named `baseName` whose data name is `dataName`: its three
// files, and the configuration file of that name in `folder` when there is one. Empty when the
// data name names no file of the folder.
Bytes BuiltQuizBundle(const BuiltQuiz& built, const std::filesystem::path& folder,
                      const std::string& baseName, const std::string& dataName);

// The seed of a source saved without one: a hash of the source as its TOML and items files
// write it, so that the editor's save and ardevo-make on the source it wrote agree.
std::uint32_t ContentSeed(const QuizSource& source);

// The steps of SaveQuiz, for a tool that puts several quizzes into place as one set.

// What staging one quiz gave: its build (the quiz absent after mistakes) and, once staged,
// what the commit leaves to remove.
struct StagedQuiz {
    FormatChoice format;
    BuildResult built;
    std::string dataName;
    // The data files of the quiz saved over that no quiz names any more: removed once the set
    // is committed (RemoveReplacedFiles).
    std::vector<std::filesystem::path> replaced;
    bool staged = false;
    std::string error;  // why a quiz built was not staged
    // Held while the learner's list is carried over to another length, until the commit.
    std::optional<FileLock> rankingLock;
};

// The quizzes of a folder and the data files each names, read once for a set of saves into it.
struct FolderQuizzes;
std::shared_ptr<FolderQuizzes> ShareFolderQuizzes();

struct QuizStaging {
    std::filesystem::path folder;
    std::string baseName;
    std::optional<QuizFormat> format;
    bool writeSource = false;
    std::optional<std::filesystem::path> bundlePath;
    // Each quiz's fillers from its content (ContentSeed) instead of `random`'s sequence.
    bool seedFromContent = false;
    // Shared by the saves of one set into one folder (nothing is committed meanwhile), so that
    // its quizzes are read once; without it each save reads them.
    std::shared_ptr<FolderQuizzes> folderQuizzes;
};

// Builds `source` with fillers from `random` and stages its files into `files`.
StagedQuiz StageQuizSave(OutputFiles& files, const QuizSource& source, RandomGenerator& random,
                         const QuizStaging& staging);

// The old data files a committed set of saves left behind, but those the set wrote anew.
void RemoveReplacedFiles(const OutputFiles& committed,
                         const std::vector<std::filesystem::path>& replaced);

// Stages `source`'s TOML file as `folder`/`baseName`.toml and its items file beside it.
bool StageQuizSource(OutputFiles& files, const std::filesystem::path& folder,
                     const std::string& baseName, const QuizSource& source);

}  // namespace ardevo
