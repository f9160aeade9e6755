#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "authoring/csv_table.h"

namespace ardevo {

// The decks of a flash-card export made levels: one level a deck ("Deutsch::Kapitel 1" and
// "Deutsch::Kapitel 2" are two), numbered in the order the decks first appear.
struct DeckLevels {
    std::vector<int> rowLevels;      // by row, from 1; 0 for a row of blanks only
    std::vector<std::string> decks;  // the deck of level k at k - 1
};

// Empty when the notes are all in one deck: one level of them all would make one long cycle,
// so such a list is cut into levels like any other.
DeckLevels LevelsFromDecks(const std::vector<CsvRow>& rows, std::size_t column);

}  // namespace ardevo
