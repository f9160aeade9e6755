#include "app/my_dialog.h"

#include "app/editor_module_loader.h"
#include "app/module_loader.h"
#include "dialogs/dialog_runner.h"
#include "editor/quiz_editor_module.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"

namespace ardevo {

void MyDialog::CmNewQuiz() {
    if (!Platform)
        return;
    OpenEditor({});
}

void MyDialog::CmEditQuiz() {
    if (!Platform || !Session || Session->Loaded != 1)
        return;
    // The quiz already in an editor's window is shown there rather than in a second one.
    for (const auto& editor : editors_) {
        std::error_code ec;
        const std::filesystem::path held = editor ? editor->windowFilePath().toStdString() : "";
        if (!held.empty() && std::filesystem::equivalent(held, Session->QuizFileName, ec)) {
            editor->raise();
            editor->activateWindow();
            return;
        }
    }
    OpenEditor(Session->QuizFileName);
}

QWidget* MyDialog::OpenEditor(const std::filesystem::path& quiz) {
    static QuizEditorMaker loaded = nullptr;
    const QuizEditorMaker make =
        ModuleEntry(QuizEditorMakerOverride, loaded, &LoadEditorModule, "Éditeur de quiz");
    if (!make)
        return nullptr;
    QuizEditorContext context;
    context.platform = Platform;
    context.dialogs = Dialogs;
    context.quizStartFolder = QuizStartFolder;
    context.quizSaved = [self = QPointer<MyDialog>(this)](const std::filesystem::path& saved) {
        if (self)
            self->QuizSavedInEditor(saved);
    };
    QWidget* editor = make(&context, window(), quiz.c_str());
    if (!editor)
        return nullptr;
    std::erase_if(editors_, [](const QPointer<QWidget>& closed) { return closed.isNull(); });
    editors_.emplace_back(editor);
    editor->show();
    return editor;
}

void MyDialog::QuizSavedInEditor(const std::filesystem::path& quiz) {
    std::error_code ec;
    // The quiz drilled may have been saved under its name's upper-case extension.
    if (!Session || Session->Loaded != 1 ||
        (!std::filesystem::equivalent(quiz, Session->QuizFileName, ec) &&
         std::filesystem::path(Session->QuizFileName).replace_extension(".INW") != quiz)) {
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
