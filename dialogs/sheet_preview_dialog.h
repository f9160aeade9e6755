#pragma once

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ardevo {

struct Sheet;

// The printer a preview shows, made before the preview that is given it.
class PreviewPrinter {
protected:
    QPrinter printer_{QPrinter::HighResolution};
};

// The preview of a printed sheet on the printer it holds, on the locale's paper, about the
// screen's size; printing from it paints the sheet again. `sheet` must outlive it.
class SheetPreviewDialog : private PreviewPrinter, public QPrintPreviewDialog {
public:
    SheetPreviewDialog(QWidget* parent, const Sheet& sheet);
};

}  // namespace ardevo
