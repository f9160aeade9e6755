#pragma once

class QDialog;
class QString;
class QWidget;

namespace ardevo {

class PlatformServices;
struct ProgressReport;

}  // namespace ardevo

// The one entry point of the progress module (ardevo-progress.so), loaded on demand so that
// the program starts without Qt Charts. The module holds its own copy of the program-wide
// values, so the platform services are handed over. `report` may be null (then only `notice`
// is shown); the dialog is made a child of `parent`.
extern "C" QDialog* ardevo_make_progress_dialog(QWidget* parent, ardevo::PlatformServices* platform,
                                                const QString& title,
                                                const ardevo::ProgressReport* report,
                                                const QString& notice);

// The symbol's name, for whoever looks it up in the module.
inline constexpr const char* kProgressDialogEntry = "ardevo_make_progress_dialog";
