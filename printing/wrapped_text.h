#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;
class QPaintDevice;

namespace ardevo {

// A text broken into lines of at most `width`: at word boundaries, inside a word only when it
// is longer than a line. Laid out once, measured, then painted where the page puts it.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, QPaintDevice* device,
                Qt::Alignment alignment = Qt::AlignLeft);

    qreal Height() const { return height_; }
    qreal Width() const { return width_; }
    void Paint(QPainter& painter, QPointF topLeft) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    qreal width_ = 0;
    qreal height_ = 0;
};

}  // namespace ardevo
