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

// The frame runner and tests: a virtual controller with a standard mapping,
// found like a real one (ConfigureGamepads first).
bool AttachVirtualController();
void DetachVirtualController();
// A button by its SDL name (a, b, back, start, dpleft, ...) or an axis
// (leftx, lefty: -32768 to 32767); false for an unknown name.
bool SetVirtualControllerInput(const char* name, int value);
// How often the virtual controller was asked to rumble since it was attached.
int VirtualControllerRumbles();

}  // namespace platform
