#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace ardevo {

class DialogRunner;
class PlatformServices;

// What the program lends an editor's window: the services it asks through, the folder its
// file dialogs start in, and what it calls each time the window wrote a quiz file.
struct QuizEditorContext {
    PlatformServices* platform = nullptr;
    DialogRunner* dialogs = nullptr;
    std::filesystem::path quizStartFolder;
    std::function<void(const std::filesystem::path& quiz)> quizSaved;
};

}  // namespace ardevo

// The one entry point of the editor module (ardevo-editor.so), loaded the first time the
// teacher opens the editor, so that the program starts without the authoring layer and the
// libraries it links: a new editor's window, a child of `parent`, on the quiz file `quiz`, or on
// a quiz from nothing when `quiz` is empty; null, the teacher told why, when that quiz cannot be
// edited. The window's windowFilePath() is the quiz file it holds, empty before its first save.
extern "C" QWidget* ardevo_make_quiz_editor(const ardevo::QuizEditorContext* context,
                                            QWidget* parent, const char* quiz);

// The symbol's name, for whoever looks it up in the module.
inline constexpr const char* kQuizEditorEntry = "ardevo_make_quiz_editor";
