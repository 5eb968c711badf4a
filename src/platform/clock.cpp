/*
 * Counts milliseconds on the system's monotonic clock from process start, and sleeps, unless a set
 * ClockSource answers both calls instead.
 */
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>

namespace platform {
namespace {

uint64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

// The static inside the function is set on first use, so a Milliseconds call from another file's
// static start-up still finds a start value.
uint64_t ProcessStart() {
    static const uint64_t start = MonotonicMilliseconds();
    return start;
}
// Read during static start-up, so the clock counts from process start.
const uint64_t processStartRead = ProcessStart();

std::atomic<const ClockSource*> source{nullptr};

}  // namespace

uint32_t Milliseconds() {
    if (const ClockSource* s = source.load()) return s->now();
    return static_cast<uint32_t>(MonotonicMilliseconds() - ProcessStart());
}

void Sleep(uint32_t milliseconds) {
    if (const ClockSource* s = source.load()) {
        s->sleep(milliseconds);
        return;
    }
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // 1500 ms becomes 1 s and 500000000 ns, as nanosleep refuses a nanosecond part of a whole
    // second.
    timespec request{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&request, &left) != 0) request = left;
}

void SetClockSource(const ClockSource* s) {
    source.store(s);
}

}  // namespace platform
