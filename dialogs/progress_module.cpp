/*
 * Hands the platform services to this module and builds the dialog from its own copy of the
 * report.
 */
#include "dialogs/progress_module.h"

#include <optional>

#include "dialogs/progress_dialog.h"
#include "engine/program_state.h"

extern "C" __attribute__((visibility("default"))) QDialog* ardevo_make_progress_dialog(
    QWidget* parent, ardevo::PlatformServices* platform, const QString& title,
    const ardevo::ProgressReport* report, const QString& notice) {
    // ProgressDialog::Save returns false while this is null.
    ardevo::Platform = platform;
    std::optional<ardevo::ProgressReport> copy;
    if (report)
        copy = *report;
    return new ardevo::ProgressDialog(parent, title, copy, notice);
}
