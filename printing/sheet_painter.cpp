/*
 * Lays out a vocabulary sheet as a list, exam, key or set of cards and paints it on a paged
 * device. PaintSheet measures the device, then has the table or the cards hand PageFlow blocks,
 * each a height and a closure that paints it. Painting begins only when all blocks are placed, so
 * the closures must outlive the functions that made them: they point to wrapped texts held in
 * deques, to the table and to the page measures, which PaintSheet keeps until it returns. SheetPdf
 * runs the same path into memory.
 */
#include "printing/sheet_painter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <deque>
#include <optional>

#include "printing/page_flow.h"
#include "printing/wrapped_text.h"

namespace ardevo {

namespace {

constexpr qreal MarginMm = 15;
// Room for a hand-written answer.
constexpr qreal AnswerRowMm = 9;
// Applied on all four sides of a cell, so a text gets its column's width less 3 mm.
constexpr qreal CellPaddingMm = 1.5;
const QColor RuleColor(150, 150, 150);
const QColor HeaderShade(232, 232, 232);

// DejaVu has Latin, Greek, Cyrillic and Hebrew; Qt falls back to another installed face for
// the letters of other scripts.
QFont SheetFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Any letter spacing turns Qt's ligatures off, so "fi" stays two letters for a search or a
    // copy of the text; a fiftieth of a device dot shows nowhere.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return font;
}

// The length is passed along, so a zero byte inside the string does not cut the text short.
QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString LevelHeading(int level) {
    return QStringLiteral("Niveau %1").arg(level);
}

// What the page's painting needs to know of the device.
struct Page {
    // Fonts are measured against this device, so that the layout matches what is later painted on
    // it.
    QPagedPaintDevice* device;
    qreal perMm;   // device units a millimetre
    QRectF paint;  // the printable area, where the painter's origin is
    QRectF full;   // the whole sheet, in the painter's coordinates

    qreal Mm(qreal mm) const { return mm * perMm; }
    // A strip kept free at the foot of each page. PageFlow is given only BodyHeight, so no block
    // that fits its page reaches the footer.
    qreal FooterHeight() const { return Mm(8); }
    qreal BodyHeight() const { return paint.height() - FooterHeight(); }
};

// Moves the origin to the corner of the printable area. On A4 with margins of 15 mm, `paint` is
// 180 mm wide from 0 and `full` runs from -15 to 195 mm. The vertical resolution serves for both
// axes. The device's page layout must be set before this call, as later changes are not seen.
Page PageOf(QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiY();
    const QRectF paint = layout.paintRectPixels(resolution);
    const QRectF full = layout.fullRectPixels(resolution);
    return {&device, resolution / 25.4, QRectF(QPointF(0, 0), paint.size()),
            full.translated(-paint.topLeft())};
}

// The table of a list, an exam or a key: a number column on the exam and key, then the
// question's column and each answer's, each as wide as its longest text asks, but none under
// half an even share (on an exam, an answer column never under an even share: it is written in).
class SheetTable {
public:
    // Finds what each column wants, then scales the wants so that together they fill the room
    // exactly. On a list 180 mm wide with two columns, the least want is half of 90. A 20 mm
    // question wants 23 with its padding and is raised to 45; a 132 mm answer wants 135. The sum
    // is 180, so both get just that. A larger sum shrinks all columns in proportion, a smaller one
    // stretches them.
    SheetTable(const Sheet& sheet, const Page& page)
        : sheet_(sheet), page_(page), numbered_(sheet.kind != SheetKind::List) {
        const QFontMetricsF metrics(SheetFont(10), page.device);
        const qreal numberWidth = numbered_ ? metrics.horizontalAdvance("0000.") : 0;
        const qreal room = page.paint.width() - numberWidth;
        // At least one column, so that wants[0] exists and the share is not divided by zero when
        // the sheet names no columns.
        const std::size_t columns = std::max<std::size_t>(sheet.columnNames.size(), 1);
        std::vector<qreal> wants(columns, 0);
        const QFontMetricsF headerMetrics(SheetFont(9, true), page.device);
        for (std::size_t c = 0; c < sheet.columnNames.size(); ++c)
            wants[c] = headerMetrics.horizontalAdvance(Text(sheet.columnNames[c]));
        // All sections are measured together, so the columns stand at the same place under every
        // level heading.
        for (const auto& section : sheet.sections) {
            for (const auto& row : section.rows) {
                wants[0] = std::max(wants[0], metrics.horizontalAdvance(Text(row.question)));
                // Answers beyond the named columns are not measured.
                for (std::size_t a = 0; a < row.answers.size() && a + 1 < columns; ++a)
                    wants[a + 1] =
                        std::max(wants[a + 1], metrics.horizontalAdvance(Text(row.answers[a])));
            }
        }
        const qreal share = room / static_cast<qreal>(columns);
        qreal total = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            const bool writtenIn = sheet.kind == SheetKind::Exam && c > 0;
            wants[c] =
                std::max(wants[c] + 2 * page.Mm(CellPaddingMm), writtenIn ? share : share / 2);
            total += wants[c];
        }
        // The edges add up to the full printable width: the number column first, if there is one,
        // then the scaled columns. A table of n columns has n + 1 edges, which lets column i run
        // from lefts_[i] to lefts_[i + 1].
        lefts_.push_back(0);
        if (numbered_)
            lefts_.push_back(numberWidth);
        for (std::size_t c = 0; c < sheet.columnNames.size(); ++c)
            lefts_.push_back(lefts_.back() + room * wants[c] / total);
    }

