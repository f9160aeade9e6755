/*
 * Breaks a text into lines in the constructor, stacking them downward from zero and adding up
 * their heights, so that the total height is known before anything is painted.
 */
#include "printing/wrapped_text.h"

#include <QPainter>
#include <QTextOption>

namespace ardevo {

WrappedText::WrappedText(const QString& text, const QFont& font, qreal width, QPaintDevice* device,
                         Qt::Alignment alignment)
    : layout_(std::make_unique<QTextLayout>(text, font, device)), width_(width) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        // The width comes first: it decides how much text the line takes, and so its height and
        // where the next line starts.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height_));
        height_ += line.height();
    }
    layout_->endLayout();
}

void WrappedText::Paint(QPainter& painter, QPointF topLeft) const {
    layout_->draw(&painter, topLeft);
}

}  // namespace ardevo
