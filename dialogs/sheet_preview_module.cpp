/*
 * Creates the preview on the heap and returns it as a plain QDialog pointer.
 */
#include "dialogs/sheet_preview_module.h"

#include "dialogs/sheet_preview_dialog.h"

extern "C" __attribute__((visibility("default"))) QDialog* ardevo_make_sheet_preview(
    QWidget* parent, const ardevo::Sheet* sheet) {
    return new ardevo::SheetPreviewDialog(parent, *sheet);
}
