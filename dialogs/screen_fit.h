#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ardevo {

// Keeps the program's windows within the part of the screen that panels and docks leave
// free: a window larger than that area shows its content in a scrolled view instead of
// running off the screen. A window that fits is left exactly as it is.

// The size a scrolled view of `content` takes in `room` when it shows scroll bars
// `scrollBarExtent` thick only where the content does not fit: the content's own size when it
// fits, never more than `room` (a bar needed one way may make the other needed too).
QSize ScrolledViewSize(QSize content, QSize room, int scrollBarExtent);

// The free area of the screen that `window` is on; the primary screen's before it is shown.
QRect AvailableArea(const QWidget& window);

// What the window manager adds around the client area of top-level `window`: the frame it
// has once framed, otherwise an estimate of a title bar and borders.
QSize FrameExtent(const QWidget& window);

// The size a scrolled view of `content` gets in the client area top-level `window` may have
// in its screen's free area, `heightTaken` pixels of it being used above the view (a menu
// bar).
QSize FittedViewSize(const QWidget& window, QSize content, int heightTaken = 0);

// Moves top-level `window` so that its frame lies within its screen's free area as far as it
// can (the top left corner stays visible when it is larger).
void KeepOnScreen(QWidget& window);

// Makes dialog-like top-level `window` fit in its screen's free area before it is shown: a
// resizable one is made smaller, a fixed-size one shows its controls in a scrolled view at
// the size that fits; then it is moved within the area.
void FitToScreen(QWidget& window);

}  // namespace ardevo
