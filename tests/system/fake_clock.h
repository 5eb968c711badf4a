// A clock the tests move by hand. Every reading can advance it by a step, so
// busy-waits end; sleeps advance it by their length and are recorded, sleeps
// to a deadline end in the millisecond before it (their margin is less than
// one) and record the deadline.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

class FakeClock {
public:
    FakeClock() {
        instance = this;
        platform::SetClockSource(&source);
    }
    ~FakeClock() {
        platform::SetClockSource(nullptr);
        instance = nullptr;
    }
    uint32_t now = 0;
    uint32_t stepPerRead = 0;
    int reads = 0;
    std::vector<uint32_t> sleeps;
    std::vector<uint32_t> sleepsUntil;

private:
    static uint32_t Now() {
        ++instance->reads;
        uint32_t value = instance->now;
        instance->now += instance->stepPerRead;
        return value;
    }
    static void Sleep(uint32_t ms) {
        instance->sleeps.push_back(ms);
        instance->now += ms;
    }
    static void SleepUntil(uint32_t deadline, uint32_t) {
        instance->sleepsUntil.push_back(deadline);
        if (static_cast<int32_t>(deadline - instance->now) > 0) instance->now = deadline - 1;
    }
    static inline FakeClock* instance = nullptr;
    const platform::ClockSource source{&FakeClock::Now, &FakeClock::Sleep, &FakeClock::SleepUntil};
};
