#pragma once

#include <filesystem>

namespace ardevo {

// Whether a quiz's files would open: the quiz file and the index and dictionary files it
// names, found and read with the checks the session makes when it opens them (names matched
// ignoring case, the index read as the quiz file says, every item within the dictionary).
struct QuizFilesCheck {
    enum class State {
        Whole,
        Missing,  // a file is not there
        Damaged,  // a file is there but would be refused
    };
    State state = State::Whole;
    // The first file missing (the name looked for) or damaged (the file found), in the order
    // the session opens them.
    std::filesystem::path file;
};

QuizFilesCheck CheckQuizFiles(const std::filesystem::path& quizFile);

}  // namespace ardevo
