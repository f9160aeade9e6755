#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace ardevo {

class PlatformServices;
struct ProgressReport;

// How the progress dialog is made: the module's entry point (dialogs/progress_module.h).
using ProgressDialogMaker = QDialog* (*)(QWidget* parent, PlatformServices* platform,
                                         const QString& title, const ProgressReport* report,
                                         const QString& notice);

// The folders the progress module is looked for in, first found wins: installed,
// PREFIX/lib/ardevo/modules beside PREFIX/bin; built, the executable's own folder.
QStringList ProgressModuleFolders();

// The module's entry point from the first of `folders` that holds a module that loads; null
// with `reason` (in French, for the learner) when none does. A module once loaded stays.
ProgressDialogMaker LoadProgressModule(const QStringList& folders, QString& reason);

// Set by a test to make the dialog in its own process; null: the module is loaded.
inline ProgressDialogMaker ProgressDialogMakerOverride = nullptr;

}  // namespace ardevo
