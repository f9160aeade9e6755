/*
 * Numbers the distinct deck texts as levels in one pass over the rows, pushing one entry for each
 * row so that rowLevels stays parallel to them.
 */
#include "authoring/anki_decks.h"

#include <algorithm>
#include <unordered_map>

namespace ardevo {

DeckLevels LevelsFromDecks(const std::vector<CsvRow>& rows, std::size_t column) {
    DeckLevels levels;
    std::unordered_map<std::string, int> levelOf;
    for (const auto& row : rows) {
        const bool blank = std::all_of(row.fields.begin(), row.fields.end(), [](const auto& f) {
            return f.text.find_first_not_of(" \t") == std::string::npos;
        });
        if (blank) {
            levels.rowLevels.push_back(0);
            continue;
        }
        // A row too short to reach the column counts under the empty deck name, which takes a
        // level like another.
        const std::string deck = column < row.fields.size() ? row.fields[column].text : "";
        const auto [found, added] = levelOf.try_emplace(deck, static_cast<int>(levelOf.size()) + 1);
        if (added)
            levels.decks.push_back(deck);
        levels.rowLevels.push_back(found->second);
    }
    if (levels.decks.size() < 2)
        return {};
    return levels;
}

}  // namespace ardevo
