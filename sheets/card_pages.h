#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace ardevo {

// Flashcards are printed on a grid of this many columns and rows a page.
inline constexpr int CardColumns = 2;
inline constexpr int CardRows = 5;

// One printed page of cards: its places row by row, each holding a card's index or nothing.
struct CardPage {
    bool back = false;
    std::vector<std::optional<std::size_t>> places;
};

// Front and back pages in turn, for printing on both sides flipped on the long edge: a back
// page holds the cards of the front before it with each row's columns mirrored, so every answer
// lands behind its question.
std::vector<CardPage> ArrangeCards(std::size_t cardCount, int columns, int rows);

}  // namespace ardevo
