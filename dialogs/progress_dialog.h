#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "history/progress_report.h"

class QLabel;
class QTableWidget;

namespace ardevo {

// The learner's progress on the quiz open: the share of right answers and the level reached
// each day of the last weeks as a chart, the streak of days practised, and the answers most
// often missed with the last wrong answers typed. The chart is saved as PNG and the table as
// CSV through the platform services' file dialog. Without a report, it only says `notice`.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    // `title`: the learner and the quiz, as the header line shows them.
    ProgressDialog(QWidget* parent, const QString& title,
                   const std::optional<ProgressReport>& report, const QString& notice);

    static constexpr int kChartWidth = 640;
    static constexpr int kChartHeight = 300;

    // The chart as the PNG file holds it; a null image when there is none.
    QImage ChartImage() const;
    // The table as the CSV file holds it: UTF-8 with a byte-order mark, commas, CR LF.
    std::string TableCsv() const;
    // What the dialog says in words: the notice, or the streak and the day counts.
    QString SummaryText() const;
    QTableWidget* Table() const { return table_; }

    // The buttons' commands: ask for a file, then write it; false when cancelled or not
    // written (the learner is told why).
    bool SaveChart();
    bool SaveTable();

private:
    void MakeChart(const ProgressReport& report);
    void MakeTable(const ProgressReport& report);
    bool Save(const char* caption, const char* filter, const char* extension,
              const std::string& bytes);

    QWidget* chart_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
};

}  // namespace ardevo
