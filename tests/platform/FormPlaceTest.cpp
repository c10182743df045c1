// Where windows open: always wholly inside the available area of their screen.
#include "platform/Form_place.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

TEST(FormPlace, KeptInsideTheArea)
{
    struct Case {
        QRect area;
        QPoint wanted;
        QSize size;
        QPoint placed;
    };
    const QRect screen(0, 0, 1280, 800);
    const Case cases[] = {
        {screen, {100, 50}, {675, 406}, {100, 50}},          // fits where it is
        {screen, {1145, 104}, {675, 406}, {605, 104}},       // sticks out to the right
        {screen, {20, 700}, {300, 200}, {20, 600}},          // sticks out at the bottom
        {screen, {1200, 790}, {300, 200}, {980, 600}},       // both
        {screen, {-40, -10}, {300, 200}, {0, 0}},            // left of and above the screen
        {screen, {500, 300}, {1400, 900}, {0, 0}},           // larger than the screen: its corner
        {screen, {0, 0}, {1280, 800}, {0, 0}},               // exactly the screen
        {QRect(100, 20, 1024, 768), {1145, 104}, {675, 406}, {449, 104}},   // an area not at 0, 0
        {QRect(100, 20, 1024, 768), {0, 0}, {675, 406}, {100, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptInside(c.area, c.wanted, c.size), c.placed) << c.wanted.x() << ", " << c.wanted.y();
}

// Placed at a point, or centred over an owner standing at the screen's edge: the window stays on
// the screen; centred over an owner in the middle, it is centred.
TEST(FormPlace, WindowsArePlacedOnTheScreen)
{
    QWidget owner;
    const QRect area = AvailableScreenArea(&owner);
    ASSERT_FALSE(area.isEmpty());
    QDialog dialog(&owner);
    dialog.resize(area.width() / 2, area.height() / 2);

    PlaceForm(&dialog, area.bottomRight());
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    PlaceForm(&dialog, area.topLeft() + QPoint(10, 12));
    EXPECT_EQ(dialog.pos(), area.topLeft() + QPoint(10, 12));

    owner.setGeometry(area.right() - 100, area.bottom() - 80, 200, 160);
    CentreFormOver(&dialog, &owner);
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    EXPECT_EQ(dialog.frameGeometry().bottomRight(), area.bottomRight());

    owner.setGeometry(area.center().x() - 100, area.center().y() - 80, 200, 160);
    CentreFormOver(&dialog, &owner);
    EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);

    CentreFormOver(&dialog, nullptr);   // no owner: the middle of the screen
    EXPECT_LE((dialog.frameGeometry().center() - area.center()).manhattanLength(), 2);
}
