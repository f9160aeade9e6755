/*
 * Generates a synthetic quiz of a wanted size and works out the largest size that fits. For the
 * latter it builds a ten-item quiz with the real builder, measures the index file and fills the
 * remaining room by arithmetic.
 */
#include "authoring/large_source.h"

#include "authoring/quiz_builder.h"

namespace ardevo {

namespace {

constexpr int LevelCount = 10;

std::size_t IndexSize(std::size_t itemCount) {
    RandomGenerator random(1);
    const auto built = BuildQuiz(LargeSource(itemCount), random);
    // A build that fails counts as size 0.
    return built.quiz ? built.quiz->indexFile.size() : 0;
}

}  // namespace

QuizSource LargeSource(std::size_t itemCount) {
    QuizSource s;
    s.version = QuizVersion::V102;
    s.title = "Grand questionnaire";
    s.dataName = "grand";
    s.itemsFile = "grand.tsv";
    s.displayMode = 2;
    s.columns = {1, 2, 3};
    s.labels = {"Réponse :", "Mot :"};
    s.questionsPerCycle = 10;
    s.minRightAnswers = 8;
    s.info = {"Grand questionnaire", "Généré", "Essai", "Libre de droits"};
    s.prompt = SourcePrompt{"Question n° ", "", " ?"};
    s.rankingDate = {2026, 1, 1};
    s.rankingEntries = {{"Ardevo", 2, 5}};
    for (std::size_t i = 0; i < itemCount; ++i) {
        const auto n = std::to_string(i + 1);
        SourceItem item;
        // Spreads the items evenly in rising level order: of 25 items, the first gets 1 + 0 and
        // the last 1 + 240 / 25 = 10.
        item.level = static_cast<std::int16_t>(1 + i * LevelCount / itemCount);
        item.fields = {n, "réponse " + n, "mot " + n};
        s.items.push_back(std::move(item));
    }
    return s;
}

std::size_t LargestItemCount() {
    // The index file grows by one 4-byte item entry an item; the rest does not depend on the
    // count once every level has items.
    const std::size_t base = LevelCount;
    const std::size_t size = IndexSize(base);
    // The division rounds down, so a remainder of 1 to 3 bytes adds no item.
    return base + (PositionLimit - size) / 4;
}

}  // namespace ardevo
