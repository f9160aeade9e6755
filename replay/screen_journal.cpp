/*
 * Puts what is on the screen into journal lines: the main window with its panel and menu, a
 * mistake and its marked rows, and dialogs. The functions with Journal at the front of their names
 * read live widgets and write the lines themselves, while those ending in JournalLine only build a
 * string from the values given and leave the writing to the caller. Screen text goes through the
 * journal's escaping, so one event cannot spill over onto a second line. The control ids given out
 * for the panel are used again for marked rows, so the two have to be changed together.
 */
#include "replay/screen_journal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "panel/mistake_line.h"
#include "panel/my_controls.h"
#include "replay/journal.h"

namespace ardevo {

namespace {

struct PanelControl {
    int id;
    const QWidget* widget;
};

// Gives each panel widget a number that stays the same from dump to dump. Fixed widgets have fixed
// ids, and lists count up from a base: the third entry of GivenAnswerTexts is 5000 + 2 = 5002.
std::vector<PanelControl> PanelControls(const MyControls& panel) {
    std::vector<PanelControl> controls;
    auto add = [&](int id, const QWidget* w) {
        // A widget that does not exist gets no entry, but the ids of the others do not move, since
        // they come from the position in the list.
        if (w) {
            controls.push_back({id, w});
        }
    };
    add(1, panel.PromptText);
    add(2, panel.TitleText);
    add(3, panel.NameText);
    add(4, panel.ScoreText);
    for (std::size_t i = 0; i < panel.StatusLabels.size(); ++i) {
        add(5 + static_cast<int>(i), panel.StatusLabels[i]);
    }
    for (std::size_t i = 0; i < panel.StatusValues.size(); ++i) {
        add(16 + static_cast<int>(i), panel.StatusValues[i]);
    }
    add(32, panel.TitleFrame);
    add(33, panel.ScoreFrame);
    add(34, panel.LevelFrame);
    add(35, panel.ItemCountFrame);
    add(36, panel.CycleFrame);
    add(38, panel.RowsFrame);
    add(101, panel.SingleAnswerEdit);
    add(102, panel.RowAnswerEdit);
    const auto rows = [&](int base, const std::vector<QLabel*>& labels) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            add(base + static_cast<int>(i), labels[i]);
        }
    };
    rows(4000, panel.LabelTexts);
    rows(5000, panel.GivenAnswerTexts);
    rows(6000, panel.CorrectAnswerTexts);
    // Puts the dump in order of id, whatever the order of the calls above.
    std::sort(controls.begin(), controls.end(),
              [](const PanelControl& a, const PanelControl& b) { return a.id < b.id; });
    return controls;
}

// A widget of another type gives an empty text, so its control line in the panel dump ends after
// the geometry.
QString ShownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    return {};
}

}  // namespace

// Each part is left out when its object does not exist, so a dump taken without a main window can
// still hold the menu, or be empty.
void JournalPanelDump(Journal& journal) {
    if (MainDialog) {
        const QWidget* dialog = MainDialog;
        journal.Line("panel " + std::to_string(dialog->width()) + " " +
                     std::to_string(dialog->height()));
        if (Panel) {
            for (const auto& [id, w] : PanelControls(*Panel)) {
                // Asks whether the widget would show if the main window did, so the dump does not
                // depend on the window itself being on the screen.
                if (!w->isVisibleTo(dialog)) {
                    continue;
                }
                // The position is relative to the widget's parent, not to the screen, so moving
                // the window does not change the dump.
                const QRect r = w->geometry();
                journal.Line("control " + std::to_string(id) + " " + std::to_string(r.x()) + " " +
                             std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
                             std::to_string(r.height()) + " " +
                             journal.Text(FromQString(ShownText(w))));
            }
        }
    }
    if (MainMenu) {
        for (const auto& item : MainMenu->Items()) {
            journal.Line("menu " + std::to_string(item.id) + " " +
                         (item.enabled ? "enabled " : "greyed ") +
                         (item.checked ? "checked " : "unchecked ") + journal.Text(item.text));
        }
    }
}

// The mistake line is written even when there is nothing to report, with an empty text, so each
// call leaves at least one line.
void JournalMistake(Journal& journal) {
    const MistakeLine* line = MainDialog ? MainDialog->MistakeLineShown() : nullptr;
    journal.Line("mistake " +
                 journal.Utf8Text(line ? line->Spoken().toStdString() : std::string()));
    if (!Panel)
        return;
    for (const int row : Panel->MarkedRows()) {
        // The two numbers are the ids PanelControls gives to the given and the correct answer of
        // that row: row 2 is written as "marked 5002 6002".
        journal.Line("marked " + std::to_string(5000 + row) + " " + std::to_string(6000 + row));
    }
}

