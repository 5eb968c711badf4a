// Shared by the platform's SDL files only; the engine never sees it.
#pragma once

struct SDL_Window;

namespace platform {

// The game window, nullptr before it exists.
SDL_Window* MainSdlWindow();

// The next presentation sends the whole picture (the window was exposed, its
// focus or its size changed).
void PresentWholeNext();

}  // namespace platform
