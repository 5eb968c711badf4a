// The millisecond clock: 32 bits, counted from process start, wrapping; and
// the sleep the frame pacing uses.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since process start, modulo 2^32.
uint32_t Milliseconds();

// Gives up the processor for about the given milliseconds; 0 yields.
void Sleep(uint32_t milliseconds);

// Gives up the processor until `margin` microseconds before Milliseconds()
// first reads `deadline` (an absolute time, so a late wake-up is not added to
// the next wait); returns at once when the deadline is not ahead.
void SleepUntil(uint32_t deadline, uint32_t marginMicroseconds);

// Tests drive time themselves: while a source is set, Milliseconds, Sleep and
// SleepUntil call it instead of the real clock (a SleepUntil the source lacks
// returns at once). nullptr restores the real clock.
struct ClockSource {
    uint32_t (*now)();
    void (*sleep)(uint32_t milliseconds);
    void (*sleepUntil)(uint32_t deadline, uint32_t marginMicroseconds) = nullptr;
};
void SetClockSource(const ClockSource* source);

}  // namespace platform
