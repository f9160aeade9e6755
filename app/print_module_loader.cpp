/*
 * Gets the print module's entry point through the shared loader; the cast checks nothing, so the
 * signatures must match.
 */
#include "app/print_module_loader.h"

#include "app/module_loader.h"
#include "dialogs/sheet_preview_module.h"

namespace ardevo {

SheetPreviewMaker LoadPrintModule(const QStringList& folders, QString& reason) {
    return reinterpret_cast<SheetPreviewMaker>(LoadModuleEntry(
        "ardevo-print.so", QStringLiteral("d'impression"), kSheetPreviewEntry, folders, reason));
}

}  // namespace ardevo
