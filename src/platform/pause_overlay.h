// The pause picture: the game's picture dimmed with "PAUSE" over it, drawn
// into a copy at presentation, never into the engine's own picture.
#pragma once

#include <cstdint>

namespace platform {

// Dims the X8R8G8B8 picture (pitch in bytes) and writes "PAUSE" across it.
void DrawPauseOverlay(uint32_t* pixels, int width, int height, int pitch);

}  // namespace platform
