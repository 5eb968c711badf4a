/*
 * Merges up to four SDL game controllers into one set of virtual keys and pause requests. Events
 * open and close pads and follow the Start button, while UpdateGamepads polls the pads and passes
 * key states to PadKey, so it must be called regularly for movement and the timed Escape.
 * ConfigureGamepads has to enable all this first; until then events, updates and rumbles return at
 * once. A virtual controller can be attached to send input down the same path and count rumbles.
 * The state lies in plain file-wide variables, so calls belong on one thread.
 */
#include "platform/gamepad.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/messages.h"
#include "platform/sdl_internal.h"

namespace platform {
namespace {

// A further pad is ignored, and is not picked up by itself when a slot becomes free later.
constexpr int kMostPads = 4;
constexpr int kDeadZone = 10000;          // of 32767: a resting stick says nothing
constexpr uint32_t kQuitHoldTime = 1000;  // Back + Start, milliseconds
// About three quarters of SDL's full strength of 0xFFFF.
constexpr uint16_t kRumbleStrength = 0xC000;
constexpr uint32_t kRumbleTime = 150;  // milliseconds
constexpr double kPi = 3.14159265358979323846;

bool enabled = false;
bool rumbleOn = true;
// Open controllers, owned here; null marks a free slot.
std::array<SDL_GameController*, kMostPads> pads{};

// Back + Start: when both went down, and whether Escape was given for it.
uint32_t comboSince = 0;
// Whether both were down at the previous update, which shows when a new hold begins.
bool comboHeld = false;
bool escapeGiven = false;
bool startAlone = false;  // Start went down without Back: a pause on release

int virtualIndex = -1;
SDL_Joystick* virtualController = nullptr;
int virtualRumbles = 0;

// SDL calls this in place of a motor; 0 reports success.
int SDLCALL CountRumble(void*, Uint16, Uint16) {
    ++virtualRumbles;
    return 0;
}

// Takes a device index, not an instance id. The same pad may arrive twice, from the scan in
// ConfigureGamepads and from SDL's added event, so one already open is left alone.
void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    }
    for (SDL_GameController*& pad : pads) {
        if (!pad) {
            // A failed open stores null, which leaves the slot free.
            pad = SDL_GameControllerOpen(deviceIndex);
            return;
        }
    }
}

// Works by instance id, which stays with a device while indexes shift as others come and go. An
// unknown id does nothing.
void Close(SDL_JoystickID id) {
    for (SDL_GameController*& pad : pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

// True if any pad holds the button, so Back on one pad and Start on another also count as the
// pair.
bool Held(SDL_GameControllerButton button) {
    for (SDL_GameController* pad : pads) {
        if (pad && SDL_GameControllerGetButton(pad, button)) return true;
    }
    return false;
}

// The left stick in eight 45° sectors around the arrows and diagonals.
void StickArrows(SDL_GameController* pad, bool* left, bool* right, bool* up, bool* down) {
    // Compared as squares in doubles, since two full deflections squared and added exceed int. For
    // example (6000, 7000) gives 85 million, below the dead zone's 100 million, and leaves the
    // flags as they were.
    const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (static_cast<double>(x) * x + static_cast<double>(y) * y <
        static_cast<double>(kDeadZone) * kDeadZone) {
        return;
    }
    // Sector 0 is right, counted towards down (SDL's y grows downwards).
    const double angle = std::atan2(static_cast<double>(y), static_cast<double>(x));
    // The rounded angle runs from -4 to 4, and adding 8 before the modulo removes the sign:
    // straight up is -2 and becomes 6, while left becomes 4 whether it came as 4 or -4. Odd
    // sectors are diagonals and set two flags.
    const int sector = (static_cast<int>(std::lround(angle / (kPi / 4))) + 8) % 8;
    *right |= sector == 7 || sector == 0 || sector == 1;
    *down |= sector >= 1 && sector <= 3;
    *left |= sector >= 3 && sector <= 5;
    *up |= sector >= 5 && sector <= 7;
}

}  // namespace

void ConfigureGamepads(bool on, bool rumble) {
    enabled = on;
    rumbleOn = rumble;
    if (!enabled) return;
    // SDL drops controller updates while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // When SDL cannot start its controller support, pads stays empty and the other functions find
    // nothing to do.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) Open(index);
}

void RumbleGamepads() {
    if (!enabled || !rumbleOn) return;
    for (SDL_GameController* pad : pads) {
        if (pad) SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, kRumbleTime);
    }
}

