#include "system/frame_clock.h"

#include "platform/clock.h"
#include "system/error_box.h"

namespace voSystem {

float frameTime = 0.0f;
uint32_t lastFrameTime = 0;
uint32_t frameRate = 0;
uint32_t framePeriod = 0;
uint32_t frameStart = 0;
uint8_t limiterOn = 0;
int32_t limiterOff = 0;
uint32_t startTime = 0;
uint32_t waitDeadline[kWaitCount + 1] = {};
uint32_t blockingWaitDeadline = 0;

namespace {

bool frameWaitSkipped = false;

// The wait sleeps to an absolute deadline and spins only this last stretch,
// enough for a timely wake-up to find the millisecond still to come.
constexpr uint32_t kSpinMicroseconds = 300;

// Ahead of everything else, as the old timer-resolution object was.
const bool staticStart = (InitFrameClock(), true);

bool WaitNumberOk(int number, const char* operation) {
    if (number >= 1 && number <= kWaitCount) return true;
    ErrorBox(
        operation,
        "\x83\x45\x83\x46\x83\x43\x83\x67No\x82\xaa\x94\xcd\x88\xcd\x8a\x4f\x82\xc5\x82\xb7");  // ウェイトNoが範囲外です
    return false;
}

}  // namespace

void InitFrameClock() {
    frameRate = 0;
    SetFrameRate(60);
    SetFrameLimit(1);
    startTime = platform::Milliseconds();
    lastFrameTime = startTime;
}

int SetFrameRate(uint32_t framesPerSecond) {
    if (framesPerSecond != 0) {
        frameRate = framesPerSecond;
        // Integer division drops the fraction: 60 gives 16 ms and 75 gives 13 ms.
        framePeriod = 1000 / framesPerSecond;
    }
    frameStart = platform::Milliseconds();
    return 1;
}

int FrameWait() {
    if (!limiterOn || frameWaitSkipped) return 1;
    uint32_t now = platform::Milliseconds();
    uint32_t passed = now - frameStart;
    if (passed < framePeriod) {
        platform::SleepUntil(frameStart + framePeriod, kSpinMicroseconds);
    } else {
        platform::Sleep(0);
    }
    while (passed < framePeriod) {
        now = platform::Milliseconds();
        passed = now - frameStart;
    }
    frameStart = now;
    return 1;
}

void SetFrameLimit(int flag) {
    limiterOn = static_cast<uint8_t>(flag & 0xFF);
    limiterOff = limiterOn == 0 ? 1 : 0;
}

void ResetFrameClock() {
    frameTime = 0.0f;
    lastFrameTime = platform::Milliseconds();
}

void UpdateFrameTime() {
    uint32_t passed = platform::Milliseconds() - lastFrameTime;
    frameTime = static_cast<float>(static_cast<double>(passed) / 1000.0);
    lastFrameTime = platform::Milliseconds();
}

void Wait(uint32_t milliseconds) {
    uint32_t start = platform::Milliseconds();
    // Strictly past start + milliseconds, measured as a difference so that a
    // wrap of the clock cannot end the wait early or make it endless.
    while (platform::Milliseconds() - start <= milliseconds) {
    }
    // Keeps the time spent waiting out of the next frameTime.
    ResetFrameClock();
}

int SetWait(int number, uint32_t milliseconds) {
    if (!WaitNumberOk(number, "voSystem::SetWait")) return 0;
    waitDeadline[number] = platform::Milliseconds() + milliseconds;
    return 1;
}

int InitWait(int number) {
    if (!WaitNumberOk(number, "voSystem::InitWait")) return 0;
    waitDeadline[number] = kWaitNever;
    return 1;
}

int IsWaitOver(int number) {
    if (number < 1 || number > kWaitCount) return 1;
    return platform::Milliseconds() >= waitDeadline[number] ? 1 : 0;
}

void SetFrameWaitSkipped(bool skipped) {
    frameWaitSkipped = skipped;
}

}  // namespace voSystem
