// The learner's progress command: the report of the history connected, for the learner named
// and the quiz open, shown in the progress dialog.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "app/learner_history.h"
#include "app/module_loader.h"
#include "app/my_dialog.h"
#include "app/progress_module_loader.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/qt_text.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/file_access.h"
#include "history/history_database.h"
#include "history/progress_report.h"
#include "history/quiz_fingerprint.h"

namespace ardevo {

namespace {

// Eight weeks: long enough to see a trend, short enough for a day's bar to be seen.
constexpr int kProgressWeeks = 8;

// The day comes from the platform services rather than the system clock, turned into the day count
// that ReadProgress is given.
std::chrono::sys_days Today() {
    const CalendarDate date = Platform->Today();
    return std::chrono::sys_days(std::chrono::year(date.year) / static_cast<unsigned>(date.month) /
                                 static_cast<unsigned>(date.day));
}

}  // namespace

// The conditions are tested in order and the first obstacle is the one told: with no quiz open and
// recording off, the notice speaks of the quiz. The dialog is shown in these cases too, with a
// notice in place of a report.
void MyDialog::CmProgress() {
    std::optional<ProgressReport> report;
    QString notice;
    const QString learner = ToQString(UserName);
    QString title = learner;
    const bool quiz = Session && Session->Loaded == 1;
    if (!quiz) {
        notice = QStringLiteral(
            "Aucun questionnaire n'est ouvert : ouvrez-en un pour voir vos "
            "progrès.");
    } else if (!RecordLearnerHistory) {
        notice = QStringLiteral(
            "L'historique des réponses est désactivé : aucun progrès n'est "
            "enregistré.");
    } else if (HistoryDatabase* db = ConnectedHistoryDatabase()) {
        title += QStringLiteral(" — ") + ToQString(PathText(Session->QuizFileName.filename()));
        // ReadProgress is given a hash made from the quiz's three files, not the file name shown
        // in the title.
        const std::string hash =
            QuizContentHash({Session->QuizFileName, Session->IndexFileName, Session->ItemFileName});
        std::string reason;
        report = ReadProgress(*db, UserName, hash, Today(), kProgressWeeks, reason);
        if (!report) {
            notice = QStringLiteral("L'historique des réponses n'a pas pu être lu (%1).")
                         .arg(QString::fromUtf8(reason.c_str()));
        } else if (report->Empty()) {
            // The report stays set here, so the dialog receives both the empty report and this
            // notice; after a failed read it receives the notice alone.
            notice = QStringLiteral(
                         "Aucune réponse de %1 à ce questionnaire n'est enregistrée "
                         "ces %2 dernières semaines.")
                         .arg(learner)
                         .arg(kProgressWeeks);
        }
    } else {
        notice = QStringLiteral(
            "L'historique des réponses n'a pas pu être ouvert : aucun "
            "progrès n'est enregistré.");
    }
    // Static, so the next command hands ModuleEntry the same variable with whatever this call left
    // in it.
    static ProgressDialogMaker loaded = nullptr;
    const ProgressDialogMaker make =
        ModuleEntry(ProgressDialogMakerOverride, loaded, &LoadProgressModule, "Progrès");
    if (!make)
        return;
    // The dialog gets a pointer into the local report, null when there is none. Declared after the
    // report, the dialog is destroyed first, so the pointer holds for its whole life.
    const std::unique_ptr<QDialog> dialog(
        make(this, Platform, title, report ? &*report : nullptr, notice));
    Dialogs->RunDialog(*dialog);
}

}  // namespace ardevo
