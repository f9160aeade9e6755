#pragma once

#include <QByteArray>
#include <QPageLayout>

#include "sheets/paper_size.h"
#include "sheets/sheet.h"

class QPagedPaintDevice;

namespace ardevo {

// The page of every sheet: the paper in portrait, with margins equal on all sides so that the
// flashcards' two sides line up.
QPageLayout SheetPageLayout(Paper paper);

// Paints `sheet` on `device` in the device's own page layout, one page after another: a
// QPdfWriter for a file, or a printer or its preview. Texts stay text. Needs a QGuiApplication.
// False when the device cannot be painted on.
bool PaintSheet(const Sheet& sheet, QPagedPaintDevice& device);

// The sheet as a PDF document on `paper`; empty when it cannot be made.
QByteArray SheetPdf(const Sheet& sheet, Paper paper);

}  // namespace ardevo