// Needs the controller subsystem running, so ConfigureGamepads(true, ...) comes first. Calling it
// again while attached changes nothing and returns true.
bool AttachVirtualController() {
    if (virtualController) return true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "picoratta virtual controller";
    description.Rumble = CountRumble;
    virtualRumbles = 0;
    virtualIndex = SDL_JoystickAttachVirtualEx(&description);
    if (virtualIndex < 0) return false;
    // Button n is SDL's controller button n, axis n its axis n.
    char guid[33];
    // Open accepts only devices SDL has a controller mapping for, so one is built for this GUID,
    // with entries such as "a:b0" and "leftx:a0".
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(virtualIndex), guid, sizeof guid);
    std::string mapping = std::string(guid) + ",picoratta virtual controller,";
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        if (name) mapping += std::string(name) + ":b" + std::to_string(b) + ",";
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        if (name) mapping += std::string(name) + ":a" + std::to_string(a) + ",";
    }
    // A handle separate from the one in pads, used to feed input in.
    virtualController = SDL_JoystickOpen(virtualIndex);
    if (!virtualController || SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
        DetachVirtualController();
        return false;
    }
    Open(virtualIndex);
    return true;
}

// Also cleans up a half-finished attach. The pad is closed first because its id is read through
// the joystick handle, and the device goes last.
void DetachVirtualController() {
    if (virtualController) {
        Close(SDL_JoystickInstanceID(virtualController));
        SDL_JoystickClose(virtualController);
    }
    if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
    virtualController = nullptr;
    virtualIndex = -1;
}

int VirtualControllerRumbles() {
    return virtualRumbles;
}

// The name is tried as a button, then as an axis. Any nonzero value presses a button; axis values
// are clamped, so 40000 becomes 32767.
bool SetVirtualControllerInput(const char* name, int value) {
    if (!virtualController) return false;
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        return SDL_JoystickSetVirtualButton(virtualController, button,
                                            value ? SDL_PRESSED : SDL_RELEASED) == 0;
    }
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name);
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
    return SDL_JoystickSetVirtualAxis(virtualController, axis,
                                      static_cast<Sint16>(SDL_clamp(value, -32768, 32767))) == 0;
}

void HandleGamepadEvent(const SDL_Event& event) {
    if (!enabled) return;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in `which` here, but an instance id in the removed event, as
            // Open and Close expect.
            Open(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                // Pressing Back before or during Start's hold cancels the pause, so the pair used
                // for Escape does not pause as well.
                startAlone = !Held(SDL_CONTROLLER_BUTTON_BACK);
            }
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) startAlone = false;
            return;
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START && startAlone) RequestPause();
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) startAlone = false;
            return;
        default:
            return;
    }
}

// Sends the current state of every mapped key on each call, whether or not it changed.
void UpdateGamepads() {
    if (!enabled) return;
    bool left = Held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         right = Held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    bool up = Held(SDL_CONTROLLER_BUTTON_DPAD_UP), down = Held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    for (SDL_GameController* pad : pads) {
        // Sticks only add to what the D-pads have set.
        if (pad) StickArrows(pad, &left, &right, &up, &down);
    }
    PadKey(VK_LEFT, left);
    PadKey(VK_RIGHT, right);
    PadKey(VK_UP, up);
    PadKey(VK_DOWN, down);
    PadKey('C', Held(SDL_CONTROLLER_BUTTON_A));
    PadKey('V', Held(SDL_CONTROLLER_BUTTON_B));

    // A second of Back + Start is Escape, held until either is let go; a
    // brief touch of both gives nothing.
    const bool combo = Held(SDL_CONTROLLER_BUTTON_BACK) && Held(SDL_CONTROLLER_BUTTON_START);
    const uint32_t now = SDL_GetTicks();
    // Unsigned subtraction keeps the hold time right when the tick counter wraps: a start 200 ms
    // before the wrap and a now of 500 give 700.
    if (combo && !comboHeld) comboSince = now;
    comboHeld = combo;
    // escapeGiven lets one hold press Escape once, and makes sure a release is sent only after a
    // press.
    if (combo && !escapeGiven && now - comboSince >= kQuitHoldTime) {
        escapeGiven = true;
        PadKey(VK_ESCAPE, true);
    } else if (!combo && escapeGiven) {
        escapeGiven = false;
        PadKey(VK_ESCAPE, false);
    }
}

}  // namespace platform
