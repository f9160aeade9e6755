#pragma once

class QDialog;

namespace ardevo {

class Journal;

// What the journal shows of the screen.

// The `dump` lines: "panel W H", then "control ID X Y W H TEXT" for every visible control of
// the main panel by id (an answer box shows its text), then
// "menu ID enabled|greyed checked|unchecked TEXT" for every menu item in menu order.
void JournalPanelDump(Journal& journal);

// The visible texts of one of the program's dialogs, each on a line indented by two spaces,
// in the order of the controls. Labels that share a row form a table row: one line, their
// cells left to right, separated by " | ".
void JournalDialogTexts(Journal& journal, const QDialog& dialog);

}  // namespace ardevo
