// Game pads through SDL's joystick layer, read as the engine wants them:
// positions 0 to 65535 per axis (centre about 32767) and a button mask.
#pragma once

#include <cstdint>

namespace platform {

// Opens the joystick layer and the first pads; closes pads that went away.
void OpenPads();
void ClosePads();

struct PadState {
    int x;
    int y;
    uint32_t buttons;  // bit n - 1 is button n
};

// Reads pad 0 or 1 afresh; false when it does not answer.
bool ReadPad(int pad, PadState* state);

// Tests: a virtual pad (two axes, 32 buttons) that ReadPad finds as pad 0
// when no real pad is attached. Returns false when it cannot be attached.
bool AttachVirtualPad();
void DetachVirtualPad();
void SetVirtualPad(int x, int y, uint32_t buttons);

}  // namespace platform
