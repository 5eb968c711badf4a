// The millisecond clock: 32 bits, counted from process start, wrapping; and
// the sleep the frame pacing uses.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since process start, modulo 2^32.
uint32_t Milliseconds();

// Gives up the processor for about the given milliseconds; 0 yields.
void Sleep(uint32_t milliseconds);

// Tests drive time themselves: while a source is set, Milliseconds and Sleep
// call it instead of the real clock. nullptr restores the real clock.
struct ClockSource {
    uint32_t (*now)();
    void (*sleep)(uint32_t milliseconds);
};
void SetClockSource(const ClockSource* source);

}  // namespace platform
