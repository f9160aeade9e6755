#pragma once

#include <QPointF>
#include <functional>
#include <vector>

class QPainter;

namespace ardevo {

// Blocks placed down the pages, each whole on one page: one that does not fit what is left of
// a page starts the next. The pages are painted once all are placed, so each knows their number.
class PageFlow {
public:
    using Paint = std::function<void(QPainter&, QPointF)>;

    explicit PageFlow(qreal pageHeight) : pageHeight_(pageHeight) { pages_.emplace_back(); }

    bool Fits(qreal height) const { return y_ + height <= pageHeight_ || y_ == 0; }
    void NewPage();
    // Starts a new page first when the block does not fit; true when it did so.
    bool Place(qreal height, Paint paint);
    void Skip(qreal height) { y_ += height; }

    std::size_t PageCount() const { return pages_.size(); }
    void PaintPage(std::size_t page, QPainter& painter) const;

private:
    struct Placed {
        qreal y;
        Paint paint;
    };
    qreal pageHeight_;
    qreal y_ = 0;
    std::vector<std::vector<Placed>> pages_;
};

}  // namespace ardevo
