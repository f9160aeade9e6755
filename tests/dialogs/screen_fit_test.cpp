/*
 * Checks first the arithmetic that gives a scrolled view its size, then what FitToScreen does to
 * real dialogs. A dialog that fits is left alone, a fixed one that is too large gets its controls
 * moved into a scroll area, a resizable one is shrunk, and one reaching past the screen is moved
 * back. Limits are asked from the same helpers the code uses, so few numbers depend on the screen.
 */
#include "dialogs/screen_fit.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

namespace ardevo {
namespace {

TEST(ScrolledViewSizeTest, BarsOnlyWhereTheContentDoesNotFit) {
    constexpr int bar = 10;
    const QSize room(800, 600);
    // A bar takes 10 pixels from the other direction, which can call for a second bar. Content of
    // 1000 × 300 gives 800 × 310; at 1000 × 595 the bar would need 605 of 600, so both directions
    // are limited to the room.
    const struct {
        const char* name;
        QSize content;
        QSize view;
    } cases[] = {
        {"fits", {800, 600}, {800, 600}},
        {"smaller", {300, 200}, {300, 200}},
        {"too wide: a bar across, under the content", {1000, 300}, {800, 310}},
        {"too wide, and the bar across leaves too little height", {1000, 595}, {800, 600}},
        {"too tall: a bar down, beside the content", {500, 900}, {510, 600}},
        {"too tall, and the bar down leaves too little width", {795, 900}, {800, 600}},
        {"too large both ways", {3700, 1819}, {800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrolledViewSize(c.content, room, bar), c.view);
    }
}

// On the offscreen screen, smaller than the dialogs made here.
class FitToScreenTest : public ::testing::Test {
protected:
    // Asks for a size far beyond the screen, so the answer is the largest view that fits there.
    static QSize Room(const QWidget& window) { return FittedViewSize(window, QSize(5000, 5000)); }
};

TEST_F(FitToScreenTest, AFixedDialogThatFitsStaysAsItIs) {
    QDialog dialog;
    dialog.setFixedSize(400, 300);
    auto* button = new QPushButton("Ok", &dialog);
    button->setGeometry(300, 250, 80, 30);
    dialog.move(100, 50);

    FitToScreen(dialog);
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    EXPECT_EQ(button->parentWidget(), &dialog);
    EXPECT_EQ(button->geometry(), QRect(300, 250, 80, 30));
    EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(dialog.pos(), QPoint(100, 50));
}

TEST_F(FitToScreenTest, AFixedDialogTooLargeScrollsItsControlsInPlace) {
    QDialog dialog;
    dialog.setFixedSize(1000, 300);
    auto* button = new QPushButton("Ok", &dialog);
    button->setGeometry(900, 250, 80, 30);
    // Moving a widget to a new parent hides it, so visible controls have to be shown again, but
    // one its dialog had hidden must stay hidden.
    auto* hidden = new QPushButton("Hidden", &dialog);
    hidden->hide();
    dialog.move(0, 0);

    FitToScreen(dialog);
    const QSize room = Room(dialog);
    EXPECT_LE(dialog.width(), room.width());
    EXPECT_LE(dialog.height(), room.height());
    // Equal limits mean the dialog is still of fixed size, now at the smaller one.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    auto* view = dialog.findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), dialog.size()));
    ASSERT_NE(view->widget(), nullptr);
    // The content keeps the dialog's old size, so controls placed by hand keep their coordinates
    // and come into view by scrolling.
    EXPECT_EQ(view->widget()->size(), QSize(1000, 300));
    EXPECT_EQ(button->parentWidget(), view->widget());
    EXPECT_EQ(button->geometry(), QRect(900, 250, 80, 30));
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(hidden->isHidden());
    // Looking a control up from the dialog still works after the move, and the first button is
    // still the first one found.
    EXPECT_EQ(dialog.findChild<QPushButton*>(), button);
}

TEST_F(FitToScreenTest, AResizableDialogTooLargeIsMadeSmaller) {
    QDialog dialog;
    dialog.resize(2000, 1500);
    FitToScreen(dialog);
    const QSize room = Room(dialog);
    EXPECT_EQ(dialog.size(), room);
    EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
}

TEST_F(FitToScreenTest, APlacedDialogIsMovedBackOntoTheScreen) {
    QDialog dialog;
    dialog.setFixedSize(400, 300);
    const QRect area = AvailableArea(dialog);
    dialog.move(area.right() - 100, area.bottom() - 100);
    FitToScreen(dialog);
    const QSize frame = dialog.size() + FrameExtent(dialog);
    // bottomRight is the last pixel inside the area, hence the added 1: an area 800 wide from 0
    // has its right at 799. The window frame counts as well, not just the dialog's contents.
    EXPECT_EQ(dialog.pos(),
              area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));

    // Now past the top left corner; the dialog is moved just as far as needed, to the corner
    // itself.
    dialog.move(area.topLeft() - QPoint(50, 20));
    FitToScreen(dialog);
    EXPECT_EQ(dialog.pos(), area.topLeft());
}

}  // namespace
}  // namespace ardevo
