#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/ranking_file.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {

// A session on a quiz whose levels are each passed by two right answers of a two-question
// cycle, and whose list of three holds only empty results: every pass of the top level enters
// the list, and the comment given tells whose entry it is.
class RankingSessionTest : public SessionTest {
protected:
    // QUIZ.INW with its DATA.INT and DATA.DIC in `dir`.
    static QuizFiles WriteQuiz(const std::filesystem::path& dir, int levels = 1) {
        TestQuiz quiz = BasicQuiz(levels, 2);
        quiz.quiz.info->questionsPerCycle = 2;
        quiz.quiz.info->minRightAnswers = 2;
        quiz.index.ranking.scores = {{0, 0}, {0, 0}, {0, 0}};
        return WriteTestQuiz(dir, "QUIZ", quiz);
    }

    // Answers right until the top level is passed and leaves `comment` (Windows-1252) with
    // the entry.
    void EnterWithComment(const std::string& comment) {
        view.comments.push_back(comment);
        for (int i = 0; Session && i < 2 * Session->MaxLevel && !view.comments.empty(); ++i)
            AnswerRight();
    }

    // The list's comments in order, OEM; nothing when the file holds no list of three.
    static std::vector<std::string> Comments(const std::filesystem::path& sco) {
        std::vector<std::string> comments;
        const Bytes bytes = ReadBytes(sco);
        if (const auto entries = ReadRankingFile(bytes, 3)) {
            for (const auto& entry : *entries)
                comments.push_back(RankingFieldText(entry.comment));
        }
        return comments;
    }

    // Whether the learner was told a write failed.
    bool ToldOfAFailedWrite() const {
        for (const auto& text : platform.MessageTexts()) {
            if (text.starts_with("Impossible d'écrire le fichier"))
                return true;
        }
        return false;
    }
};

}  // namespace ardevo::testing
