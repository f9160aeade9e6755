#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace ardevo {

struct Sheet;

// How the print preview is made: the print module's entry point (dialogs/sheet_preview_module.h).
using SheetPreviewMaker = QDialog* (*)(QWidget* parent, const Sheet* sheet);

// The print module's entry point from the first of `folders` (ModuleFolders()) that holds a
// module that loads; null with `reason` (in French, for the learner) when none does.
SheetPreviewMaker LoadPrintModule(const QStringList& folders, QString& reason);

// Set by a test to make the preview in its own process; null: the module is loaded.
inline SheetPreviewMaker SheetPreviewMakerOverride = nullptr;

}  // namespace ardevo
