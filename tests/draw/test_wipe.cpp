/*
 * Steps the clip-window wipes of voDraw frame by frame and checks the window they leave. StartWipe
 * begins a wipe, and StepWipe moves it until wipeState reaches -1 for closed or 0 for open. That
 * state is global, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include "draw/display_fixture.h"
#include "system/frame_clock.h"

namespace {

class Wipe : public test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        voDraw::wipeState = 0;
        // A fixed frame time keeps step counts independent of the machine's speed.
        voSystem::frameTime = 1.0f / 60;
    }
    int StepsUntil(int state) {
        int steps = 0;
        // The cap ends the loop if the state is never reached, so the test fails instead of
        // hanging.
        while (voDraw::wipeState != state && steps < 10000) {
            voDraw::StepWipe();
            ++steps;
        }
        return steps;
    }
};

TEST_F(Wipe, ClosingTypeFiveTakesTwentyEightFrames) {
    ASSERT_EQ(voDraw::StartWipe(1, 5, 600, 0), 1);
    voDraw::StepWipe();
    EXPECT_EQ(voDraw::clipWindow.top, 11);
    EXPECT_EQ(voDraw::clipWindow.bottom, 589);
    // A second start while it runs changes nothing.
    EXPECT_EQ(voDraw::StartWipe(0, 2, 100, 0), 0);
    EXPECT_EQ(voDraw::wipeType, 5);
    // The added 1 is the step taken above. At a steady 11 rows a side, 27 steps leave 297 to 303
    // open and the 28th closes it.
    EXPECT_EQ(StepsUntil(-1) + 1, 28);
    EXPECT_EQ(voDraw::wipeClosed, 1);
    EXPECT_EQ(voDraw::StepWipe(), 0);
    EXPECT_GE(voDraw::clipWindow.top, voDraw::clipWindow.bottom);
}

TEST_F(Wipe, EveryTypeClosesAndOpensBackToTheSavedWindow) {
    // Smaller than the full screen, so opening to a fixed size would be noticed.
    voDraw::SetClipWindow(16, 12, 784, 588);
    for (int type = 1; type <= 9; ++type) {
        ASSERT_EQ(voDraw::StartWipe(1, type, 900, 40), 1) << type;
        StepsUntil(-1);
        ASSERT_EQ(voDraw::wipeState, -1) << type;
        // A reference, so later checks see the live window.
        const voDraw::Rect& c = voDraw::clipWindow;
        EXPECT_TRUE(c.left >= c.right || c.top >= c.bottom) << type;
        // Opening starts from the closed window and ends exactly at the saved one.
        ASSERT_EQ(voDraw::StartWipe(0, type, 900, 40), 1) << type;
        EXPECT_TRUE(c.left >= c.right || c.top >= c.bottom) << type;
        StepsUntil(0);
        EXPECT_EQ(voDraw::wipeOpened, 1) << type;
        EXPECT_EQ(c.left, 16);
        EXPECT_EQ(c.top, 12);
        EXPECT_EQ(c.right, 784);
        EXPECT_EQ(c.bottom, 588);
    }
}

TEST_F(Wipe, RefusedStartsAndCloseClip) {
    EXPECT_EQ(voDraw::StartWipe(1, 10, 600, 0), 0);
    EXPECT_EQ(voDraw::StartWipe(1, -1, 600, 0), 0);
    EXPECT_EQ(voDraw::StartWipe(1, 3, 0, 0), 0);
    EXPECT_EQ(voDraw::wipeState, 0);
    voDraw::CloseClip();
    EXPECT_EQ(voDraw::wipeState, -1);
    EXPECT_EQ(voDraw::clipWindow.right, voDraw::clipWindow.left);
    // The next start puts the window back first.
    ASSERT_EQ(voDraw::StartWipe(0, 0, 600, 0), 1);
    EXPECT_EQ(voDraw::wipeSaved.right, 800);
    // Type 0 is accepted and replaced by one from 1 to 9.
    EXPECT_GE(voDraw::wipeType, 1);
    EXPECT_LE(voDraw::wipeType, 9);
}

}  // namespace
