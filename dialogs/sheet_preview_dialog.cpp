#include "dialogs/sheet_preview_dialog.h"

#include <QScreen>
#include <QString>

#include "printing/sheet_painter.h"
#include "sheets/paper_size.h"
#include "sheets/sheet.h"

namespace ardevo {

SheetPreviewDialog::SheetPreviewDialog(QWidget* parent, const Sheet& sheet)
    : QPrintPreviewDialog(&printer_, parent) {
    printer_.setPageLayout(SheetPageLayout(PaperFromEnvironment()));
    printer_.setDocName(QString::fromStdString(sheet.title));
    setWindowTitle(QStringLiteral("Aperçu avant impression"));
    // Sized after its parent, the preview would show a page the size of a stamp.
    if (const QScreen* shown = parent ? parent->screen() : screen())
        resize(shown->availableGeometry().size() * 0.8);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [&sheet](QPrinter* device) { PaintSheet(sheet, *device); });
}

}  // namespace ardevo
