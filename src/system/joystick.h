// Two game pads read anew on every query: raw buttons, latched buttons,
// ramps that grow while held, digital directions and a virtual analogue
// stick. Pads are 0 and 1; latched and ramped buttons 1 to 4.
#pragma once

#include <cstdint>

struct JoyPad {
    float stickX;
    float stickY;
    float stickSpeed;
    float ramps[4];
    float rampSpeed;
    int32_t latches[4];
};
extern JoyPad joyPads[2];
extern int32_t centerX[2];
extern int32_t centerY[2];

// Called by display setup.
void JoyInit();
void JoyReadCenters();
void JoyReset();
void JoySetSpeeds(int pad, float stickSpeed, float rampSpeed);
void JoyGetCenter(int pad, int* x, int* y);
int JoyButton(int pad, int button);
void JoyButtons(int pad, int* b1, int* b2, int* b3, int* b4);
int JoyButtonLatch(int pad, int button);
void JoyButtonLatches(int pad, int* b1, int* b2, int* b3, int* b4);
int JoyButtonRamp(int pad, int button);
void JoyButtonRamps(int pad, int* b1, int* b2, int* b3, int* b4);
void JoyDirection(int pad, int* x, int* y);
int JoyDirection8(int pad);
void JoyPosition(int pad, int* x, int* y);
void JoyStick(int pad, int* x, int* y);
