/*
 * Gets the quiz editor's entry point from LoadModuleEntry and casts it to QuizEditorMaker; nothing
 * checks the cast, so the module's function must have exactly that signature.
 */
#include "app/editor_module_loader.h"

#include "app/module_loader.h"
#include "editor/quiz_editor_module.h"

namespace ardevo {

QuizEditorMaker LoadEditorModule(const QStringList& folders, QString& reason) {
    return reinterpret_cast<QuizEditorMaker>(LoadModuleEntry("ardevo-editor.so",
                                                             QStringLiteral("de l'éditeur de quiz"),
                                                             kQuizEditorEntry, folders, reason));
}

}  // namespace ardevo
