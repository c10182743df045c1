/*
 * Checks PolarPoint with y growing down or up, the integer half-turn of OppositeAngleInt, and
 * ResetLosOverlayGlobals clearing the shown line and setting both end locations to -1.
 */
#include "QelTest.h"
#include "state/Los_overlay.h"

#include <gtest/gtest.h>

TEST(LosOverlay, PolarPointFollowsTheScreenOrTheMathsAxis)
{
    float px = 0, py = 0;
    PolarPoint(10, 10, 90, 5, true, px, py);    // screen y points down: north is up
    EXPECT_NEAR(px, 10, 1e-5);
    EXPECT_NEAR(py, 5, 1e-5);
    PolarPoint(10, 10, 90, 5, false, px, py);
    EXPECT_NEAR(py, 15, 1e-5);
    // At 180 degrees the offset points straight left: px = 0 - 3 and py = 0.
    PolarPoint(0, 0, 180, 3, true, px, py);
    EXPECT_NEAR(px, -3, 1e-5);
    EXPECT_NEAR(py, 0, 1e-5);
}

TEST(LosOverlay, OppositeAngleAndResetValues)
{
    EXPECT_EQ(OppositeAngleInt(0), 180);
    EXPECT_EQ(OppositeAngleInt(179), 359);
    EXPECT_EQ(OppositeAngleInt(180), 0);
    EXPECT_EQ(OppositeAngleInt(350), 170);
    LosLineShown = 1;
    LosLineMode = 1;
    LosLineFromHex = 4;
    ResetLosOverlayGlobals();
    EXPECT_EQ(LosLineShown, 0);
    EXPECT_EQ(LosLineFromHex, -1);
    EXPECT_EQ(LosLineToHex, -1);
}
