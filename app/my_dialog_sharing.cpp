#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "app/my_dialog.h"
#include "app/session_bundle.h"
#include "app/session_sheet_source.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/print_sheet_dialog.h"
#include "dialogs/qt_text.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/session_messages.h"
#include "files/file_access.h"
#include "printing/sheet_painter.h"

namespace ardevo {

namespace {

bool QuizOpen() {
    return Session && Session->Loaded == 1;
}

}  // namespace

void MyDialog::CmPrint() {
    if (!QuizOpen() || !Dialogs)
        return;
    PrintSheetDialog choice(this, Session->MaxLevel);
    const std::optional<SheetRequest> request = choice.Execute();
    if (!request)
        return;
    const SheetResult made = MakeSheet(SheetSourceFromSession(*Session), *request);
    if (!made.sheet) {
        // The sheet's reasons are the command line's; the learner is told in her words.
        Platform->MessageBox("Aucune question à imprimer pour ce choix.", "Imprimer",
                             MessageIcon::Exclamation);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetPageLayout(PaperFromEnvironment()));
    printer.setDocName(QString::fromStdString(made.sheet->title));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    // Sized after its parent, the preview would show a page the size of a stamp.
    if (const QScreen* shown = screen())
        preview.resize(shown->availableGeometry().size() * 0.8);
    const Sheet& sheet = *made.sheet;
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&sheet](QPrinter* device) { PaintSheet(sheet, *device); });
    Dialogs->RunDialog(preview);
}

void MyDialog::CmShare() {
    if (!QuizOpen())
        return;
    const auto members = SessionBundleMembers(*Session);
    if (!members) {
        Platform->MessageBox(FormatWithPaths(kCannotOpen, {Session->QuizFileName}), "Erreur",
                             MessageIcon::None);
        return;
    }
    FileDialogRequest request;
    request.caption = "Enregistrer pour partager";
    request.filter = "Quiz à partager (*" + std::string(QuizBundleExtension) + ")|*" +
                     std::string(QuizBundleExtension) + "|";
    request.defaultExtension = std::string(QuizBundleExtension.substr(1));
    request.save = true;
    request.mustExist = false;
    request.startFolder = Session->QuizDir;
    const auto path = Platform->FileDialog(request);
    if (!path)
        return;
    const Bytes bundle = WriteQuizBundle(*members);
    if (bundle.empty() || !WriteWholeFile(*path, bundle)) {
        Platform->MessageBox(FormatWithPaths(kCannotWrite, {*path}), "Erreur", MessageIcon::None);
    }
}

}  // namespace ardevo
