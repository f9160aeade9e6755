/*
 * Gives the shared loader the progress module's file name and entry point.
 */
#include "app/progress_module_loader.h"

#include "app/module_loader.h"
#include "dialogs/progress_module.h"

namespace ardevo {

QStringList ProgressModuleFolders() {
    return ModuleFolders();
}

ProgressDialogMaker LoadProgressModule(const QStringList& folders, QString& reason) {
    // Nothing checks this cast: the module's function must have exactly this signature.
    return reinterpret_cast<ProgressDialogMaker>(
        LoadModuleEntry("ardevo-progress.so", QStringLiteral("des progrès"), kProgressDialogEntry,
                        folders, reason));
}

}  // namespace ardevo
