#include "editor/quiz_editor_module.h"

#include "dialogs/dialog_runner.h"
#include "editor/quiz_document.h"
#include "editor/quiz_editor_window.h"
#include "engine/program_state.h"

extern "C" __attribute__((visibility("default"))) QWidget* ardevo_make_quiz_editor(
    const ardevo::QuizEditorContext* context, QWidget* parent, const char* quiz) {
    using namespace ardevo;
    // The module holds its own copies of the program-wide values its code reads.
    Platform = context->platform;
    Dialogs = context->dialogs;
    QuizStartFolder = context->quizStartFolder;
    auto* editor = new QuizEditorWindow(*context->platform, parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The file a window holds follows its document: a new title names another quiz, and a save
    // may write the same name elsewhere.
    const auto followFile = [editor] {
        editor->setWindowFilePath(QString::fromStdString(editor->Document().QuizPath().string()));
    };
    QObject::connect(editor, &QWidget::windowTitleChanged, editor, followFile);
    QObject::connect(editor, &QuizEditorWindow::QuizSaved, editor,
                     [followFile, saved = context->quizSaved](const QString& path) {
                         followFile();
                         if (saved)
                             saved(path.toStdString());
                     });
    if (quiz && *quiz && !editor->OpenQuiz(quiz)) {
        delete editor;
        return nullptr;
    }
    followFile();
    return editor;
}
