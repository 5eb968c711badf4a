// The text pass shared by the font setters and the text renderer.
#pragma once

#include "platform/device_context.h"

namespace platform {
struct Surface;
}

// Where a pass draws: the back buffer, or a sprite object by number.
constexpr int kBackBufferTarget = -1;

struct TextPass {
    platform::DeviceContext* dc;  // null while no pass is open
    platform::Font* font;
    platform::Font* previous;
    int target;
};
extern TextPass textPass;

// Creates a font from fontDesc and opens a pass on the target with it
// (closing an open pass first); returns false when the target has no surface.
bool OpenTextPass(int target);
void CloseTextPass();
