#include "app/desktop_identity.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <algorithm>
#include <map>

namespace ardevo {

namespace {

QString BundledIconFile(int size) {
    return QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(DesktopId());
}

// The bundled PNGs, each read the first time a size near it is drawn: QIcon::addFile decodes
// every file at once, which cost the start more than a millisecond for a picture the offscreen
// platform never asks for and a desktop asks for once.
class BundledIconEngine final : public QIconEngine {
public:
    explicit BundledIconEngine(QList<int> sizes) : sizes_(std::move(sizes)) {}

    QIconEngine* clone() const override { return new BundledIconEngine(*this); }
    QString key() const override { return QStringLiteral("ArdevoBundledIcon"); }
    bool isNull() override { return sizes_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : sizes_)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(Drawn(size), std::min(size.width(), size.height()));
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (sizes_.isEmpty() || size.isEmpty())
            return {};
        const int drawn = Drawn(size);
        QPixmap& read = read_[drawn];
        if (read.isNull())
            read = QPixmap(BundledIconFile(drawn));
        const QSize actual = read.size().boundedTo(size);
        return read.size() == actual
                   ? read
                   : read.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    // The smallest size drawn that covers `size`, else the largest.
    int Drawn(const QSize& size) const {
        const int wanted = std::max(size.width(), size.height());
        const auto covering = std::ranges::find_if(sizes_, [&](int s) { return s >= wanted; });
        return covering != sizes_.end() ? *covering : sizes_.back();
    }

    QList<int> sizes_;  // ascending
    std::map<int, QPixmap> read_;
};

}  // namespace

QString DesktopId() {
    return QStringLiteral(ARDEVO_APP_ID);
}

QIcon BundledIcon() {
    QList<int> sizes;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (QFile::exists(BundledIconFile(size)))
            sizes.append(size);
    }
    return sizes.isEmpty() ? QIcon() : QIcon(new BundledIconEngine(sizes));
}

QIcon ProgramIcon() {
    return QIcon::fromTheme(DesktopId(), BundledIcon());
}

void SetDesktopIdentity() {
    QGuiApplication::setDesktopFileName(DesktopId());
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace ardevo
