/*
 * Checks frame pacing, frame timing and the numbered waits against a clock moved by hand. A
 * FakeClock replaces the platform's clock for as long as it lives, so each test makes its own
 * before it touches the timing state. Setting the frame rate also starts a frame at the current
 * reading, and FrameWait measures from there to the next deadline. The rate, limiter and deadlines
 * are globals that outlast a test, which is why tests set what they depend on.
 */
#include <gtest/gtest.h>

#include "fake_clock.h"
#include "platform/message_box.h"
#include "system/entry.h"
#include "system/error_box.h"
#include "system/frame_clock.h"

namespace {

TEST(FrameClock, PeriodIsWholeMillisecondsPerFrame) {
    FakeClock clock;
    struct Case {
        uint32_t rate, rate_after, period;
    } cases[] = {{60, 60, 16}, {75, 75, 13}, {1000, 1000, 1}, {1001, 1001, 0}, {0, 1001, 0}};
    // The period is 1000 / rate in whole numbers: 60 gives 16, 75 gives 13, and 1001 gives 0. A
    // rate of 0 is replaced by 1001, so it ends with period 0 too.
    for (const Case& c : cases) {
        // Moves the clock so that frameStart can match only if this call set it.
        clock.now += 7;
        EXPECT_EQ(voSystem::SetFrameRate(c.rate), 1);
        EXPECT_EQ(voSystem::frameRate, c.rate_after) << c.rate;
        EXPECT_EQ(voSystem::framePeriod, c.period) << c.rate;
        EXPECT_EQ(voSystem::frameStart, clock.now) << c.rate;
    }
}

// A frame pass that took `spent` ms at 75 frames per second.
struct PacingCase {
    uint32_t start;
    uint32_t spent;
    std::vector<uint32_t> sleeps;       // plain sleeps
    std::vector<uint32_t> sleepsUntil;  // deadlines slept to
    // The frame's start after the wait: the deadline if it was met, or the time of the overrun.
    uint32_t nextStart;
};

TEST(FrameClock, FrameWaitSleepsToTheDeadlineThenSpins) {
    const PacingCase cases[] = {
        {1000, 5, {}, {1013}, 1013},  // sleeps to just before 1013, spins the rest
        {1000, 0, {}, {1013}, 1013},
        {1000, 12, {}, {1013}, 1013},                      // one millisecond left: the same
        {1000, 13, {0}, {}, 1013},                         // on time: a yield, no spin
        {1000, 30, {0}, {}, 1030},                         // overrun: next period from here
        {0xFFFFFFFAu, 5, {}, {0x00000007u}, 0x00000007u},  // across the clock's wrap
    };
    for (const PacingCase& c : cases) {
        FakeClock clock;
        clock.now = c.start;
        voSystem::SetFrameLimit(1);
        voSystem::SetFrameRate(75);
        clock.now += c.spent;
        // Set only after the start is fixed, so the period begins at exactly c.start. From here a
        // reading costs 1 ms, which lets the spin end: the sleep to 1013 stops at 1012, and
        // further readings reach 1013.
        clock.stepPerRead = 1;
        EXPECT_EQ(voSystem::FrameWait(), 1);
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.start << "+" << c.spent;
        EXPECT_EQ(clock.sleepsUntil, c.sleepsUntil) << c.start << "+" << c.spent;
        EXPECT_EQ(voSystem::frameStart, c.nextStart) << c.start << "+" << c.spent;
    }
}

TEST(FrameClock, OverrunReadsTheClockOnce) {
    FakeClock clock;
    voSystem::SetFrameLimit(1);
    voSystem::SetFrameRate(75);
    clock.now += 30;
    clock.reads = 0;
    voSystem::FrameWait();
    // The reading that finds the deadline missed is also the new start. A second reading could
    // come later, and the time between the two would drop out of the pacing.
    EXPECT_EQ(clock.reads, 1);
}

TEST(FrameClock, LimiterOffReturnsAtOnce) {
    FakeClock clock;
    voSystem::SetFrameRate(75);
    // 0x100 is non-zero as an int, but its low byte is 0, so it switches the limiter off as well.
    for (int flag : {0, 0x100}) {  // only the low byte counts
        voSystem::SetFrameLimit(flag);
        EXPECT_EQ(voSystem::limiterOn, 0);
        EXPECT_EQ(voSystem::limiterOff, 1);
        clock.reads = 0;
        EXPECT_EQ(voSystem::FrameWait(), 1);
        EXPECT_EQ(clock.reads, 0);
        EXPECT_TRUE(clock.sleeps.empty());
        EXPECT_TRUE(clock.sleepsUntil.empty());
    }
    voSystem::SetFrameLimit(1);
    EXPECT_EQ(voSystem::limiterOff, 0);
}

TEST(FrameClock, SkippedFrameWaitReturnsAtOnce) {
    FakeClock clock;
    voSystem::SetFrameLimit(1);
    voSystem::SetFrameRate(75);
    voSystem::SetFrameWaitSkipped(true);
    clock.reads = 0;
    voSystem::FrameWait();
    // Undone before the checks, since the flag is global and would leave later tests without
    // pacing.
    voSystem::SetFrameWaitSkipped(false);
    EXPECT_EQ(clock.reads, 0);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_TRUE(clock.sleepsUntil.empty());
}

TEST(FrameClock, FrameTimeIsTheTimeSinceTheLastMeasurement) {
    FakeClock clock;
    clock.now = 0xFFFFFF00u;
    voSystem::ResetFrameClock();
    EXPECT_EQ(voSystem::frameTime, 0.0f);
    clock.now += 250;  // wraps
    voSystem::UpdateFrameTime();
    // Clock readings are milliseconds and frameTime is seconds: 250 ms gives 0.25.
    EXPECT_FLOAT_EQ(voSystem::frameTime, 0.25f);
    EXPECT_EQ(voSystem::lastFrameTime, clock.now);
}

TEST(FrameClock, WaitZeroLastsAtLeastOneMillisecond) {
    FakeClock clock;
    clock.now = 500;
    clock.stepPerRead = 1;
    voSystem::frameTime = 1.0f;
    voSystem::Wait(0);
    // A reading returns its value first and then moves the clock, so a last reading of 501 leaves
    // the clock at 502.
    EXPECT_GE(clock.now, 502u);  // the last reading was past 500
    // Wait clears the frame time, so the pause does not count as a long frame.
    EXPECT_EQ(voSystem::frameTime, 0.0f);
    uint32_t before = clock.now;
    voSystem::Wait(20);
    EXPECT_GT(clock.now - before, 20u);
}

TEST(FrameClock, NumberedWaits) {
    FakeClock clock;
    platform::BoxCapture boxes;
    platform::SetBoxCapture(&boxes);
    clock.now = 1000;
    // The lowest and the highest valid wait number.
    for (int n : {1, 10}) {
        EXPECT_EQ(voSystem::InitWait(n), 1);
        // A wait that was only initialised is not over; one set to 0 ms is over at once.
        EXPECT_EQ(voSystem::IsWaitOver(n), 0);
        EXPECT_EQ(voSystem::SetWait(n, 0), 1);
        EXPECT_EQ(voSystem::IsWaitOver(n), 1);
        EXPECT_EQ(voSystem::SetWait(n, 50), 1);
        // The deadline itself counts as over: 49 ms into a 50 ms wait is too early, 50 ms is
        // enough.
        clock.now += 49;
        EXPECT_EQ(voSystem::IsWaitOver(n), 0);
        clock.now += 1;
        EXPECT_EQ(voSystem::IsWaitOver(n), 1);
    }
    EXPECT_EQ(boxes.count, 0);
    // A number outside 1 to 10 reads as over, so a loop waiting on it would end.
    EXPECT_EQ(voSystem::IsWaitOver(0), 1);
    EXPECT_EQ(voSystem::IsWaitOver(11), 1);
    platform::SetBoxCapture(nullptr);
}

TEST(FrameClock, WaitNumbersOutOfRangeShowTheErrorBox) {
    FakeClock clock;
    platform::BoxCapture boxes;
    platform::SetBoxCapture(&boxes);
    // ウェイトNoが範囲外です
    const std::string message =
        "\x83\x45\x83\x46\x83\x43\x83\x67No\x82\xaa\x94\xcd\x88\xcd\x8a\x4f\x82\xc5\x82\xb7";
    // The deadlines are indexed by wait number with entry 0 as an extra, so a write for number 0
    // would land inside the array. The copy taken here exposes it.
    uint32_t saved[voSystem::kWaitCount + 1];
    std::copy(std::begin(voSystem::waitDeadline), std::end(voSystem::waitDeadline), saved);
    for (int n : {0, 11, -1}) {
        voSystem::errorFlag = 0;
        EXPECT_EQ(voSystem::SetWait(n, 5), 0);
        EXPECT_EQ(boxes.text, "voSystem::SetWait : " + message);
        EXPECT_EQ(voSystem::errorFlag, 1);
        voSystem::errorFlag = 0;
        EXPECT_EQ(voSystem::InitWait(n), 0);
        EXPECT_EQ(boxes.text, "voSystem::InitWait : " + message);
        EXPECT_EQ(voSystem::errorFlag, 1);
    }
    // Three bad numbers, two calls each.
    EXPECT_EQ(boxes.count, 6);
    EXPECT_TRUE(std::equal(std::begin(saved), std::end(saved), std::begin(voSystem::waitDeadline)));
    platform::SetBoxCapture(nullptr);
}

}  // namespace
