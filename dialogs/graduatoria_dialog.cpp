/*
 * Shows a ranking as a grid of labels laid over a window built from a dialog template. The
 * constructor runs three steps whose order matters: the template's button and frame, then the
 * empty cells, then their texts. Cells made after the frame are stacked above it, and FillTable
 * writes only into labels that MakeTable has already stored. Cell and TableRows read the texts
 * back from those labels, as the entries themselves are not kept.
 */
#include "dialogs/graduatoria_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <string>

#include "dialogs/qt_text.h"
#include "dialogs/template_widgets.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "resources/dialog_templates.h"

namespace ardevo {

namespace {

// The table's cells are placed in pixels, not dialog units: row r (0 = headers) at
// y = 20 (r + 1), 20 high. The level and date cells overlap the next column, as the list has
// always been laid out.
struct ColumnPlace {
    int x;
    int width;
    const char* header;
};
// The order is that of the column indices FillTable writes to. The level cell spans 220 to 300 and
// so runs 25 pixels into the score column at 275.
constexpr std::array<ColumnPlace, GraduatoriaDialog::kColumnCount> kColumns = {{
    {10, 210, "Nom"},
    {220, 80, "Niveau"},
    {275, 40, "Score"},
    {330, 120, "    Date"},
    {420, 190, "Commentaire"},
}};
constexpr int kRowStep = 20;

// Static, so that the reference handed to the constructor outlives this call.
const QuizRanking& NoEntries() {
    static const QuizRanking none;
    return none;
}

}  // namespace

// Without a session the list is empty and the length 0, which leaves the header row alone.
GraduatoriaDialog::GraduatoriaDialog(QWidget* parent)
    : GraduatoriaDialog(parent, Session ? Session->RankingList() : NoEntries(),
                        Session ? Session->RankingLength : std::int16_t{0}) {}

GraduatoriaDialog::GraduatoriaDialog(QWidget* parent, const QuizRanking& entries,
                                     std::int16_t length)
    : QDialog(parent) {
    MakeTemplateControls();
    MakeTable(length);
    FillTable(entries);
}

void GraduatoriaDialog::MakeTemplateControls() {
    const DialogTemplate& dialog = RankingDialogTemplate();
    setWindowTitle(ToQString(dialog.caption));
    // Set before the base units are taken from font(): dialog units scale with the font, so
    // another order would size the window and its controls for the wrong one.
    setFont(DialogTemplateFont(dialog));
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixelsX(dialog.cx, units), DialogUnitsToPixelsY(dialog.cy, units));
    for (const auto& control : dialog.controls) {
        const QRect place =
            DialogUnitsToPixels(control.x, control.y, control.cx, control.cy, units);
        if (control.kind == DialogControlKind::Button) {
            auto* button = new QPushButton(ToQString(control.text), this);
            button->setObjectName(QStringLiteral("control-%1").arg(control.id));
            button->setGeometry(place);
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
        } else {
            // A plain QFrame, not a label: the table's cells are the dialog's only texts.
            auto* frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            frame->setGeometry(place);
        }
    }
}

void GraduatoriaDialog::MakeTable(std::int16_t length) {
    // One row more than the length, for the headers: 10 gives 11 rows, and a negative length
    // counts as 0 and gives 1.
    const int rows = std::max<int>(length, 0) + 1;
    for (auto& column : columns_)
        column.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            auto* cell = new QLabel(this);
            cell->setObjectName(QStringLiteral("ranking-%1-%2").arg(r).arg(c));
            // Names and comments appear as written; by default a label would render text that
            // looks like HTML as markup.
            cell->setTextFormat(Qt::PlainText);
            cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // A long text wraps and, being aligned to the top, keeps its first line in view; lines
            // beyond the cell's height are cut off.
            cell->setWordWrap(true);
            // The rows run on past the frame whatever the list's length; a cell over the Ok
            // button must not take its clicks.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            cell->setGeometry(kColumns[c].x, kRowStep * (r + 1), kColumns[c].width, kRowStep);
            columns_[c].push_back(cell);
        }
    }
}

// Day 5, month 3 and year 1999 give "05/03/1999". A day of 200 would give the eleven characters
// "200/03/1999", cut to "200/03/199".
std::string GraduatoriaDialog::DateText(const RankingDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", int{date[0]}, int{date[1]},
                  RankingYear(date));
    std::string written(text);
    // Only a damaged file gives a day or month of three digits; the cell holds ten characters.
    if (written.size() > 10)
        written.resize(10);
    return written;
}

void GraduatoriaDialog::FillTable(const QuizRanking& entries) {
    for (int c = 0; c < kColumnCount; ++c) {
        columns_[c][0]->setText(ToQString(kColumns[c].header));
    }
    const std::size_t rows = columns_[0].size();
    // Stops at the shorter of table and list: with 10 rows and 3 entries, rows 4 to 10 stay empty;
    // with 12 entries the last two are not shown. Entry 0 goes to row 1, under the headers.
    for (std::size_t i = 0; i + 1 < rows && i < entries.Size(); ++i) {
        const QuizRanking::Row entry = entries.RowAt(i);
        const std::size_t r = i + 1;
        columns_[0][r]->setText(ToQString(entry.name));
        columns_[1][r]->setText(QString::number(entry.score.level));
        columns_[2][r]->setText(QString::number(entry.score.score));
        columns_[3][r]->setText(ToQString(DateText(entry.date)));
        columns_[4][r]->setText(ToQString(entry.comment));
    }
}

QString GraduatoriaDialog::Cell(int row, int column) const {
    // The column is checked first because the row's limit is read from that column's own vector.
    if (column < 0 || column >= kColumnCount || row < 0 ||
        row >= static_cast<int>(columns_[column].size())) {
        return {};
    }
    return columns_[column][static_cast<std::size_t>(row)]->text();
}

// Goes by the labels, not the entries, so rows left empty are returned too, as empty texts.
std::vector<std::vector<QString>> GraduatoriaDialog::TableRows() const {
    std::vector<std::vector<QString>> rows(columns_[0].size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < kColumnCount; ++c)
            rows[r].push_back(Cell(static_cast<int>(r), c));
    }
    return rows;
}

}  // namespace ardevo
