#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform_services.h"

class QDialog;

namespace ardevo {

class Journal;

// What the journal shows of the screen.

// The `dump` lines: "panel W H", then "control ID X Y W H TEXT" for every visible control of
// the main panel by id (an answer box shows its text), then
// "menu ID enabled|greyed checked|unchecked TEXT" for every menu item in menu order.
void JournalPanelDump(Journal& journal);

// The `mistake` lines: "mistake TEXT", the line below the panel as a screen reader reads it
// (empty when it shows nothing), then "marked GIVEN-ID RIGHT-ID" for each answer row marked
// wrong (display mode 2), by the ids `dump` gives their cells.
void JournalMistake(Journal& journal);

// The visible texts of one of the program's dialogs, each on a line indented by two spaces,
// in the order of the controls. Labels that share a row form a table row: one line, their
// cells left to right, separated by " | ".
void JournalDialogTexts(Journal& journal, const QDialog& dialog);
// "dialog TITLE", then the dialog's texts.
void JournalDialog(Journal& journal, const QDialog& dialog);

// The lines of the modal requests, the same whether a script or a person answers them.
// "message CAPTION | TEXT | exclamation|none".
std::string MessageJournalLine(const Journal& journal, const std::string& text,
                               const std::string& caption, MessageIcon icon);
// "question CAPTION | TEXT -> yes|no".
std::string QuestionJournalLine(const Journal& journal, const std::string& text,
                                const std::string& caption, bool yes);
// "file-open|file-save CAPTION | FILTER -> PATH", or "… -> cancel".
std::string FileJournalLine(const Journal& journal, const FileDialogRequest& request,
                            const std::optional<std::filesystem::path>& chosen);
// "input CAPTION | PROMPT | INITIAL -> TYPED", or "… -> cancel".
std::string InputJournalLine(const Journal& journal, const std::string& caption,
                             const std::string& prompt, const std::string& initial,
                             const std::optional<std::string>& typed);

}  // namespace ardevo
