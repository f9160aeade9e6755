#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "files/quiz_ranking.h"
#include "files/ranking_file.h"

class QLabel;

namespace ardevo {

// The ranking list of the loaded quiz as a table under a row of headers: name, level, score,
// date, comment. Read each time the dialog is made; nothing else to do but read and close it.
class GraduatoriaDialog : public QDialog {
    Q_OBJECT
public:
    // The session's list, `Session->RankingLength` rows.
    explicit GraduatoriaDialog(QWidget* parent);
    // `length` rows from `entries`; a row past the entries stays empty.
    GraduatoriaDialog(QWidget* parent, const QuizRanking& entries, std::int16_t length);

    static constexpr int kColumnCount = 5;

    // The cells as shown, the header row first, one vector of kColumnCount texts per row.
    std::vector<std::vector<QString>> TableRows() const;
    // The text of one cell (row 0 is the headers); empty outside the table.
    QString Cell(int row, int column) const;

    // The date cell of an entry: DD/MM/YYYY, at most 10 characters.
    static std::string DateText(const RankingDate& date);

private:
    void MakeTemplateControls();
    void MakeTable(std::int16_t length);
    void FillTable(const QuizRanking& entries);

    // One array per column; index 0 is the header row. The dialog owns the labels.
    std::array<std::vector<QLabel*>, kColumnCount> columns_;
};

}  // namespace ardevo
