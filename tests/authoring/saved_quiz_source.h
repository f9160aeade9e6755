#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/quiz_save.h"
#include "authoring/source_reader.h"
#include "files/byte_coding.h"
#include "files/file_access.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {

// A quiz of two levels of two items, passed by two right answers of a two-question cycle, with
// a list of three empty results, so that a pass of the top level enters the list. `rome` is the
// answer that a change of the content changes.
inline QuizSource CapitalsSource(const std::string& rome = "Rome") {
    const TemporaryFolder folder;
    std::ofstream(folder / "capitales.toml") << "format = \"1.02\"\n"
                                                "title = \"Capitales\"\n"
                                                "data = \"capitales\"\n"
                                                "items = \"capitales.tsv\"\n"
                                                "display_mode = 1\n"
                                                "columns = [1, 2]\n"
                                                "questions_per_cycle = 2\n"
                                                "min_right_answers = 2\n"
                                                "info = [\"Capitales\", \"2026\", \"Géographie\", "
                                                "\"Libre\"]\n"
                                                "[ranking]\n"
                                                "length = 3\n"
                                                "date = 2026-12-21\n";
    std::ofstream(folder / "capitales.tsv") << "1\tFrance\tParis\n1\tItalie\t" << rome
                                            << "\n2\tEspagne\tMadrid\n2\tPortugal\tLisbonne\n";
    const auto read = ReadQuizSource(folder / "capitales.toml", {2026, 12, 25});
    for (const auto& d : read.diagnostics)
        ADD_FAILURE() << FormatDiagnostic(d);
    return read.source;
}

// A save as `folder`/QUIZ.INW.
inline QuizSaveRequest QuizRequest(const std::filesystem::path& folder) {
    QuizSaveRequest request;
    request.folder = folder;
    request.baseName = "QUIZ";
    return request;
}

// Saves `source` as `folder`/QUIZ.INW; a save that fails fails the test.
inline QuizSaveResult SaveAsQuiz(const QuizSource& source, const std::filesystem::path& folder) {
    auto result = SaveQuiz(source, QuizRequest(folder));
    EXPECT_TRUE(result.ok()) << result.error;
    return result;
}

}  // namespace ardevo::testing
