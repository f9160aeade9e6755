#include "editor/editor_save.h"

namespace ardevo {

QuizSaveResult SaveCheckedQuiz(const QuizCheck& check, const std::filesystem::path& quizPath,
                               bool withSource) {
    if (!check.ok()) {
        QuizSaveResult refused;
        refused.error = "the quiz did not pass its checks";
        return refused;
    }
    QuizSaveRequest request;
    request.folder = quizPath.parent_path();
    request.baseName = quizPath.stem().string();
    request.writeSource = withSource;
    // The source as ardevo-make reads it back from the texts the check wrote.
    return SaveQuiz(check.source, request);
}

}  // namespace ardevo
