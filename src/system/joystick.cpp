/*
 * Each query takes a fresh reading of one of two pads through Read and gives zeros when that
 * fails, or 5, the neutral digit, from JoyDirection8. Plain queries just translate the reading,
 * while latches, ramps and the smoothed stick also advance state in joyPads and are meant to be
 * called once per frame. Ramps and stick grow by speed times voSystem::frameTime, so the frame
 * clock has to be updated first. JoyInit comes before everything else, because directions are
 * judged against the centres it reads.
 */
#include "system/joystick.h"

#include "platform/joystick.h"
#include "system/frame_clock.h"
#include "system/input.h"

JoyPad joyPads[2];
// Stick position found by JoyReadCenters, kept outside JoyPad so that JoyInit's reset of joyPads
// does not erase it.
int32_t centerX[2];
int32_t centerY[2];

namespace {

constexpr int kPadCount = 2;
constexpr int kLatchedButtons = 4;
constexpr float kRampLimit = 100.0f;
constexpr float kStickLimit = 100.0f;

bool PadOk(int pad) {
    return pad >= 0 && pad < kPadCount;
}
bool LatchedButtonOk(int button) {
    return button >= 1 && button <= kLatchedButtons;
}

// The pad number is checked before the platform is asked. Callers that go on to index joyPads rely
// on a true result for that check.
bool Read(int pad, platform::PadState* state) {
    *state = {0, 0, 0};
    return PadOk(pad) && platform::ReadPad(pad, state);
}

bool Held(const platform::PadState& state, int button) {
    // Button n is bit n - 1, so button 3 tests bit 2; the range test keeps the shift within 0 to
    // 31.
    return button >= 1 && button <= 32 && ((state.buttons >> (button - 1)) & 1u) != 0;
}

// The keyboard latch's rule, with the same conditions forcing it off.
int32_t NextLatch(int32_t latch, bool held) {
    if (held) {
        latch = latch == kLatchOff ? kLatchPushed : kLatchHeld;
    } else {
        latch = (latch == kLatchPushed || latch == kLatchHeld) ? kLatchReleased : kLatchOff;
    }
    return voSystem::LatchesForcedOff() ? kLatchOff : latch;
}

// Speed is in units per second: at 50 with a 0.02 s frame a held button gains 1 per call and
// reaches 100 after 2 s. Release drops it to 0 at once.
float NextRamp(float ramp, float speed, bool held) {
    if (!held) return 0.0f;
    ramp += speed * voSystem::frameTime;
    return ramp >= kRampLimit ? kRampLimit : ramp;
}

// -1 low (left or up), 1 high (right or down), 0 between.
int Direction(int position, int center) {
    // The neutral range runs between half the centre and one and a half times it. For a centre of
    // 32767, positions up to 16383 are low and those from 49150 are high. With a centre of 0 there
    // is no neutral range.
    int half = center / 2;
    if (position <= half) return -1;
    if (position >= half + center) return 1;
    return 0;
}

float NextStick(float value, int direction, float speed) {
    float step = speed * voSystem::frameTime;
    if (direction != 0) {
        value += static_cast<float>(direction) * step;
        if (value >= kStickLimit) return kStickLimit;
        if (value <= -kStickLimit) return -kStickLimit;
        return value;
    }
    // With the stick released, the value returns to 0 at the same speed and stops there: 1 with a
    // step of 2 gives 0, not -1, so it does not swing around the middle.
    if (value > 0.0f) return value - step < 0.0f ? 0.0f : value - step;
    if (value < 0.0f) return value + step > 0.0f ? 0.0f : value + step;
    return value;
}

// Ramps and the stick are truncated toward zero for the caller.
int Truncated(float value) {
    return static_cast<int>(value);
}

// button must be 1 to 4 and pad valid, since both index arrays here; the callers have checked
// them.
int StepLatch(int pad, const platform::PadState& state, int button) {
    int32_t& latch = joyPads[pad].latches[button - 1];
    latch = NextLatch(latch, Held(state, button));
    return latch;
}

int StepRamp(int pad, const platform::PadState& state, int button) {
    JoyPad& p = joyPads[pad];
    p.ramps[button - 1] = NextRamp(p.ramps[button - 1], p.rampSpeed, Held(state, button));
    return Truncated(p.ramps[button - 1]);
}

// The four latched buttons from one reading of the pad; all 0, and no latch
// or ramp stepped, when it cannot be read.
template <typename PerButton>
void AllButtons(int pad, int* b1, int* b2, int* b3, int* b4, PerButton perButton) {
    platform::PadState state;
    const bool ok = Read(pad, &state);
    int* outs[] = {b1, b2, b3, b4};
    // With ok false perButton is not called, which also keeps a bad pad number away from joyPads.
    for (int i = 0; i < kLatchedButtons; ++i) *outs[i] = ok ? perButton(state, i + 1) : 0;
}

}  // namespace

