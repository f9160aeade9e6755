/*
 * Fills the pages from the top down; a block taller than a whole page still goes on an empty one
 * and runs past its foot.
 */
#include "printing/page_flow.h"

namespace ardevo {

void PageFlow::NewPage() {
    pages_.emplace_back();
    y_ = 0;
}

bool PageFlow::Place(qreal height, Paint paint) {
    const bool broke = !Fits(height);
    if (broke)
        NewPage();
    pages_.back().push_back({y_, std::move(paint)});
    y_ += height;
    return broke;
}

// `page` counts from 0 and must be below PageCount().
void PageFlow::PaintPage(std::size_t page, QPainter& painter) const {
    for (const auto& placed : pages_[page])
        placed.paint(painter, QPointF(0, placed.y));
}

}  // namespace ardevo
