/*
 * Builds a printable sheet from a quiz's items. The items are grouped by level, drawn at random
 * where the request calls for it, and turned into numbered rows, one section a level; flashcards
 * also get their page layout. One generator, started from the request's seed, serves all the draws
 * in level order, so the same source and request give the same sheet.
 */
#include "sheets/sheet.h"

#include <algorithm>
#include <map>

#include "files/random_generator.h"

namespace ardevo {

namespace {

// Uniform enough below 2^30, which no quiz's level reaches.
std::size_t Below(RandomGenerator& random, std::size_t n) {
    // Two statements fix which draw is the high half; inside one expression the order of the calls
    // would be unspecified and a seed could give different exams. n must not be zero.
    const auto high = static_cast<std::uint32_t>(random.Next());
    const auto low = static_cast<std::uint32_t>(random.Next());
    return ((high << 15) | low) % n;
}

// The first `count` of `items` shuffled: a partial Fisher-Yates draw.
void Draw(std::vector<std::size_t>& items, std::size_t count, RandomGenerator& random) {
    // A level with 4 items asked for 10 gives all 4, shuffled. The clamp also keeps the range
    // passed to Below at 1 or more.
    count = std::min(count, items.size());
    for (std::size_t i = 0; i < count; ++i)
        std::swap(items[i], items[i + Below(random, items.size() - i)]);
    items.resize(count);
}

}  // namespace

std::vector<SheetRow> Sheet::Rows() const {
    std::vector<SheetRow> rows;
    for (const auto& section : sections)
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    return rows;
}

// Three rows with two answer columns make 6 points.
std::size_t Sheet::Points() const {
    std::size_t rows = 0;
    for (const auto& section : sections)
        rows += section.rows.size();
    return rows * AnswerColumns();
}

SheetResult MakeSheet(const SheetSource& source, const SheetRequest& request) {
    SheetResult result;
    // Refused before the cast to size_t below, which would turn a negative count into a huge one.
    if (request.count && *request.count < 1) {
        result.error = "--count must be at least 1";
        return result;
    }
    // The ordered map makes the sections and the draws run by ascending level; its values are
    // indices into source.items.
    std::map<int, std::vector<std::size_t>> byLevel;
    for (std::size_t i = 0; i < source.items.size(); ++i)
        byLevel[source.items[i].level].push_back(i);
    if (request.level && !byLevel.contains(*request.level)) {
        result.error = "the quiz has no item at level " + std::to_string(*request.level);
        return result;
    }
    if (byLevel.empty()) {
        result.error = "the quiz has no item to print";
        return result;
    }

    Sheet sheet;
    sheet.kind = request.kind;
    sheet.title = source.title;
    sheet.columnNames = source.columnNames;
    // The exam and its key must draw alike, or the key's answers would not fit the questions.
    const bool exam = request.kind == SheetKind::Exam || request.kind == SheetKind::Key;
    // A list and the cards hold every item unless a count is given; an exam always draws.
    sheet.drawn = exam || request.count.has_value();
    sheet.seed = request.seed;
    const auto count = static_cast<std::size_t>(request.count.value_or(DefaultExamCount));
    RandomGenerator random(request.seed);
    int number = 0;
    for (auto& [level, items] : byLevel) {
        // A skipped level uses up no random numbers, so a sheet of level 2 alone can hold other
        // items than the level 2 section of a full exam with the same seed.
        if (request.level && level != *request.level)
            continue;
        if (sheet.drawn)
            Draw(items, count, random);
        // A list is looked things up in: its sample keeps the quiz's order.
        if (request.kind == SheetKind::List)
            std::sort(items.begin(), items.end());
        SheetSection section{level, {}};
        for (const auto i : items) {
            const auto& texts = source.items[i].texts;
            SheetRow row;
            row.number = ++number;
            row.question = texts.empty() ? std::string() : texts.front();
            // Column 0 is the question. Each row gets one entry for every answer column, blank on
            // an exam or where the item has too few texts.
            for (std::size_t a = 1; a < sheet.columnNames.size(); ++a) {
                row.answers.push_back(request.kind == SheetKind::Exam || a >= texts.size()
                                          ? std::string()
                                          : texts[a]);
            }
            section.rows.push_back(std::move(row));
        }
        sheet.sections.push_back(std::move(section));
    }
    // Card indices count from 0 through the sheet, so the row numbered 1 is card 0.
    if (request.kind == SheetKind::Cards)
        sheet.cardPages = ArrangeCards(static_cast<std::size_t>(number), CardColumns, CardRows);
    result.sheet = std::move(sheet);
    return result;
}

}  // namespace ardevo
