#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/configuration_block.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/ranking_file.h"
#include "files/unicode_ranking_file.h"

namespace ardevo {

// A quiz with every file the program reads when it opens it, checked as the program checks
// them. Values stay as their files store them.
struct LoadedQuiz {
    std::filesystem::path quizPath;  // the file found
    std::filesystem::path quizBase;  // the chosen name without its extension
    QuizFile quiz;
    std::filesystem::path indexPath;
    IndexFile index;
    std::filesystem::path dictionaryPath;
    Bytes dictionary;
    // The ranking file beside the quiz file, when there is one of the right size.
    std::optional<std::filesystem::path> rankingPath;
    std::optional<std::vector<RankingEntry>> ranking;                // first format
    std::optional<std::vector<UnicodeRankingEntry>> unicodeRanking;  // second format
    // The companion configuration file, when there is one holding a whole block.
    std::optional<std::filesystem::path> configurationPath;
    std::optional<ConfigurationBlock> companionConfiguration;

    // The labels the quiz file gave (a 1.02 quiz file with its info block gives them).
    bool QuizGivesLabels() const { return quiz.version == QuizVersion::V102 && quiz.info; }
    bool Unicode() const { return quiz.format == QuizFormat::Unicode; }
    const ConfigurationBlock& DisplayInForce() const {
        return companionConfiguration ? *companionConfiguration : *quiz.configuration;
    }
};

struct QuizLoad {
    std::optional<LoadedQuiz> quiz;
    std::string error;                  // why the quiz cannot be opened
    std::vector<std::string> warnings;  // companion files that are ignored, and why
};

// Opens QUIZ.INW as the program does, in either format. Its files are found by their exact names,
// then ignoring letter case (the name's extension must be .inw in any case).
QuizLoad LoadQuiz(const std::filesystem::path& quizFile);

}  // namespace ardevo
