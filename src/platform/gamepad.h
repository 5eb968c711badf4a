// Game controllers as the game's keys: D-pad and left stick the arrows,
// south button C, east button V, Start a pause, Back + Start held a second
// Escape. Hot-plugged; mappings from SDL's database and
// SDL_GAMECONTROLLERCONFIG. The engine's own joystick reads are apart.
#pragma once

namespace platform {

// Opens the controllers (when enabled) and keeps them working while the
// window is in the background; rumble on or off.
void ConfigureGamepads(bool enabled, bool rumble);

// A short rumble on every controller that has one (when rumble is on).
void RumbleGamepads();

}  // namespace platform
