// The display settings commands: font, configuration files, dimensions, initial level.

#include <filesystem>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/cambia_livello_dialog.h"
#include "dialogs/dimensione_dialog.h"
#include "dialogs/qt_text.h"
#include "engine/display_settings.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/session_messages.h"
#include "files/configuration_block.h"
#include "files/file_access.h"
#include "panel/my_controls.h"

namespace ardevo {

namespace {

FileDialogRequest ConfigurationFileRequest(bool save) {
    FileDialogRequest request;
    request.caption = "Ouvrir un Fichier";
    request.filter = "Fichiers CFG (*.cfg)|*.cfg|Tous les fichiers (*.*)|*.*|";
    request.defaultExtension = "cfg";
    request.save = save;
    // A save dialog that only took existing files could never create one.
    request.mustExist = !save;
    // A quiz in a read-only place takes the configuration saved in the learner's folder for it.
    if (save && Session && Session->Loaded == 1)
        request.startFolder = Session->LearnerPlaceFolder();
    return request;
}

}  // namespace

void MyDialog::CmFont() {
    const std::optional<LogFont> chosen = Platform->FontDialog("Choisis la Police", FontData);
    if (!chosen) {
        return;
    }
    FontData = *chosen;
    ApplyConfiguredFont();
    // Only the text controls take the font; the layout keeps its rectangles.
    if (Panel) {
        Panel->ApplyFont(1);
    }
}

void MyDialog::CmOpenConfiguration() {
    const auto path = Platform->FileDialog(ConfigurationFileRequest(false));
    if (!path) {
        return;
    }
    // ReadDisplaySettings takes nothing from a file that does not hold a whole block, so the
    // settings are never left half read.
    // Only the block is read: a long face name is all a block can hold beyond its fixed
    // fields, and no font's name runs to 4 KiB, whatever else the chosen file holds.
    const std::optional<Bytes> bytes = ReadFileStart(*path, 4096);
    bool read = false;
    if (bytes) {
        ByteReader in(*bytes);
        read = ReadDisplaySettings(in, QuizFormatInUse());
    }
    if (!read) {
        Platform->MessageBox(FormatWithPaths(kNotValid, {*path}), "Erreur", MessageIcon::None);
        return;
    }
    ApplyConfiguredFont();
    RelayoutKeepingAnswer();
}

void MyDialog::CmSaveConfiguration() {
    const auto path = Platform->FileDialog(ConfigurationFileRequest(true));
    if (!path) {
        return;
    }
    ByteWriter out;
    WriteConfiguration(out);
    // A configuration that did not reach the disk is told, like every failed write.
    if (!WriteWholeFile(*path, out.bytes())) {
        Platform->MessageBox(FormatWithPaths(kCannotWrite, {*path}), "Erreur", MessageIcon::None);
    }
}

void MyDialog::CmDimensions() {
    DimensioneDialog dialog(this, 3);
    if (dialog.Execute() == 1) {
        RelayoutKeepingAnswer();
    }
}

void MyDialog::CmChangeLevel() {
    // The accelerator reaches this before any quiz is loaded: there is no level to choose.
    if (!Session || Session->Loaded == 0 || !Cycle) {
        return;
    }
    {
        CambiaLivelloDialog dialog(this, 2, 1, Session->MaxLevel, Session->Level, 1);
        Session->InitialLevel = dialog.Execute();
    }
    CmRestart();
}

}  // namespace ardevo
