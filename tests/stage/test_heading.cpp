/*
 * Checks the angle arithmetic behind facing with tables of inputs and expected results. An offset
 * becomes a heading, a knock angle is wrapped into the same range, and a heading is sorted into
 * one of four quadrants. Wrapping has to come before sorting for an angle that did not come from
 * an offset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stage/heading.h"

TEST(HeadingTo, UsesAtanWithTheGamePiNotAtan2) {
    struct Case {
        float dx, dy, expected;
    };
    const Case cases[] = {
        {1, 0, 0.0f},
        {0, 1, std::atan(1e8f)},  // dx 0 taken as 1e-8
        {0, -1, std::atan(-1e8f)},
        {-1, 0, 3.141592f},                     // game pi, not M_PI
        {-1, -1, std::atan(1.0f) + 3.141592f},  // up-left lies above pi
        {3, 4, std::atan(4.0f / 3.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(HeadingTo(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
    }
}

TEST(FacingQuadrant, LaterRangeWinsAtTheBoundaries) {
    struct Case {
        float heading;
        Quadrant expected;
    };
    const Case cases[] = {
        {0.0f, kQuadrantRight}, {0.5f, kQuadrantDown},  {1.57f, kQuadrantDown},
        {2.0f, kQuadrantLeft},  {3.14f, kQuadrantLeft}, {4.0f, kQuadrantUp},
        {4.71f, kQuadrantUp},   {-1.0f, kQuadrantUp},   {-0.99f, kQuadrantRight},
    };
    for (const Case& c : cases) EXPECT_EQ(FacingQuadrant(c.heading), c.expected) << c.heading;
}

TEST(WrapHeading, BringsKnockAnglesIntoTheSortedRange) {
    // A projectile flying left knocks back at 360 degrees: the attacker is to the right.
    EXPECT_EQ(FacingQuadrant(WrapHeading(360 * 3.141592f / 180)), kQuadrantRight);
    EXPECT_NEAR(WrapHeading(-2.0f), -2.0f + 6.2831853f, 1e-5);
    EXPECT_FLOAT_EQ(WrapHeading(1.0f), 1.0f);
    // -1.6 lies just below -pi/2 (about -1.571), the lowest heading the arctangent gives, so it is
    // lifted a full turn to about 4.683.
    EXPECT_NEAR(WrapHeading(-1.6f), -1.6f + 6.2831853f, 1e-5);
}
