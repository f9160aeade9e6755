/*
 * Turns a chosen path into what the editor works on: a source, the quiz file it saves to, and
 * whether a source file is kept beside it. A .toml path is read directly; another path is loaded
 * as a quiz and converted back into a source. When a step fails, the result carries its error and
 * no source, so callers test `source` or `error` first.
 */
#include "editor/quiz_for_editing.h"

#include "authoring/quiz_loader.h"
#include "authoring/source_from_quiz.h"
#include "authoring/source_reader.h"

namespace ardevo {

namespace {

// `extension` must be given in lower case with its dot, since only the path's side is lowered:
// ".INW" matches ".inw".
bool HasExtension(const std::filesystem::path& path, std::string_view extension) {
    const auto text = path.extension().string();
    if (text.size() != extension.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != extension[i])
            return false;
    }
    return true;
}

}  // namespace

std::filesystem::path QuizFilePath(std::filesystem::path chosen) {
    // The program gives the files it makes upper-case extensions.
    if (HasExtension(chosen, ".inw"))
        chosen.replace_extension();
    chosen += ".INW";
    return chosen;
}

QuizForEditing OpenQuizForEditing(const std::filesystem::path& path, SourceDate today) {
    QuizForEditing opened;
    const auto base = path.stem().string();
    if (HasExtension(path, ".toml")) {
        auto read = ReadQuizSource(path, today);
        if (!read.ok()) {
            opened.error = FormatDiagnostic(read.diagnostics.front());
            return opened;
        }
        opened.source = std::move(read.source);
        opened.quizPath = path.parent_path() / (base + ".INW");
        opened.savesSource = true;
        return opened;
    }
    const auto load = LoadQuiz(path);
    if (!load.quiz) {
        opened.error = load.error;
        return opened;
    }
    auto made = SourceFromQuiz(*load.quiz, base);
    if (!made.source) {
        opened.error = made.error;
        return opened;
    }
    opened.source = std::move(made.source);
    opened.quizPath = load.quiz->quizPath;
    // With an error code, a failed lookup counts as no source file instead of throwing.
    std::error_code ignored;
    opened.savesSource =
        std::filesystem::exists(load.quiz->quizPath.parent_path() / (base + ".toml"), ignored);
    return opened;
}

}  // namespace ardevo
