/*
 * Keeps a millisecond count from process start and sleeps against it, both on the monotonic clock,
 * so setting the system time does not shift them. An installed source takes over reading and
 * sleeping alike, and each call loads the pointer afresh.
 */
#include "platform/clock.h"

#include <errno.h>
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
    timespec request{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&request, &left) != 0) request = left;
}

void SleepUntil(uint32_t deadline, uint32_t marginMicroseconds) {
    if (const ClockSource* s = source.load()) {
        if (s->sleepUntil) s->sleepUntil(deadline, marginMicroseconds);
        return;
    }
    const uint64_t now = MonotonicMilliseconds();
    // The signed difference survives the wrap: deadline 5 at count 0xFFFFFFFB gives 10. A deadline
    // 2^31 or more ahead counts as past.
    const auto ahead = static_cast<int32_t>(deadline - static_cast<uint32_t>(now - ProcessStart()));
    if (ahead <= 0) return;
    // The millisecond clock turns to the deadline at this instant of the
    // monotonic clock, whole milliseconds since the latter's origin.
    constexpr uint64_t kNanosecondsPerMillisecond = 1000000;
    constexpr uint64_t kNanosecondsPerSecond = 1000000000;
    // With now 5000, ahead 16 and margin 500 this is 5015500000 ns, or 5 s and 15500000 ns.
    const uint64_t wake = (now + static_cast<uint64_t>(ahead)) * kNanosecondsPerMillisecond -
                          static_cast<uint64_t>(marginMicroseconds) * 1000;
    const timespec at{static_cast<time_t>(wake / kNanosecondsPerSecond),
                      static_cast<long>(wake % kNanosecondsPerSecond)};
    // The target is absolute, so a retry after a signal adds no delay; the error comes back as the
    // result, not in errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// Only the pointer is kept, so the source must outlive its use.
void SetClockSource(const ClockSource* s) {
    source.store(s);
}

}  // namespace platform
