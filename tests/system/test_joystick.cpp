/*
 * Checks the joystick queries against a virtual pad whose axes and buttons the test sets directly.
 * Latches, ramps and the smoothed stick advance by one step per call, so the loops call them once
 * per simulated frame; ramps and stick also scale with voSystem::frameTime. Positions, directions
 * and raw buttons simply reflect the pad as it is now.
 */
#include <gtest/gtest.h>

#include "platform/joystick.h"
#include "system/frame_clock.h"
#include "system/input.h"
#include "system/joystick.h"

namespace {

// Pad 0 is SDL's virtual joystick, set by the test; pad 1 is absent.
class Joystick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::AttachVirtualPad());
        // The pad has to rest at its middle before JoyInit, which reads the centres that
        // directions are later measured from.
        platform::SetVirtualPad(32767, 32767, 0);
        JoyInit();
        voSystem::inputCapture = 0;
    }
    // A test may leave inputCapture at 1, which would force the latches of later tests to 0.
    void TearDown() override {
        platform::DetachVirtualPad();
        voSystem::inputCapture = 0;
    }
};

TEST_F(Joystick, CentresAreReadAtSetUp) {
    // Starting at -1 shows that both outputs are written, even for the absent pad, which gets 0.
    int x = -1, y = -1;
    JoyGetCenter(0, &x, &y);
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(y, 32767);
    JoyGetCenter(1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Joystick, ButtonLatchPushedHeldReleased) {
    const uint32_t held[] = {1, 1, 1, 0, 0};
    const int latch[] = {1, 3, 3, 2, 0};
    for (int i = 0; i < 5; ++i) {
        platform::SetVirtualPad(32767, 32767, held[i]);
        EXPECT_EQ(JoyButtonLatch(0, 1), latch[i]) << i;
    }
    // Button n is bit n - 1, so 0b1010 means buttons 2 and 4. Neither was down before, hence 1 for
    // both.
    platform::SetVirtualPad(32767, 32767, 0b1010);
    int b1, b2, b3, b4;
    JoyButtonLatches(0, &b1, &b2, &b3, &b4);
    EXPECT_EQ((std::vector<int>{b1, b2, b3, b4}), (std::vector<int>{0, 1, 0, 1}));
    JoyButtons(0, &b1, &b2, &b3, &b4);
    EXPECT_EQ((std::vector<int>{b1, b2, b3, b4}), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(JoyButton(0, 2), 1);
    EXPECT_EQ(JoyButton(0, 3), 0);
    // Capture forces latches off, as it does the keyboard's.
    voSystem::inputCapture = 1;
    // Button 2 is still down, so without capture this poll would not be 0.
    EXPECT_EQ(JoyButtonLatch(0, 2), 0);
}

// The third speed argument is the ramp's rate per second: 50 * 0.5 s adds 25 a call, up to a limit
// of 100. Release goes to 0 without a ramp down.
TEST_F(Joystick, RampGrowsWhileHeldAndDropsAtOnce) {
    JoySetSpeeds(0, 0.0f, 50.0f);
    voSystem::frameTime = 0.5f;
    platform::SetVirtualPad(32767, 32767, 1);
    for (int expected : {25, 50, 75, 100, 100}) EXPECT_EQ(JoyButtonRamp(0, 1), expected);
    platform::SetVirtualPad(32767, 32767, 0);
    EXPECT_EQ(JoyButtonRamp(0, 1), 0);
}

// The second argument is the stick's speed: 200 * 0.1 s moves it 20 a call. It returns at the same
// rate and stops at 0 without overshooting.
TEST_F(Joystick, StickMovesTowardThePressedSideAndSpringsBack) {
    JoySetSpeeds(0, 200.0f, 0.0f);
    voSystem::frameTime = 0.1f;
    int x = 0, y = 0;
    platform::SetVirtualPad(65535, 32767, 0);
    for (int expected : {20, 40, 60, 80, 100, 100}) {
        JoyStick(0, &x, &y);
        EXPECT_EQ(x, expected);
        EXPECT_EQ(y, 0);
    }
    platform::SetVirtualPad(32767, 32767, 0);
    for (int expected : {80, 60, 40, 20, 0, 0}) {
        JoyStick(0, &x, &y);
        EXPECT_EQ(x, expected);
    }
}

// The first two cases sit on either side of the limits: x = 16383 is left but 16384 is not, and y
// = 49150 is down but 49149 is not. The digit follows a numeric keypad, 5 + dx - 3 * dy: left and
// down gives 5 - 1 - 3 = 1.
TEST_F(Joystick, DirectionsFromTheCentre) {
    struct Case {
        int x, y;
        int dx, dy, digit;
    } cases[] = {
        {16383, 49150, -1, 1, 1}, {16384, 49149, 0, 0, 5}, {0, 0, -1, -1, 7},
        {65535, 0, 1, -1, 9},     {32767, 65535, 0, 1, 2}, {65535, 32767, 1, 0, 6},
    };
    for (const Case& c : cases) {
        platform::SetVirtualPad(c.x, c.y, 0);
        // 9 is no possible direction, so an output left unwritten would show.
        int dx = 9, dy = 9, px = 0, py = 0;
        JoyDirection(0, &dx, &dy);
        JoyPosition(0, &px, &py);
        EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
        EXPECT_EQ(JoyDirection8(0), c.digit) << c.x << "," << c.y;
        EXPECT_EQ(px, c.x);
        EXPECT_EQ(py, c.y);
    }
}

TEST_F(Joystick, AbsentPadsAndOutOfRangeQueriesGiveNoAnswer) {
    int x = 7, y = 7;
    JoyPosition(1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(JoyDirection8(1), 5);
    EXPECT_EQ(JoyDirection8(5), 5);
    EXPECT_EQ(JoyButton(-1, 1), 0);
    // Buttons 1 to 5 are down, so the zeros for latch 5 and ramp 0 come from the range check and
    // not from the pad.
    platform::SetVirtualPad(32767, 32767, 0b11111);
    EXPECT_EQ(JoyButtonLatch(0, 5), 0);
    EXPECT_EQ(JoyButtonRamp(0, 0), 0);
    EXPECT_EQ(JoyButton(0, 5), 1);  // raw buttons go to 32
    EXPECT_EQ(JoyButton(0, 33), 0);
}

}  // namespace
