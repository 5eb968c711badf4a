/*
 * Keeps up to two SDL joysticks in fixed slots and polls them on request. Each ReadPad updates
 * SDL, refreshes the slots and then converts the axes and buttons, so hot-plugging needs no event
 * handling. The virtual pad sits in the same slots, but its handle is owned by virtualPad, so the
 * slot code lets go of it without closing it.
 */
#include "platform/joystick.h"

#include <SDL.h>

namespace platform {
namespace {

constexpr int kPadCount = 2;
SDL_Joystick* pads[kPadCount] = {};
int virtualIndex = -1;
SDL_Joystick* virtualPad = nullptr;

bool Started() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    // The old joystick service answered whichever window had the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

// Pads come and go: a slot whose pad went away takes the next free device.
void Refresh() {
    // Slots are emptied before they are filled, so a pad that left frees its place in the same
    // call.
    for (int pad = 0; pad < kPadCount; ++pad) {
        if (pads[pad] && !SDL_JoystickGetAttached(pads[pad])) {
            if (pads[pad] != virtualPad) SDL_JoystickClose(pads[pad]);
            pads[pad] = nullptr;
        }
    }
    int devices = SDL_NumJoysticks();
    for (int pad = 0; pad < kPadCount; ++pad) {
        if (pads[pad]) continue;
        for (int index = 0; index < devices && !pads[pad]; ++index) {
            // Indices shift as devices come and go, so the instance id tells whether a device is
            // already open. Without this check one pad could fill both slots, since SDL lets a
            // device be opened twice.
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
            bool inUse = false;
            for (SDL_Joystick* open : pads) {
                if (open && SDL_JoystickInstanceID(open) == id) inUse = true;
            }
            if (!inUse) pads[pad] = SDL_JoystickOpen(index);
        }
    }
}

}  // namespace

void OpenPads() {
    if (!Started()) return;
    SDL_JoystickUpdate();
    Refresh();
}

void ClosePads() {
    for (SDL_Joystick*& pad : pads) {
        if (pad && pad != virtualPad) SDL_JoystickClose(pad);
        pad = nullptr;
    }
}

bool ReadPad(int pad, PadState* state) {
    *state = {0, 0, 0};
    // The joystick layer is not started here: until OpenPads or AttachVirtualPad has done so, the
    // read fails with a zeroed state.
    if (pad < 0 || pad >= kPadCount || !SDL_WasInit(SDL_INIT_JOYSTICK)) return false;
    SDL_JoystickUpdate();
    Refresh();
    SDL_Joystick* joystick = pads[pad];
    if (!joystick) return false;
    // SDL's axes run from -32768 to 32767; the old driver's from 0 to 65535.
    state->x = SDL_JoystickGetAxis(joystick, 0) + 32768;
    state->y = SDL_JoystickGetAxis(joystick, 1) + 32768;
    int buttons = SDL_JoystickNumButtons(joystick);
    // The mask has 32 bits, so further buttons are ignored; button index 0 sets bit 0.
    for (int b = 0; b < buttons && b < 32; ++b) {
        if (SDL_JoystickGetButton(joystick, b)) state->buttons |= uint32_t{1} << b;
    }
    return true;
}

bool AttachVirtualPad() {
    if (virtualPad) return true;
    if (!Started()) return false;
    virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 32, 0);
    if (virtualIndex < 0) return false;
    // The program itself drives the virtual pad: its input must not be
    // dropped because the window lacks the focus (a headless run never has it).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    virtualPad = SDL_JoystickOpen(virtualIndex);
    if (!virtualPad) {
        SDL_JoystickDetachVirtual(virtualIndex);
        virtualIndex = -1;
        return false;
    }
    // Centres both axes (32768 becomes SDL's 0) and releases every button; this works only once
    // virtualPad is set.
    SetVirtualPad(32768, 32768, 0);
    if (!pads[0]) pads[0] = virtualPad;
    return true;
}

void DetachVirtualPad() {
    if (!virtualPad) return;
    // The slots forget the handle before it is closed, so no later Refresh asks SDL about a freed
    // joystick.
    for (SDL_Joystick*& pad : pads) {
        if (pad == virtualPad) pad = nullptr;
    }
    SDL_JoystickClose(virtualPad);
    SDL_JoystickDetachVirtual(virtualIndex);
    virtualPad = nullptr;
    virtualIndex = -1;
}

void SetVirtualPad(int x, int y, uint32_t buttons) {
    if (!virtualPad) return;
    auto axis = [](int value) {
        // Undoes ReadPad's shift and clamps: 0 gives -32768, 65535 gives 32767, and 70000 would
        // give 37232 but is held at 32767.
        int v = value - 32768;
        return static_cast<Sint16>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
    };
    SDL_JoystickSetVirtualAxis(virtualPad, 0, axis(x));
    SDL_JoystickSetVirtualAxis(virtualPad, 1, axis(y));
    for (int b = 0; b < 32; ++b) {
        SDL_JoystickSetVirtualButton(virtualPad, b,
                                     (buttons >> b) & 1 ? SDL_PRESSED : SDL_RELEASED);
    }
}

}  // namespace platform
