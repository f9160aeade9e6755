/*
 * Tests how CheckQuizFiles, given the path of a quiz file, judges the quiz file, its index and its
 * dictionary together. The first test writes a complete quiz into a fresh folder, changes it in
 * one way and compares the state and the path reported. The second takes the settings out of the
 * quiz file and tries different companion files in their place.
 */
#include "files/quiz_files_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/engine/configuration_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_quiz.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;
using State = QuizFilesCheck::State;

TEST(QuizFilesCheckTest, TellsTheFirstFileThatIsMissingOrWouldBeRefused) {
    struct Case {
        const char* name;
        std::function<void(const QuizFiles&)> change;
        State state;
        const char* file;  // relative to the folder; empty for a whole quiz
    };
    // Rewrites a file with only its first `size` bytes. The size must not exceed the file's own,
    // or resize would pad it with zeros instead of cutting it.
    const auto cut = [](const fs::path& path, std::size_t size) {
        Bytes bytes = ReadBytes(path);
        bytes.resize(size);
        WriteBytes(path, bytes);
    };
    const Case cases[] = {
        {"whole", [](const QuizFiles&) {}, State::Whole, ""},
        {"names in another case",
         [](const QuizFiles& f) {
             fs::rename(f.dictionary, f.dictionary.parent_path() / "data.dic");
         },
         State::Whole, ""},
        {"no quiz file", [](const QuizFiles& f) { fs::remove(f.quiz); }, State::Missing,
         "QUIZ.INW"},
        {"no index", [](const QuizFiles& f) { fs::remove(f.index); }, State::Missing, "DATA.INT"},
        {"no dictionary", [](const QuizFiles& f) { fs::remove(f.dictionary); }, State::Missing,
         "DATA.DIC"},
        {"an empty quiz file", [&](const QuizFiles& f) { cut(f.quiz, 0); }, State::Damaged,
         "QUIZ.INW"},
        {"an empty index", [&](const QuizFiles& f) { cut(f.index, 0); }, State::Damaged,
         "DATA.INT"},
        {"a dictionary too short for its items", [&](const QuizFiles& f) { cut(f.dictionary, 8); },
         State::Damaged, "DATA.DIC"},
        // Not a file: as good as none, as the session sees it.
        {"a folder for a dictionary",
         [](const QuizFiles& f) {
             // The file has to go first: create_directory cannot make a folder where a regular
             // file stands.
             fs::remove(f.dictionary);
             fs::create_directory(f.dictionary);
         },
         State::Missing, "DATA.DIC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one change from reaching the next case.
        TemporaryFolder folder;
        const QuizFiles files = WriteTestQuiz(folder.path(), "QUIZ", BasicQuiz());
        c.change(files);
        const QuizFilesCheck check = CheckQuizFiles(files.quiz);
        EXPECT_EQ(check.state, c.state);
        // An empty name must become an empty path here, because joining it to the folder would
        // give the folder's path.
        EXPECT_EQ(check.file, *c.file ? folder / c.file : fs::path());
    }
}

TEST(QuizFilesCheckTest, AQuizFileWithoutItsSettingsNeedsAReadableCompanion) {
    TemporaryFolder folder;
    TestQuiz quiz = BasicQuiz();
    quiz.quiz.configuration.reset();
    const QuizFiles files = WriteTestQuiz(folder.path(), "QUIZ", quiz);
    EXPECT_EQ(CheckQuizFiles(files.quiz).state, State::Damaged);
    // A companion that exists but holds ten zero bytes is refused just as an absent one is, so its
    // content counts too.
    WriteBytes(folder / "QUIZ.CFG", Bytes(10, 0));
    EXPECT_EQ(CheckQuizFiles(files.quiz).state, State::Damaged);
    WriteBytes(folder / "QUIZ.CFG", ConfigurationBytes(10));
    EXPECT_EQ(CheckQuizFiles(files.quiz).state, State::Whole);
}

}  // namespace
}  // namespace ardevo::testing
