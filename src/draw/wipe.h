// The clip-window wipe: the clip window opened or closed like a curtain, one
// step per frame, in one of nine patterns.
#pragma once

#include <cstdint>

#include "draw/display.h"

namespace voDraw {

extern int32_t wipeState;  // 0 idle, 1 opening, 2 closing, -1 closed
extern Rect wipeSaved;     // the clip window when the wipe started
extern int32_t wipeClosing;
extern int32_t wipeType;  // 1 to 9
extern float wipeSpeed;   // pixels per second
extern int32_t wipeSlot;  // slot width of types 8 and 9
extern int32_t wipeOpened;
extern int32_t wipeClosed;

// Type 0 picks one at random. 0 while a wipe runs, or for a type outside 0
// to 9 or a speed of 0 or less.
int StartWipe(int closing, int type, float speed, int slotWidth);
void CloseClip();
// 1 while the wipe runs, 0 when idle or closed.
int StepWipe();

}  // namespace voDraw