// Pads are opened before their centres are read. The last step replaces each JoyPad whole, speeds
// included, so JoySetSpeeds has to come after this call.
void JoyInit() {
    platform::OpenPads();
    JoyReadCenters();
    for (JoyPad& pad : joyPads) pad = JoyPad{};
}

// Whatever position the stick has now becomes its centre, so it should be at rest.
void JoyReadCenters() {
    for (int pad = 0; pad < kPadCount; ++pad) {
        platform::PadState state;
        bool ok = Read(pad, &state);
        centerX[pad] = ok ? state.x : 0;
        centerY[pad] = ok ? state.y : 0;
    }
}

// Latches and speeds are kept; just the accumulated values go back to 0.
void JoyReset() {
    for (JoyPad& pad : joyPads) {
        pad.stickX = pad.stickY = 0.0f;
        for (float& ramp : pad.ramps) ramp = 0.0f;
    }
}

void JoySetSpeeds(int pad, float stickSpeed, float rampSpeed) {
    if (!PadOk(pad)) return;
    joyPads[pad].stickSpeed = stickSpeed;
    joyPads[pad].rampSpeed = rampSpeed;
}

void JoyGetCenter(int pad, int* x, int* y) {
    *x = PadOk(pad) ? centerX[pad] : 0;
    *y = PadOk(pad) ? centerY[pad] : 0;
}

// Accepts buttons 1 to 32, unlike the latch and ramp calls, which stop at 4.
int JoyButton(int pad, int button) {
    platform::PadState state;
    return Read(pad, &state) && Held(state, button) ? 1 : 0;
}

void JoyButtons(int pad, int* b1, int* b2, int* b3, int* b4) {
    AllButtons(pad, b1, b2, b3, b4, [](const platform::PadState& state, int button) {
        return Held(state, button) ? 1 : 0;
    });
}

// Steps the same latch as JoyButtonLatches, so using both for one button in a frame turns pushed
// into held. After a failed read the latch keeps its state for the next good one.
int JoyButtonLatch(int pad, int button) {
    platform::PadState state;
    if (!LatchedButtonOk(button) || !Read(pad, &state)) return 0;
    return StepLatch(pad, state, button);
}

void JoyButtonLatches(int pad, int* b1, int* b2, int* b3, int* b4) {
    AllButtons(pad, b1, b2, b3, b4, [pad](const platform::PadState& state, int button) {
        return StepLatch(pad, state, button);
    });
}

// Shares its ramp with JoyButtonRamps; calling both in one frame adds that frame's time twice.
int JoyButtonRamp(int pad, int button) {
    platform::PadState state;
    if (!LatchedButtonOk(button) || !Read(pad, &state)) return 0;
    return StepRamp(pad, state, button);
}

void JoyButtonRamps(int pad, int* b1, int* b2, int* b3, int* b4) {
    AllButtons(pad, b1, b2, b3, b4, [pad](const platform::PadState& state, int button) {
        return StepRamp(pad, state, button);
    });
}

void JoyDirection(int pad, int* x, int* y) {
    platform::PadState state;
    if (!Read(pad, &state)) {
        *x = *y = 0;
        return;
    }
    *x = Direction(state.x, centerX[pad]);
    *y = Direction(state.y, centerY[pad]);
}

int JoyDirection8(int pad) {
    // Rows up, neutral, down; columns left, neutral, right: the keypad digits.
    static constexpr int kDigits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    int x = 0, y = 0;
    JoyDirection(pad, &x, &y);
    // Adding 1 maps -1, 0, 1 to indexes 0, 1, 2: left and up give row 0, column 0, which is 7. A
    // pad that cannot be read counts as neutral and gives 5.
    return kDigits[y + 1][x + 1];
}

// The raw position, without regard to the centre; 0, 0 is also the answer for a failed read.
void JoyPosition(int pad, int* x, int* y) {
    platform::PadState state;
    bool ok = Read(pad, &state);
    *x = ok ? state.x : 0;
    *y = ok ? state.y : 0;
}

void JoyStick(int pad, int* x, int* y) {
    platform::PadState state;
    if (!Read(pad, &state)) {
        *x = *y = 0;
        return;
    }
    JoyPad& p = joyPads[pad];
    // Just the direction feeds the value, not how far the stick is pushed. A failed read returns
    // before this, so the value resumes where it stood.
    p.stickX = NextStick(p.stickX, Direction(state.x, centerX[pad]), p.stickSpeed);
    p.stickY = NextStick(p.stickY, Direction(state.y, centerY[pad]), p.stickSpeed);
    *x = Truncated(p.stickX);
    *y = Truncated(p.stickY);
}
