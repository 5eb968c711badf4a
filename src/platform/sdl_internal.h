// Shared by the platform's SDL files only; the engine never sees it.
#pragma once

struct SDL_Window;

namespace platform {

// The game window, nullptr before it exists.
SDL_Window* MainSdlWindow();

}  // namespace platform
