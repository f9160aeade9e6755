#include "dialogs/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace ardevo {

namespace {

// The window manager has not framed the window yet: a title bar and a border as the style
// draws them stand in, so that the frame it gets later fits too.
QSize EstimatedFrameExtent(const QWidget& window) {
    const QStyle* style = window.style();
    const int border = 2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QSize(border, border + title);
}

bool IsFramed(const QWidget& window) {
    return window.isVisible() && window.frameGeometry().size() != window.geometry().size();
}

// Moves a window back within the free area once the window manager has framed it: only then
// are its frame and the place it was really given known. Then it lets go, so that the learner
// may move the window where she likes.
class KeepOnScreenOnceFramed : public QObject {
public:
    explicit KeepOnScreenOnceFramed(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Show;
        if (watched == &window_ && placed && IsFramed(window_)) {
            KeepOnScreen(window_);
            window_.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

// Puts the controls of `window` in a scrolled view of `shown` pixels at its top left, where
// they keep their places.
void ScrollControls(QWidget& window, QSize shown) {
    auto* content = new QWidget;
    content->setFixedSize(window.size());
    const QObjectList children = window.children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        const bool shownBefore = !control->isHidden();
        control->setParent(content);
        if (shownBefore)
            control->show();
    }
    auto* view = new QScrollArea(&window);
    view->setFrameShape(QFrame::NoFrame);
    // The focus stays with the controls, which bring themselves into view when they get it.
    view->setFocusPolicy(Qt::NoFocus);
    view->setWidget(content);
    view->setGeometry(QRect(QPoint(0, 0), shown));
    window.setFixedSize(shown);
}

// The client area's room in the free area of the window's screen, `heightTaken` pixels of it
// used above the content; empty where no screen is known.
QSize ClientRoom(const QWidget& window, int heightTaken) {
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return QSize();
    return area.size() - FrameExtent(window) - QSize(0, heightTaken);
}

}  // namespace

QSize ScrolledViewSize(QSize content, QSize room, int scrollBarExtent) {
    bool across = content.width() > room.width();
    bool down = content.height() > room.height();
    // A bar one way takes room the other way, which may then need its own bar.
    if (across && !down)
        down = content.height() + scrollBarExtent > room.height();
    if (down && !across)
        across = content.width() + scrollBarExtent > room.width();
    const int width = across ? room.width() : content.width() + (down ? scrollBarExtent : 0);
    const int height = down ? room.height() : content.height() + (across ? scrollBarExtent : 0);
    return QSize(std::max(width, 0), std::max(height, 0));
}

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize FrameExtent(const QWidget& window) {
    if (IsFramed(window))
        return window.frameGeometry().size() - window.geometry().size();
    return EstimatedFrameExtent(window);
}

QSize FittedViewSize(const QWidget& window, QSize content, int heightTaken) {
    const QSize room = ClientRoom(window, heightTaken);
    if (room.isEmpty())
        return content;
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    return ScrolledViewSize(content, room, bar);
}

void KeepOnScreen(QWidget& window) {
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    const QSize frame = window.size() + FrameExtent(window);
    const QPoint at = window.pos();
    const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != at)
        window.move(x, y);
}

void FitToScreen(QWidget& window) {
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QSize size = window.size();
    if (window.minimumSize() != window.maximumSize()) {
        const QSize room = ClientRoom(window, 0);
        if (!room.isEmpty() && size != size.boundedTo(room))
            window.resize(size.boundedTo(room));
    } else if (!window.layout()) {
        const QSize shown = FittedViewSize(window, size);
        if (shown != size)
            ScrollControls(window, shown);
    }
    // A dialog Qt places itself is centred over its owner; one placed by the program is kept
    // on the screen here already, with an estimate of its frame.
    if (window.testAttribute(Qt::WA_Moved))
        KeepOnScreen(window);
    new KeepOnScreenOnceFramed(window);
}

}  // namespace ardevo
