/*
 * Prints the open quiz or packs it into one file to share. Both commands stop silently without a
 * loaded quiz or when a dialog is cancelled, and report a failure in a message box. Each gathers
 * its data from the session before showing a preview or asking for a file name.
 */
#include <QDialog>
#include <memory>

#include "app/module_loader.h"
#include "app/my_dialog.h"
#include "app/print_module_loader.h"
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

namespace ardevo {

namespace {

// A null Session counts as no quiz, so callers may dereference Session once this returns true.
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
    // Static, so an entry point stored here by one print can serve the next.
    static SheetPreviewMaker loaded = nullptr;
    const SheetPreviewMaker make =
        ModuleEntry(SheetPreviewMakerOverride, loaded, &LoadPrintModule, "Imprimer");
    if (!make)
        return;
    // The preview receives a pointer into made, which must outlive it; declared later, preview is
    // destroyed first.
    const std::unique_ptr<QDialog> preview(make(this, &*made.sheet));
    Dialogs->RunDialog(*preview);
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
    // The suffix is wanted without its dot: ".abc" gives "abc", while the filter above keeps
    // "*.abc".
    request.defaultExtension = std::string(QuizBundleExtension.substr(1));
    request.save = true;
    request.mustExist = false;
    request.startFolder = Session->QuizDir;
    const auto path = Platform->FileDialog(request);
    if (!path)
        return;
    const Bytes bundle = WriteQuizBundle(*members);
    // The empty test comes first, so a bundle that could not be built never replaces the chosen
    // file.
    if (bundle.empty() || !WriteWholeFile(*path, bundle)) {
        Platform->MessageBox(FormatWithPaths(kCannotWrite, {*path}), "Erreur", MessageIcon::None);
    }
}

}  // namespace ardevo