void JournalDialog(Journal& journal, const QDialog& dialog) {
    journal.Line("dialog " + journal.Text(FromQString(dialog.windowTitle())));
    JournalDialogTexts(journal, dialog);
}

// Any icon other than the exclamation mark is written as "none".
std::string MessageJournalLine(const Journal& journal, const std::string& text,
                               const std::string& caption, MessageIcon icon) {
    return "message " + journal.Text(caption) + " | " + journal.Text(text) + " | " +
           (icon == MessageIcon::Exclamation ? "exclamation" : "none");
}

std::string QuestionJournalLine(const Journal& journal, const std::string& text,
                                const std::string& caption, bool yes) {
    return "question " + journal.Text(caption) + " | " + journal.Text(text) + " -> " +
           (yes ? "yes" : "no");
}

std::string FileJournalLine(const Journal& journal, const FileDialogRequest& request,
                            const std::optional<std::filesystem::path>& chosen) {
    return std::string(request.save ? "file-save " : "file-open ") + journal.Text(request.caption) +
           " | " + journal.Text(request.filter) + " -> " +
           (chosen ? journal.Path(*chosen) : "cancel");
}

// An empty answer and a cancelled one stay apart: the first leaves nothing after the arrow, the
// second writes "cancel".
std::string InputJournalLine(const Journal& journal, const std::string& caption,
                             const std::string& prompt, const std::string& initial,
                             const std::optional<std::string>& typed) {
    return "input " + journal.Text(caption) + " | " + journal.Text(prompt) + " | " +
           journal.Text(initial) + " -> " + (typed ? journal.Text(*typed) : "cancel");
}

// Works in two passes: the first collects the visible labels, edits and buttons and groups the
// labels by top edge, the second writes them. A row with several labels becomes one line, and
// everything else gets a line of its own in the order Qt lists the children.
void JournalDialogTexts(Journal& journal, const QDialog& dialog) {
    std::vector<const QWidget*> shown;
    for (const auto* w : dialog.findChildren<QWidget*>()) {
        // Visibility is taken relative to the dialog, so this also works after the dialog has
        // closed, which is when RunDialog's journaling calls it.
        if (w->isVisibleTo(&dialog) &&
            (qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
             qobject_cast<const QAbstractButton*>(w))) {
            shown.push_back(w);
        }
    }
    // Labels on one row (the same top edge) are the cells of a table.
    std::map<int, std::vector<const QWidget*>> rows;
    for (const auto* w : shown) {
        if (qobject_cast<const QLabel*>(w)) {
            // Positions are mapped to the dialog, because labels inside different containers have
            // coordinates that cannot be compared directly.
            rows[w->mapTo(&dialog, QPoint(0, 0)).y()].push_back(w);
        }
    }
    std::vector<int> rowsWritten;
    for (const auto* w : shown) {
        const int y = w->mapTo(&dialog, QPoint(0, 0)).y();
        const auto row = rows.find(y);
        if (qobject_cast<const QLabel*>(w) && row != rows.end() && row->second.size() > 1) {
            // The first label met writes its whole row, and the others of that row are skipped
            // here.
            if (std::find(rowsWritten.begin(), rowsWritten.end(), y) != rowsWritten.end()) {
                continue;
            }
            rowsWritten.push_back(y);
            auto cells = row->second;
            // Child order need not be the order on the screen, so cells are sorted by left edge:
            // "7" at x 120 and "Score" at x 10 give "  Score | 7".
            std::stable_sort(cells.begin(), cells.end(), [&](const QWidget* a, const QWidget* b) {
                return a->mapTo(&dialog, QPoint(0, 0)).x() < b->mapTo(&dialog, QPoint(0, 0)).x();
            });
            std::string line = "  ";
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // Empty cells are kept, unlike empty texts outside a table, so that the columns of
                // a row still line up.
                line += (i ? " | " : "") + journal.Text(FromQString(ShownText(cells[i])));
            }
            journal.Line(line);
            continue;
        }
        const auto text = FromQString(ShownText(w));
        if (!text.empty()) {
            journal.Line("  " + journal.Text(text));
        }
    }
}

}  // namespace ardevo