    // The header row: the columns' names.
    PageFlow::Paint Header(qreal& height) {
        std::vector<const WrappedText*> cells;
        if (numbered_)
            cells.push_back(&Keep(QStringLiteral("N°"), SheetFont(9, true), 0));
        for (std::size_t c = 0; c < sheet_.columnNames.size(); ++c)
            cells.push_back(&Keep(Text(sheet_.columnNames[c]), SheetFont(9, true), Column(c)));
        height = RowHeight(cells, 0);
        return [this, cells, height](QPainter& painter, QPointF at) {
            painter.fillRect(QRectF(at, QSizeF(page_.paint.width(), height)), HeaderShade);
            PaintCells(painter, at, cells);
            painter.setPen(QPen(Qt::black, page_.Mm(0.3)));
            painter.drawLine(at + QPointF(0, height), at + QPointF(page_.paint.width(), height));
        };
    }

    // Sets `height` in the same way as Header. The row may have no more answers than the sheet has
    // answer columns, because Keep reads both edges of each cell's column.
    PageFlow::Paint Row(const SheetRow& row, qreal& height) {
        const QFont body = SheetFont(10);
        std::vector<const WrappedText*> cells;
        if (numbered_)
            cells.push_back(&Keep(QString::number(row.number) + '.', body, 0));
        cells.push_back(&Keep(Text(row.question), body, Column(0)));
        const bool exam = sheet_.kind == SheetKind::Exam;
        // An exam gets empty cells in place of the answers, so the solutions are not in the
        // painted output at all.
        for (std::size_t a = 0; a < row.answers.size(); ++a)
            cells.push_back(&Keep(exam ? QString() : Text(row.answers[a]), body, Column(a + 1)));
        // Only an exam has a least height; a question that wraps to more lines can still make the
        // row taller.
        height = RowHeight(cells, exam ? page_.Mm(AnswerRowMm) : 0);
        return [this, cells, height, exam](QPainter& painter, QPointF at) {
            PaintCells(painter, at, cells);
            if (exam) {
                // The answer lines, a little short of each column's edge.
                painter.setPen(QPen(Qt::black, page_.Mm(0.2), Qt::DotLine));
                // The index of the first answer column's left edge. With a number column, a
                // question and 2 answers there are 5 edges, and 5 - 2 - 1 = 2 skips the number and
                // the question.
                const std::size_t first = lefts_.size() - sheet_.AnswerColumns() - 1;
                for (std::size_t c = first; c + 1 < lefts_.size(); ++c) {
                    // The line runs 2 mm above the foot of the row, which leaves the space over it
                    // for writing.
                    const qreal y = at.y() + height - page_.Mm(2);
                    painter.drawLine(QPointF(lefts_[c] + page_.Mm(2), y),
                                     QPointF(lefts_[c + 1] - page_.Mm(2), y));
                }
            } else {
                painter.setPen(QPen(RuleColor, page_.Mm(0.1)));
                painter.drawLine(at + QPointF(0, height),
                                 at + QPointF(page_.paint.width(), height));
            }
        };
    }

private:
    // The table column of the sheet's column `c`.
    std::size_t Column(std::size_t c) const { return c + (numbered_ ? 1 : 0); }

    // Lays out the text at the column's inner width and keeps it for the table's lifetime. The
    // references handed out stay valid as more texts arrive, because a deque does not move its
    // elements when it grows at the end; a vector would.
    const WrappedText& Keep(const QString& text, const QFont& font, std::size_t column) {
        const qreal width = lefts_[column + 1] - lefts_[column] - 2 * page_.Mm(CellPaddingMm);
        texts_.emplace_back(text, font, width, page_.device);
        return texts_.back();
    }

