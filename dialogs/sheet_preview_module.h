#pragma once

class QDialog;
class QWidget;

namespace ardevo {

struct Sheet;

}  // namespace ardevo

// The one entry point of the print module (ardevo-print.so), loaded on demand so that the
// program starts without Qt PrintSupport: the preview of `sheet` (which must outlive it), a
// child of `parent`.
extern "C" QDialog* ardevo_make_sheet_preview(QWidget* parent, const ardevo::Sheet* sheet);

// The symbol's name, for whoever looks it up in the module.
inline constexpr const char* kSheetPreviewEntry = "ardevo_make_sheet_preview";
