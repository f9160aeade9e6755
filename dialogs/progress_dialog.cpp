/*
 * Shows a progress report as a summary, a chart and a table, and exports the last two. The
 * constructor builds the chart and the table only for a report that has content; otherwise both
 * pointers stay null, which the export methods test. The exports are taken from the widgets
 * themselves, the image by grabbing the chart view and the CSV by reading the cells, so a file
 * holds what the dialog shows. Both save commands end in Save, which asks for a path and writes
 * the bytes.
 */
#include "dialogs/progress_dialog.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/file_access.h"

namespace ardevo {

namespace {

using std::chrono::days;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Day then month, two digits each and no year: 5 March gives "05/03".
QString ShortDay(std::chrono::sys_days day) {
    const std::chrono::year_month_day date(day);
    return QStringLiteral("%1/%2")
        .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'));
}

// A field as a spreadsheet reads it back: quoted, its quotes doubled, when it holds a comma,
// a quote or a line end.
std::string CsvField(const QString& text) {
    std::string field = text.toUtf8().toStdString();
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    // For example a,"b" becomes "a,""b""" with the outer quotes added.
    for (const char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The one list behind both the table's header and the CSV's first line. Its length sets the column
// count, so its order and size must match the cells MakeTable puts in each row.
const QStringList& TableHeaders() {
    static const QStringList headers = {QStringLiteral("Question"), QStringLiteral("Réponse juste"),
                                        QStringLiteral("Fois manquée"),
                                        QStringLiteral("Dernières réponses fausses")};
    return headers;
}

}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent, const QString& title,
                               const std::optional<ProgressReport>& report, const QString& notice)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Progrès"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(title, this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    // A missing report and an empty one are treated alike: the notice replaces the summary.
    const bool shown = report && !report->Empty();
    if (shown) {
        const int practised = static_cast<int>(report->days.size());
        std::int64_t answers = 0, right = 0;
        for (const ProgressDay& day : report->days) {
            answers += day.answers;
            right += day.right;
        }
        // Both end days count, hence the + 1, and the cast covers the sum before the division. A
        // first and last day 27 days apart make 28 days, so 4 weeks; a remainder is dropped.
        const int weeks = static_cast<int>((report->last - report->first).count() + 1) / 7;
        // The percentage is a whole number rounded down: 2 right out of 3 gives 66. With no
        // answers it is 0, which avoids dividing by zero.
        summary_->setText(
            QStringLiteral("Jours d'affilée : %1\nJours d'exercice : %2 sur les %3 dernières "
                           "semaines, %4 réponses, %5 % justes")
                .arg(report->streak)
                .arg(practised)
                .arg(weeks)
                .arg(answers)
                .arg(answers ? right * 100 / answers : 0));
        MakeChart(*report);
        layout->addWidget(chart_);
        auto* missedTitle = new QLabel(QStringLiteral("Les mots les plus souvent manqués"), this);
        missedTitle->setFont(bold);
        layout->addWidget(missedTitle);
        MakeTable(*report);
        layout->addWidget(table_);
    } else {
        summary_->setText(notice);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* saveChart =
        buttons->addButton(QStringLiteral("Enregistrer l'image…"), QDialogButtonBox::ActionRole);
    auto* saveTable =
        buttons->addButton(QStringLiteral("Enregistrer le tableau…"), QDialogButtonBox::ActionRole);
    auto* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::AcceptRole);
    // Without a report there is no chart or table to write, so both save buttons are greyed out.
    saveChart->setEnabled(shown);
    saveTable->setEnabled(shown);
    close->setDefault(true);
    connect(saveChart, &QPushButton::clicked, this, [this] { SaveChart(); });
    connect(saveTable, &QPushButton::clicked, this, [this] { SaveTable(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// A day's x position is its distance from report.first, for the bars, the level line and the
// labels alike. The range includes both end days.
void ProgressDialog::MakeChart(const ProgressReport& report) {
    const int count = static_cast<int>((report.last - report.first).count()) + 1;
    auto* share = new QBarSet(QStringLiteral("Réponses justes (%)"));
    auto* level = new QLineSeries;
    level->setName(QStringLiteral("Niveau atteint"));
    level->setPointsVisible(true);
    // A bar's position is its index in the set, so every day needs a value. Days without practice
    // keep 0; leaving them out would shift later bars to the left.
    std::vector<double> shares(static_cast<std::size_t>(count), 0.0);
    int highest = 1;
    for (const ProgressDay& day : report.days) {
        const int at = static_cast<int>((day.day - report.first).count());
        // Skips days outside the range, which would index past the vector, and days without
        // answers, which would divide by zero. A skipped day gets no level point either, so the
        // line runs straight between its neighbours.
        if (at < 0 || at >= count || day.answers <= 0)
            continue;
        shares[static_cast<std::size_t>(at)] =
            100.0 * static_cast<double>(day.right) / static_cast<double>(day.answers);
        level->append(at, day.highestLevel);
        highest = std::max(highest, day.highestLevel);
    }
    for (const double value : shares)
        share->append(value);
    auto* bars = new QBarSeries;
    bars->append(share);
    bars->setBarWidth(0.8);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Réponses justes par jour"));
    chart->addSeries(bars);
    chart->addSeries(level);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // One label a week, on its first day: a label a day would not be readable.
    auto* x = new QCategoryAxis;
    // Half a unit of margin at each end keeps the first and last bars whole, as a bar 0.8 wide
    // reaches 0.4 to each side of its day. For 28 days the axis runs from -0.5 to 27.5.
    x->setMin(-0.5);
    x->setMax(count - 0.5);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int at = 0; at < count; at += 7)
        x->append(ShortDay(report.first + days(at)), at);
    x->setGridLineVisible(false);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    // Six ticks over 0 to 100 fall on every 20.
    percent->setTickCount(6);
    percent->setLabelFormat(QStringLiteral("%d %"));
    auto* levels = new QValueAxis;
    levels->setRange(0, highest + 1);
    // One tick per whole level, with one level of space above the line: a highest level of 3 gives
    // a range of 0 to 4 and 5 ticks. The two formulas must change together, or the ticks fall
    // between levels.
    levels->setTickCount(highest + 2);
    levels->setLabelFormat(QStringLiteral("%d"));
    levels->setTitleText(QStringLiteral("Niveau atteint"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    chart->addAxis(levels, Qt::AlignRight);
    // An axis can be attached only once the series and the axis both belong to the chart. The bars
    // and the line share the x axis but have their own vertical scales, percent on the left and
    // level on the right.
    bars->attachAxis(x);
    bars->attachAxis(percent);
    level->attachAxis(x);
    level->attachAxis(levels);

    auto* view = new QChartView(chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    // The fixed size also sets the size of the saved image, which therefore does not follow the
    // window.
    view->setFixedSize(kChartWidth, kChartHeight);
    view->setAccessibleName(QStringLiteral("Réponses justes par jour et niveau atteint"));
    chart_ = view;
}

void ProgressDialog::MakeTable(const ProgressReport& report) {
    table_ = new QTableWidget(static_cast<int>(report.missed.size()), TableHeaders().size(), this);
    table_->setHorizontalHeaderLabels(TableHeaders());
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->setAccessibleName(QStringLiteral("Les mots les plus souvent manqués"));
    int row = 0;
    for (const MissedItem& item : report.missed) {
        QStringList wrong;
        // The guillemets keep answers apart in the joined list even when one holds a comma.
        for (const std::string& typed : item.lastWrong)
            wrong << QStringLiteral("« %1 »").arg(Utf8(typed));
        const QStringList cells = {Utf8(item.question), Utf8(item.expected),
                                   QString::number(item.misses), wrong.join(QStringLiteral(", "))};
        for (int column = 0; column < cells.size(); ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
        // Column 2 is the miss count; its item exists because the loop above has just filled the
        // row.
        table_->item(row, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ++row;
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumWidth(kChartWidth);
    // All ten rows in sight, no scrolling: the window is fitted to a smaller screen anyway.
    int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
    for (int r = 0; r < table_->rowCount(); ++r)
        height += table_->rowHeight(r);
    table_->setFixedHeight(height);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QImage ProgressDialog::ChartImage() const {
    return chart_ ? chart_->grab().toImage() : QImage();
}

std::string ProgressDialog::TableCsv() const {
    // The byte-order mark lets spreadsheet programs recognise UTF-8, so that accented letters are
    // read correctly.
    std::string out = "\xEF\xBB\xBF";
    const auto line = [&out](const QStringList& fields) {
        for (int i = 0; i < fields.size(); ++i)
            out += (i ? "," : "") + CsvField(fields[i]);
        out += "\r\n";
    };
    line(TableHeaders());
    // Without a table only the header line comes out. The cells are read without a null test,
    // which holds because MakeTable puts an item in each one.
    for (int row = 0; table_ && row < table_->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < table_->columnCount(); ++column)
            fields << table_->item(row, column)->text();
        line(fields);
    }
    return out;
}

QString ProgressDialog::SummaryText() const {
    return summary_->text();
}

bool ProgressDialog::SaveChart() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in memory first, so the file dialog opens only when there is something
    // to write.
    if (!chart_ || !ChartImage().save(&buffer, "PNG"))
        return false;
    return Save("Enregistrer l'image du graphique", "Image PNG (*.png)|*.png|", "png",
                png.toStdString());
}

bool ProgressDialog::SaveTable() {
    if (!table_)
        return false;
    return Save("Enregistrer le tableau", "Tableau CSV (*.csv)|*.csv|", "csv", TableCsv());
}

// The string is a byte container here, not text: its length is passed on with the data, so the
// zero bytes of a PNG are kept.
bool ProgressDialog::Save(const char* caption, const char* filter, const char* extension,
                          const std::string& bytes) {
    if (!Platform)
        return false;
    FileDialogRequest request;
    request.caption = caption;
    request.filter = filter;
    request.defaultExtension = extension;
    request.save = true;
    // Lets the learner type the name of a file that does not exist yet.
    request.mustExist = false;
    const auto chosen = Platform->FileDialog(request);
    // A cancelled dialog returns false with no message, unlike a failed write.
    if (!chosen)
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const FileResult written = WriteWholeFile(*chosen, ByteSpan(data, bytes.size()));
    if (!written) {
        Platform->MessageBox(
            FormatWithPaths("Impossible d'écrire %s : " + written.reason() + ".", {*chosen}),
            "Progrès", MessageIcon::Exclamation);
    }
    return written.ok();
}

}  // namespace ardevo
