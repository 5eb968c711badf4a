// Shared by the platform's SDL files only; the engine never sees it.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace platform {

// The game window, nullptr before it exists.
SDL_Window* MainSdlWindow();

// Game controllers as keys: the events translation hands them their events
// and polls them for held combinations; they press and release virtual keys
// the way the keyboard does, and ask for pauses.
void HandleGamepadEvent(const SDL_Event& event);
void UpdateGamepads();
void PadKey(int virtualKey, bool down);
void RequestPause();

// The next presentation sends the whole picture (the window was exposed, its
// focus or its size changed).
void PresentWholeNext();

}  // namespace platform
