#include "app/my_dialog.h"

#include "editor/quiz_document.h"
#include "editor/quiz_editor_window.h"
#include "editor/quiz_for_editing.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"

namespace ardevo {

void MyDialog::CmNewQuiz() {
    if (!Platform)
        return;
    auto* editor = new QuizEditorWindow(*Platform, window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    KeepEditor(editor);
}

void MyDialog::CmEditQuiz() {
    if (!Platform || !Session || Session->Loaded != 1)
        return;
    // The quiz already in an editor's window is shown there rather than in a second one.
    for (const auto& open : editors_) {
        auto* editor = qobject_cast<QuizEditorWindow*>(open.data());
        std::error_code ec;
        if (editor && !editor->Document().QuizPath().empty() &&
            std::filesystem::equivalent(editor->Document().QuizPath(), Session->QuizFileName, ec)) {
            editor->raise();
            editor->activateWindow();
            return;
        }
    }
    auto* editor = new QuizEditorWindow(*Platform, window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (!editor->OpenQuiz(Session->QuizFileName)) {
        delete editor;
        return;
    }
    KeepEditor(editor);
}

void MyDialog::KeepEditor(QuizEditorWindow* editor) {
    connect(editor, &QuizEditorWindow::QuizSaved, this,
            [this](const QString& quiz) { QuizSavedInEditor(quiz.toStdString()); });
    std::erase_if(editors_, [](const QPointer<QWidget>& closed) { return closed.isNull(); });
    editors_.emplace_back(editor);
    editor->show();
}

void MyDialog::QuizSavedInEditor(const std::filesystem::path& quiz) {
    std::error_code ec;
    // The quiz drilled may have been saved under its name's upper-case extension.
    if (!Session || Session->Loaded != 1 ||
        (!std::filesystem::equivalent(quiz, Session->QuizFileName, ec) &&
         QuizFilePath(Session->QuizFileName) != quiz)) {
        return;
    }
    // The teacher who saved the quiz drilled here wants to try what she changed: it is opened
    // again as Ouvrir would open it, from its initial level.
    OpenQuiz(quiz);
}

bool MyDialog::CloseEditors() {
    for (const auto& editor : editors_) {
        if (editor && !editor->close())
            return false;
    }
    editors_.clear();
    return true;
}

}  // namespace ardevo
