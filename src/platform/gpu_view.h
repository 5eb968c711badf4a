// The window's picture through the graphics card: a streaming X8R8G8B8
// texture scaled by the GPU. Only where the GL renderer is real hardware; a
// software rasteriser scales far slower than the engine's own scaler.
#pragma once

#include "platform/settings.h"

struct SDL_Window;

namespace platform {

// Whether OpenGL here runs on a graphics card: false without a GPU device
// node, otherwise asked of a hidden window.
bool HasHardwareRenderer();

bool OpenGpuView(SDL_Window* window, int pictureW, int pictureH);
void CloseGpuView();

// Widens and uploads the picture, scales it into the window, shows it.
bool ShowOnGpu(const void* pixels, int pitch, int bitsPerPixel, ScaleMode mode);

}  // namespace platform
