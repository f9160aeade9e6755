#include "dialogs/special_characters_dialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

#include "dialogs/qt_text.h"
#include "dialogs/template_widgets.h"
#include "resources/settings_dialog_templates.h"

namespace ardevo {

namespace {

constexpr std::string_view kSpecialCharactersUtf8 =
    "Pour écrire les caractères spéciaux:\n\n"
    "CTRL-a ä\tF10-a â\t\tF11-a á\t\tF11-s ß\t\tF12-a à\n"
    "CTRL-e ë\tF10-e ê\t\tF11-e é\t\tF11-c ç\t\tF12-e è\n"
    "CTRL-i ï\tF10-i î\t\tF11-i í\t\tF11-n ñ\t\tF12-i ì\n"
    "CTRL-o ö\tF10-o ô\t\tF11-o ó\t\tF11-! ¡\t\tF12-o ò\n"
    "CTRL-u ü\tF10-u û\t\tF11-u ú\t\tF11-? ¿\t\tF12-u ù\n"
    "CTRL-y ÿ\tF10-A Â\t\tF11-A Á\t\tF11-C Ç\t\tF12-A À\n"
    "CTRL-A Ä\tF10-E Ê\t\tF11-E É\t\tF11-N Ñ\tF12-E È\n"
    "CTRL-E Ë\tF10-I Î\t\tF11-I Í\t\t\t\tF12-I Ì\n"
    "CTRL-I Ï\tF10-O Ô\tF11-O Ó\t\t\tF12-O Ò\n"
    "CTRL-O Ö\tF10-U Û\tF11-U Ú\t\t\tF12-U Ù\n"
    "CTRL-U Ü\n"
    "CTRL-Y Ÿ\n";

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view KeyOf(std::string_view entry) {
    return entry.substr(0, entry.find('-'));
}

}  // namespace

const std::string& SpecialCharactersText() {
    static const std::string text(kSpecialCharactersUtf8);
    return text;
}

TextGrid LayOutTabbedText(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    // The break that ends the last line opens no line of its own.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::vector<std::vector<std::string_view>> entries;
    std::vector<std::string_view> keys;
    for (const std::string_view line : lines) {
        std::vector<std::string_view> row;
        for (const std::string_view part : Split(line, '\t')) {
            // A run of tabs only reaches a further tab stop: it separates one entry.
            if (!part.empty()) {
                row.push_back(part);
            }
        }
        if (row.size() > keys.size()) {
            keys.clear();
            for (const std::string_view entry : row) {
                keys.push_back(KeyOf(entry));
            }
        }
        entries.push_back(std::move(row));
    }

    TextGrid grid;
    grid.rows = static_cast<int>(entries.size());
    grid.columns = std::max<int>(1, static_cast<int>(keys.size()));
    for (int r = 0; r < grid.rows; ++r) {
        const auto& row = entries[static_cast<std::size_t>(r)];
        const auto named = [&](std::string_view entry, std::size_t from) {
            for (std::size_t c = from; c < keys.size(); ++c) {
                if (keys[c] == KeyOf(entry)) {
                    return c;
                }
            }
            return keys.size();
        };
        if (row.size() == 1 && named(row.front(), 0) == keys.size()) {
            grid.cells.push_back({r, 0, grid.columns, std::string(row.front())});
            continue;
        }
        std::size_t next = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::size_t column = named(row[i], next);
            // An entry without a column of its own takes the next one, if any is left.
            const std::size_t left = row.size() - i;
            if (column == keys.size() || keys.size() - column < left) {
                column = next;
            }
            if (column >= static_cast<std::size_t>(grid.columns)) {
                break;
            }
            grid.cells.push_back({r, static_cast<int>(column), 1, std::string(row[i])});
            next = column + 1;
        }
    }
    return grid;
}

SpecialCharactersDialog::SpecialCharactersDialog(QWidget* parent) : QDialog(parent) {
    const SettingsDialogTemplate& t = SpecialCharactersTemplate();
    const std::vector<QWidget*> controls = BuildSettingsDialog(*this, t);
    // The template's text control gives the grid its place; tab stops cannot align the
    // entries in a proportional font, so the grid takes the control's part.
    QWidget* text = controls.back();
    auto* area = new QWidget(this);
    area->setGeometry(text->geometry());
    delete text;

    const TextGrid grid = LayOutTabbedText(SpecialCharactersText());
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(0);
    const QFontMetrics metrics(font());
    layout->setHorizontalSpacing(metrics.horizontalAdvance(QLatin1Char(' ')) * 2);
    for (int r = 0; r < grid.rows; ++r) {
        layout->setRowMinimumHeight(r, metrics.height());
    }
    for (const TextGridCell& cell : grid.cells) {
        auto* label = new QLabel(ToQString(cell.text), area);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label, cell.row, cell.column, 1, cell.columnSpan,
                          Qt::AlignLeft | Qt::AlignTop);
    }
    // What is left of the area stays below and to the right of the table.
    layout->setColumnStretch(grid.columns, 1);
    layout->setRowStretch(grid.rows, 1);
    // Placed now, so that the entries have their places before the dialog is first shown.
    layout->activate();
}

}  // namespace ardevo
