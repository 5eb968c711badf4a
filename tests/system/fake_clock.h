// A clock the tests move by hand. Every reading can advance it by a step, so
// busy-waits end; sleeps advance it by their length and are recorded.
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
    static inline FakeClock* instance = nullptr;
    const platform::ClockSource source{&FakeClock::Now, &FakeClock::Sleep};
};