    // The tallest cell sets the height of the whole row, so a wrapped text in one column pushes
    // down the rule under all of them.
    qreal RowHeight(const std::vector<const WrappedText*>& cells, qreal least) const {
        qreal height = least;
        for (const auto* cell : cells)
            height = std::max(height, cell->Height() + 2 * page_.Mm(CellPaddingMm));
        return height;
    }

    // Cell i is painted in table column i, so callers must list the cells from left to right, the
    // number first when there is one.
    void PaintCells(QPainter& painter, QPointF at,
                    const std::vector<const WrappedText*>& cells) const {
        painter.setPen(Qt::black);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i]->Paint(painter, at + QPointF(lefts_[i] + page_.Mm(CellPaddingMm),
                                                  page_.Mm(CellPaddingMm)));
        }
    }

    // Both are references: the sheet and the page must outlive the table.
    const Sheet& sheet_;
    const Page& page_;
    bool numbered_;
    std::vector<qreal> lefts_;  // each table column's left edge, and the right edge last
    std::deque<WrappedText> texts_;
};

// The title, and on an exam the name and date lines and the score box.
void PlaceTitle(const Sheet& sheet, const Page& page, PageFlow& flow,
                std::deque<WrappedText>& texts) {
    const bool exam = sheet.kind == SheetKind::Exam;
    const qreal boxWidth = page.Mm(40);
    // On an exam the title wraps 5 mm before the score box instead of running into it.
    const qreal titleWidth = page.paint.width() - (exam ? boxWidth + page.Mm(5) : 0);
    const auto& title =
        texts.emplace_back(Text(sheet.title), SheetFont(16, true), titleWidth, page.device);
    QString line;
    switch (sheet.kind) {
        case SheetKind::List:
            line = QStringLiteral("Liste des mots");
            break;
        case SheetKind::Exam:
            line = QStringLiteral("Interrogation");
            break;
        case SheetKind::Key:
            line = QStringLiteral("Corrigé");
            break;
        case SheetKind::Cards:
            line = QStringLiteral("Cartes");
            break;
    }
    if (sheet.drawn)
        line += QStringLiteral(" — sujet %1").arg(sheet.seed);
    if (sheet.kind == SheetKind::Key)
        line += QStringLiteral(" — %1 points").arg(sheet.Points());
    const auto& subtitle = texts.emplace_back(line, SheetFont(10), titleWidth, page.device);
    const qreal nameLines = exam ? page.Mm(12) : 0;
    // The score box sets the least height on an exam: 20 mm, then 12 for the name and date lines
    // and 6 of space below, 38 in all. Other sheets take just the two texts and their gaps.
    const qreal height =
        std::max(title.Height() + page.Mm(2) + subtitle.Height(), exam ? page.Mm(20) : 0) +
        nameLines + page.Mm(6);
    const auto points = sheet.Points();
    // The locals are copied, since they are gone when the closure runs. The title and subtitle are
    // captured by reference, which works because they live in the caller's `texts`, and the page
    // belongs to the caller too.
    flow.Place(height, [&, exam, points, boxWidth, nameLines](QPainter& painter, QPointF at) {
        painter.setPen(Qt::black);
        title.Paint(painter, at);
        subtitle.Paint(painter, at + QPointF(0, title.Height() + page.Mm(2)));
        if (!exam)
            return;
        const QRectF box(at.x() + page.paint.width() - boxWidth, at.y(), boxWidth, page.Mm(20));
        painter.setPen(QPen(Qt::black, page.Mm(0.4)));
        painter.drawRect(box);
        painter.setFont(SheetFont(9));
        painter.drawText(box.adjusted(page.Mm(2), page.Mm(1.5), 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Note"));
        painter.setFont(SheetFont(12));
        painter.drawText(box.adjusted(0, 0, -page.Mm(3), -page.Mm(2)),
                         Qt::AlignRight | Qt::AlignBottom, QStringLiteral("/ %1").arg(points));
        // The name and date lines, under the title.
        const qreal y = at.y() + std::max(page.Mm(20), title.Height() + subtitle.Height()) +
                        nameLines - page.Mm(2);
        painter.setFont(SheetFont(10));
        // The name gets 62 % of the width and the date the rest. On 180 mm the date starts at
        // 111.6, so the name's line runs from 14 to 105.6 mm and the date's from 125.6 to the
        // edge.
        const qreal split = page.paint.width() * 0.62;
        painter.drawText(QPointF(at.x(), y), QStringLiteral("Nom :"));
        painter.drawText(QPointF(at.x() + split, y), QStringLiteral("Date :"));
        painter.setPen(QPen(Qt::black, page.Mm(0.2), Qt::DotLine));
        painter.drawLine(QPointF(at.x() + page.Mm(14), y), QPointF(at.x() + split - page.Mm(6), y));
        painter.drawLine(QPointF(at.x() + split + page.Mm(14), y),
                         QPointF(at.x() + page.paint.width(), y));
    });
}

// Places each section as a heading, the column names and its rows. The table and `texts` must both
// last until the pages are painted.
void FlowTable(const Sheet& sheet, const Page& page, PageFlow& flow, std::deque<WrappedText>& texts,
               SheetTable& table) {
    qreal headerHeight = 0;
    // Built once and copied into each place that needs it; the copies share the same laid-out
    // texts.
    const auto header = table.Header(headerHeight);
    for (const auto& section : sheet.sections) {
        const auto& heading = texts.emplace_back(LevelHeading(section.level), SheetFont(12, true),
                                                 page.paint.width(), page.device);
        const qreal headingHeight = heading.Height() + page.Mm(3);
        // The rows are measured before anything of the section is placed, because the choice of
        // page for the heading depends on the height of the first row.
        std::vector<std::pair<qreal, PageFlow::Paint>> rows;
        for (const auto& row : section.rows) {
            qreal height = 0;
            auto paint = table.Row(row, height);
            rows.emplace_back(height, std::move(paint));
        }
        // A heading is never left at the foot of a page without its first row.
        const qreal first = rows.empty() ? 0 : rows.front().first;
        // The 4 mm gap belongs to the test but is dropped when a new page starts, so a heading
        // there stands right at the top. A section without rows counts 0 for its first row and
        // still gets its heading and column names.
        if (!flow.Fits(page.Mm(4) + headingHeight + headerHeight + first))
            flow.NewPage();
        else
            flow.Skip(page.Mm(4));
        flow.Place(headingHeight, [&heading](QPainter& painter, QPointF at) {
            painter.setPen(Qt::black);
            heading.Paint(painter, at);
        });
        flow.Place(headerHeight, header);
        for (auto& [height, paint] : rows) {
            // Tested here, before Place does it, because Place would start the new page by itself
            // and the row would stand there without the column names above it.
            if (!flow.Fits(height)) {
                flow.NewPage();
                flow.Place(headerHeight, header);
            }
            flow.Place(height, std::move(paint));
        }
    }
}

// Cards fill whole pages, the grid centred on the sheet so that both sides line up.
void FlowCards(const Sheet& sheet, const Page& page, PageFlow& flow,
               std::deque<WrappedText>& texts) {
    // A copy local to this function; the cards below therefore copy the number they need and keep
    // no reference to a row.
    const auto rows = sheet.Rows();
    const qreal width = page.paint.width() / CardColumns;
    const qreal height = page.BodyHeight() / CardRows;
    // In the painter's coordinates, where the sheet's edge is negative. On A4 with 10 mm on the
    // left and 20 on the right, 180 mm of cards start at -10 + (210 - 180) / 2 = 5. With equal
    // margins the result is 0.
    const qreal left = page.full.left() + (page.full.width() - CardColumns * width) / 2;
    const qreal inner = width - 2 * page.Mm(5);
    const bool labelled = sheet.AnswerColumns() > 1;
    bool firstPage = true;
    for (const auto& cardPage : sheet.cardPages) {
        // The flow already begins with an empty page, so a break before the first cards would
        // leave a blank sheet and turn every front into a back.
        if (!firstPage)
            flow.NewPage();
        firstPage = false;
        struct Card {
            std::size_t slot;
            int number;
            const WrappedText* text;
        };
        std::vector<Card> cards;
        for (std::size_t slot = 0; slot < cardPage.places.size(); ++slot) {
            // An empty place is skipped without a border, and the cards after it keep their own
            // slots, so a front still matches its back.
            if (!cardPage.places[slot])
                continue;
            const SheetRow& row = rows[*cardPage.places[slot]];
            QString text;
            if (!cardPage.back) {
                text = Text(row.question);
            } else {
                for (std::size_t a = 0; a < row.answers.size(); ++a) {
                    if (a > 0)
                        text += QChar::LineSeparator;
                    // Name 0 is the question's column, so answer a takes name a + 1. With a single
                    // answer column no name is shown.
                    if (labelled)
                        text += Text(sheet.columnNames[a + 1]) + QStringLiteral(" : ");
                    text += Text(row.answers[a]);
                }
            }
            cards.push_back({slot, row.number,
                             &texts.emplace_back(text, SheetFont(cardPage.back ? 12 : 14), inner,
                                                 page.device, Qt::AlignHCenter)});
        }
        // The block takes the whole body of the page, so nothing else can share it. The cards are
        // copied into the closure, while their texts stay in `texts`.
        flow.Place(page.BodyHeight(), [&page, cards, width, height, left, inner](QPainter& painter,
                                                                                 QPointF at) {
            for (const auto& [slot, number, text] : cards) {
                // Slots run along each row first: with 2 columns, slot 3 is the second card of the
                // second row.
                const qreal x = left + static_cast<qreal>(slot % CardColumns) * width;
                const qreal y = at.y() + static_cast<qreal>(slot / CardColumns) * height;
                painter.setPen(QPen(RuleColor, page.Mm(0.2), Qt::DashLine));
                painter.drawRect(QRectF(x, y, width, height));
                // The card's number on both sides, to find a pair again once cut.
                painter.setPen(Qt::darkGray);
                painter.setFont(SheetFont(7));
                painter.drawText(QPointF(x + page.Mm(2.5), y + page.Mm(4.5)),
                                 QString::number(number));
                painter.setPen(Qt::black);
                // Centres the text from top to bottom. The max keeps a text taller than its card
                // from starting above it, so its first lines stay on the card.
                text->Paint(painter,
                            QPointF(x + (width - inner) / 2,
                                    y + std::max<qreal>(0, (height - text->Height()) / 2)));
            }
        });
    }
}

// `number` counts from 1. The word for the side follows from odd and even alone, so the card pages
// must alternate, a front first.
void PaintFooter(const Sheet& sheet, const Page& page, QPainter& painter, std::size_t number,
                 std::size_t count) {
    // Only the second string has its markers filled in, so a title that contains %1 is printed as
    // it is.
    QString footer = Text(sheet.title) + QStringLiteral(" — page %1 / %2").arg(number).arg(count);
    if (sheet.kind == SheetKind::Cards)
        footer += number % 2 == 1 ? QStringLiteral(" — recto") : QStringLiteral(" — verso");
    painter.setPen(Qt::darkGray);
    painter.setFont(SheetFont(8));
    painter.drawText(QRectF(0, page.paint.height() - page.FooterHeight(), page.paint.width(),
                            page.FooterHeight()),
                     Qt::AlignHCenter | Qt::AlignBottom, footer);
}

}  // namespace

// Any value other than Letter gives A4.
QPageLayout SheetPageLayout(Paper paper) {
    return QPageLayout(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4),
                       QPageLayout::Portrait, QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                       QPageLayout::Millimeter);
}

