#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ardevo {

struct QuizEditorContext;

// How an editor's window is made: the editor module's entry point (editor/quiz_editor_module.h).
using QuizEditorMaker = QWidget* (*)(const QuizEditorContext* context, QWidget* parent,
                                     const char* quiz);

// The editor module's entry point from the first of `folders` (ModuleFolders()) that holds a
// module that loads; null with `reason` (in French, for the teacher) when none does.
QuizEditorMaker LoadEditorModule(const QStringList& folders, QString& reason);

// Set by a test to make the editor in its own process; null: the module is loaded.
inline QuizEditorMaker QuizEditorMakerOverride = nullptr;

}  // namespace ardevo
