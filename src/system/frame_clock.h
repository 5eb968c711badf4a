// The frame clock: the measured time of each frame pass, pacing to a fixed
// period with a sleep to a deadline and a short busy-wait, ten numbered one-shot waits and a
// blocking wait. Every time stamp is a 32-bit millisecond reading; stamps are
// subtracted modulo 2^32, so a wrap of the clock disturbs nothing.
#pragma once

#include <cstdint>

namespace voSystem {

extern float frameTime;         // seconds of the current frame pass
extern uint32_t lastFrameTime;  // clock at the previous measurement
extern uint32_t frameRate;      // frames per second last set
extern uint32_t framePeriod;    // whole milliseconds per frame
extern uint32_t frameStart;     // clock at which the current paced frame began
extern uint8_t limiterOn;       // FrameWait paces frames
extern int32_t limiterOff;      // the inverse; presentation waits for the blank
extern uint32_t startTime;      // clock at program start

constexpr int kWaitCount = 10;
constexpr uint32_t kWaitNever = 999999999;     // a deadline that reads "not over"
extern uint32_t waitDeadline[kWaitCount + 1];  // numbered 1 to 10
extern uint32_t blockingWaitDeadline;

// Rate 0 keeps the previous rate. Always returns 1.
int SetFrameRate(uint32_t framesPerSecond);
// Waits out the rest of the frame period; returns 1.
int FrameWait();
void SetFrameLimit(int flag);
void ResetFrameClock();
void UpdateFrameTime();
void Wait(uint32_t milliseconds);
int SetWait(int number, uint32_t milliseconds);
int InitWait(int number);
int IsWaitOver(int number);  // 1 outside 1 to 10
// While skipped, frame passes do not wait out the frame period.
void SetFrameWaitSkipped(bool skipped);

// Static start-up state: rate 60, limiter on, start time; the tests call it
// again to begin from a known clock.
void InitFrameClock();

}  // namespace voSystem