// The caller sets the page layout on the device first, since it is only read here. False means
// that painting could not begin, a new page failed or the painter could not finish; pages painted
// before a failure may already be in the output.
bool PaintSheet(const Sheet& sheet, QPagedPaintDevice& device) {
    const Page page = PageOf(device);
    PageFlow flow(page.BodyHeight());
    // Every text is laid out before the first page is painted, so the footers know the count.
    std::deque<WrappedText> texts;
    // Cards need no table. It is built in place and not moved afterwards, because its closures
    // hold its address.
    std::optional<SheetTable> table;
    if (sheet.kind == SheetKind::Cards) {
        FlowCards(sheet, page, flow, texts);
    } else {
        table.emplace(sheet, page);
        PlaceTitle(sheet, page, flow, texts);
        FlowTable(sheet, page, flow, texts, *table);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (std::size_t p = 0; p < flow.PageCount(); ++p) {
        // The device starts out on its first page, so a new one is asked for only from the second
        // on.
        if (p > 0 && !device.newPage())
            return false;
        flow.PaintPage(p, painter);
        PaintFooter(sheet, page, painter, p + 1, flow.PageCount());
    }
    // Ending the painter completes the output, so its result is part of the answer.
    return painter.end();
}

// Returns the PDF's bytes, or an empty array when painting fails, so a caller can tell failure by
// the size.
QByteArray SheetPdf(const Sheet& sheet, Paper paper) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so that no output is
        // still pending in it.
        QPdfWriter writer(&buffer);
        // Must come before PaintSheet, which takes all its measures from the writer's layout.
        writer.setPageLayout(SheetPageLayout(paper));
        writer.setTitle(Text(sheet.title));
        writer.setCreator(QStringLiteral("Ardevo"));
        if (!PaintSheet(sheet, writer))
            return {};
    }
    return buffer.data();
}

}  // namespace ardevo
