// The help menu: the special-characters table and the four information boxes.

#include <initializer_list>

#include "app/help_texts.h"
#include "app/my_dialog.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/special_characters_dialog.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/scrambling.h"

namespace ardevo {

namespace {

// Shows WorkText, then scrambles what is still clear in `piece` (the last piece) and leaves
// that in WorkText too, so that no clear program text stays behind. The pieces have a buffer
// of their own: the shared ScratchText is the engine's to write.
void ShowWorkTextAndScrambleAgain(const std::string& caption, std::string& piece) {
    Platform->MessageBox(WorkText, caption, MessageIcon::None);
    ScrambleText(piece);
    WorkText = piece;
}

void AppendUnscrambled(ProgramText text, std::string& piece) {
    piece = ScrambledProgramText(text);
    ScrambleText(piece);
    // The program's own texts are kept in code page 850.
    WorkText += OemToUtf8(piece);
}

void ShowScrambledText(std::initializer_list<ProgramText> pieces, const std::string& caption) {
    WorkText.clear();
    std::string piece;
    for (const ProgramText text : pieces) {
        AppendUnscrambled(text, piece);
    }
    ShowWorkTextAndScrambleAgain(caption, piece);
}

}  // namespace

void MyDialog::CmSpecialCharacters() {
    SpecialCharactersDialog dialog(this);
    Dialogs->RunDialog(dialog);
}

void MyDialog::CmAbout() {
    ShowScrambledText({ProgramText::AboutPiece1, ProgramText::AboutPiece2, ProgramText::AboutPiece3,
                       ProgramText::AboutPiece4, ProgramText::ClosingText},
                      "Informations sur Ardevo");
}

void MyDialog::CmQuizInfo() {
    // The item stays in the menu when a restore after a failed open has left no quiz; there
    // is then nothing to tell.
    if (!Session || Session->Loaded == 0) {
        return;
    }
    std::string piece;
    Session->FormatInfoLine(piece);
    WorkText = piece;
    AppendUnscrambled(ProgramText::ClosingText, piece);
    ShowWorkTextAndScrambleAgain("Informations", piece);
}

void MyDialog::CmInstruments() {
    ShowScrambledText({ProgramText::InstrumentsText}, "Instruments");
}

void MyDialog::CmConditions() {
    ShowScrambledText({ProgramText::ConditionsText}, "Conditions d'usage");
}

}  // namespace ardevo
