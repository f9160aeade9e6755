/*
 * Builds a real quiz on disk for tests that need files to open. A test may change the public
 * settings first; Write then lays out the dictionary text, notes in the index where each item
 * starts and where each level ends, and encodes the quiz and index files. Item numbers start at 0
 * and run on across levels, so an item's question, answer and position share one number.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/random_generator.h"
#include "files/ranking_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {

// A quiz of `levels` levels, level L holding L % 3 + 1 items, written as TEST.INW with its
// index and dictionary beside it; it starts at `initialLevel`. With `rows` it is a display
// mode 2 quiz of two labelled answer columns.
struct QuizFixture {
    int levels = 17;
    int initialLevel = 3;
    bool rows = false;
    ConfigurationBlock configuration{
        LogFont{-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"}, 8, 16, 1};
    std::array<std::string, 4> info{"Capitales", "Europe", "2025", "l'\xE9quipe"};

    static int ItemsOfLevel(int level) { return level % 3 + 1; }
    // As items count from 0, this is also the number of the first item after `level`: ItemsUpTo(3)
    // is 2 + 3 + 1 = 6, so level 4 starts at item 6. Level 0 gives 0.
    int ItemsUpTo(int level) const {
        int n = 0;
        for (int l = 1; l <= level; ++l) {
            n += ItemsOfLevel(l);
        }
        return n;
    }

    std::filesystem::path Write(const std::filesystem::path& folder) const {
        std::string dictionary;
        IndexFile index;
        index.maxLevel = static_cast<std::int16_t>(levels);
        index.initialLevel = static_cast<std::int16_t>(initialLevel);
        index.versionCode = std::string(VersionCode(QuizVersion::V102));
        index.title = "TEST";
        index.ranking.date = MakeRankingDate(1, 1, 2025);
        for (int i = 0; i < 3; ++i) {
            index.ranking.scores.push_back({1, 0});
            index.ranking.names.push_back(MakeRankingField<RankingNameSize>("Personne"));
        }
        index.questionsPerCycle = 10;
        index.minRightAnswers = 8;
        index.maxAnswerLenByte = 20;
        index.prefix1 = "Q : ";
        index.maxQuestionLenByte = 20;
        int item = 0;
        for (int level = 1; level <= levels; ++level) {
            for (int k = 0; k < ItemsOfLevel(level); ++k, ++item) {
                // Taken before the item's text is added, so it is the offset of its first byte.
                // Item 0 fills 19 bytes, which puts item 1 at 19, or at 26 when `rows` adds a
                // third field.
                index.itemPositions.push_back(static_cast<std::uint32_t>(dictionary.size()));
                dictionary +=
                    "question" + std::to_string(item) + "\\reponse" + std::to_string(item) + "\\";
                if (rows) {
                    dictionary += "autre" + std::to_string(item) + "\\";
                }
            }
            // A running total, not the level's own size: the table begins 2, 5, 6, 8.
            index.levelTable.push_back(static_cast<std::int16_t>(item));
        }

        QuizFile quiz;
        quiz.version = QuizVersion::V102;
        quiz.dataName = "TEST";
        quiz.prompt = QuizPrompt{"Quelle est la r\xE9ponse \xE0 ", "", " ?"};
        quiz.displayMode = rows ? 2 : 1;
        quiz.columns = {1, 2};
        // The third column needs the third field written to the dictionary above, so both `rows`
        // branches must change together.
        if (rows) {
            quiz.columns.push_back(3);
            quiz.labels = {"Un :", "Deux :"};
        }
        quiz.info = QuizInfoBlock{10, 8, "Capitales d'Europe", info, {1, 1, 25, 0}};
        quiz.configuration = configuration;

        RandomGenerator random(7);
        // A failed write fails the test but does not stop here; the path is returned all the same.
        WriteBytes(folder / "TEST.INW", WriteQuizFile(quiz, random));
        WriteBytes(folder / "TEST.INT", WriteIndexFile(index));
        WriteBytes(folder / "TEST.DIC", Bytes(dictionary.begin(), dictionary.end()));
        return folder / "TEST.INW";
    }
};

}  // namespace ardevo::testing
