/*
 * Deals card indices onto front pages in order and follows each front with its mirrored back,
 * padding the last pair with empty places.
 */
#include "sheets/card_pages.h"

namespace ardevo {

std::vector<CardPage> ArrangeCards(std::size_t cardCount, int columns, int rows) {
    std::vector<CardPage> pages;
    // A page without places would leave the loop below stepping by zero forever.
    if (columns <= 0 || rows <= 0)
        return pages;
    const auto width = static_cast<std::size_t>(columns);
    const std::size_t perPage = width * static_cast<std::size_t>(rows);
    for (std::size_t first = 0; first < cardCount; first += perPage) {
        CardPage front, back;
        back.back = true;
        for (std::size_t slot = 0; slot < perPage; ++slot) {
            const std::size_t card = first + slot;
            front.places.push_back(card < cardCount ? std::optional(card) : std::nullopt);
        }
        for (std::size_t slot = 0; slot < perPage; ++slot) {
            const std::size_t row = slot / width, column = slot % width;
            // With two columns, a front of 0 1 / 2 3 gives a back of 1 0 / 3 2; empty places are
            // mirrored too.
            back.places.push_back(front.places[row * width + (width - 1 - column)]);
        }
        pages.push_back(std::move(front));
        pages.push_back(std::move(back));
    }
    return pages;
}

}  // namespace ardevo
