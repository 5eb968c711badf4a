/*
 * Turns SDL input into Windows-style messages that the game takes one at a time. TakeMessage
 * drains SDL's event queue through Translate, which pushes key, mouse and window messages into one
 * ring shared with PostMessage and the gamepad keys, then hands out the oldest entry. Keyboard
 * presses pass first through the player's shortcuts and then through the key map that
 * ConfigurePlayerKeys fills in. Held keys are recorded twice: as the devices report them, to pair
 * presses with releases, and as the game has taken them, which is what KeyIsDown answers.
 */
#include "platform/events.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <mutex>

#include "platform/instance.h"
#include "platform/messages.h"
#include "platform/screenshot_file.h"
#include "platform/sdl_internal.h"
#include "platform/window.h"

namespace platform {
namespace {

// A fixed ring: nothing is allocated while the game runs. A full queue drops
// new window events, never the ones already waiting.
constexpr size_t kQueueSize = 4096;
std::array<Message, kQueueSize> queue;
size_t queueHead = 0;
size_t queueCount = 0;
// Guards the ring, its head and its count, and nothing else. The key, pad, pause and click records
// are used without it, so code that touches them belongs on one thread. It is not recursive: Push
// must not be called while it is held.
std::mutex queueMutex;

// The one way into the ring, for translated events and posted messages alike, so both come out in
// the order they went in. The write slot wraps: with the head at 4095 and one message waiting, the
// next goes to (4095 + 1) % 4096 = slot 0.
void Push(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (queueCount == kQueueSize) return;
    queue[(queueHead + queueCount) % kQueueSize] = {message, wParam, lParam};
    ++queueCount;
}

// Key states as the engine sees them: changed when a key message is taken.
std::array<bool, 256> keyTaken{};

// Scancodes held down, for releasing them all when the focus goes.
std::array<bool, SDL_NUM_SCANCODES> scancodeDown{};

// The virtual key of a scancode before any remapping, 0 when it has none. Letter and digit virtual
// keys equal their ASCII codes, and SDL numbers these runs consecutively, so an offset is enough.
// SDL puts 0 after 9 in both the digit row and the keypad, which is why the zeros are separate
// cases.
int PlainVirtualKey(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return VK_F1 + (code - SDL_SCANCODE_F1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        // Keypad 3 is two past SDL_SCANCODE_KP_1, giving VK_NUMPAD0 + 1 + 2.
        return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_KP_0:
            return VK_NUMPAD0;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return VK_RETURN;
        case SDL_SCANCODE_ESCAPE:
            return VK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE:
            return VK_BACK;
        case SDL_SCANCODE_TAB:
            return VK_TAB;
        case SDL_SCANCODE_SPACE:
            return VK_SPACE;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return VK_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return VK_MENU;
        case SDL_SCANCODE_PAUSE:
            return VK_PAUSE;
        case SDL_SCANCODE_CAPSLOCK:
            return VK_CAPITAL;
        case SDL_SCANCODE_PAGEUP:
            return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN:
            return VK_NEXT;
        case SDL_SCANCODE_END:
            return VK_END;
        case SDL_SCANCODE_HOME:
            return VK_HOME;
        case SDL_SCANCODE_LEFT:
            return VK_LEFT;
        case SDL_SCANCODE_UP:
            return VK_UP;
        case SDL_SCANCODE_RIGHT:
            return VK_RIGHT;
        case SDL_SCANCODE_DOWN:
            return VK_DOWN;
        case SDL_SCANCODE_PRINTSCREEN:
            return VK_SNAPSHOT;
        case SDL_SCANCODE_INSERT:
            return VK_INSERT;
        case SDL_SCANCODE_DELETE:
            return VK_DELETE;
        case SDL_SCANCODE_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS:
            return VK_ADD;
        case SDL_SCANCODE_KP_MINUS:
            return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD:
            return VK_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE:
            return VK_DIVIDE;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return VK_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK:
            return VK_SCROLL;
        case SDL_SCANCODE_SEMICOLON:
            return VK_OEM_1;
        case SDL_SCANCODE_EQUALS:
            return VK_OEM_PLUS;
        case SDL_SCANCODE_COMMA:
            return VK_OEM_COMMA;
        case SDL_SCANCODE_MINUS:
            return VK_OEM_MINUS;
        case SDL_SCANCODE_PERIOD:
            return VK_OEM_PERIOD;
        case SDL_SCANCODE_SLASH:
            return VK_OEM_2;
        case SDL_SCANCODE_GRAVE:
            return VK_OEM_3;
        case SDL_SCANCODE_LEFTBRACKET:
            return VK_OEM_4;
        case SDL_SCANCODE_BACKSLASH:
            return VK_OEM_5;
        case SDL_SCANCODE_RIGHTBRACKET:
            return VK_OEM_6;
        case SDL_SCANCODE_APOSTROPHE:
            return VK_OEM_7;
        default:
            return 0;
    }
}

// The player's key map: per scancode the virtual key it gives instead of its
// own (0 for none); -1 keeps its own. Empty until the launcher sets it up.
std::array<int, SDL_NUM_SCANCODES> keyOverride = [] {
    std::array<int, SDL_NUM_SCANCODES> none{};
    // Zero would mean that a key gives nothing, so the value-initialised array has to be filled
    // before first use.
    none.fill(-1);
    return none;
}();
// While false, the shortcut keys go to the game like any other key.
bool playerKeys = false;

// Player's keys held down, so their release never reaches the game either.
std::array<bool, SDL_NUM_SCANCODES> swallowedDown{};
// A count rather than a flag: each press or RequestPause call adds one and TakePauseRequest
// removes one.
int pauseRequests = 0;

// Virtual keys the game controllers hold.
std::array<bool, 256> padHeld{};

int VirtualKey(SDL_Scancode code) {
    // The test is >= 0, not > 0, so that an entry of 0 silences the key instead of falling back to
    // its own meaning.
    return keyOverride[code] >= 0 ? keyOverride[code] : PlainVirtualKey(code);
}

// Full screen, screenshot and pause: handled here, never seen by the game.
// A held key acts once.
bool TakePlayerKey(const SDL_KeyboardEvent& key) {
    if (!playerKeys) return false;
    const SDL_Scancode code = key.keysym.scancode;
    if (key.type == SDL_KEYUP) {
        // A release is matched by the recorded press, not by the modifiers. With Alt+Enter, Alt
        // may come up first; the Enter release is still swallowed, although by then it looks like
        // a plain Enter.
        const bool swallowed = swallowedDown[code];
        swallowedDown[code] = false;
        return swallowed;
    }
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    const bool fullscreen = code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT));
    const bool screenshot = code == SDL_SCANCODE_F12;
    const bool pause = code == SDL_SCANCODE_P || code == SDL_SCANCODE_PAUSE;
    if (!fullscreen && !screenshot && !pause) return false;
    // Recorded before the repeat check, so that repeats are swallowed as well but do not toggle or
    // save again.
    swallowedDown[code] = true;
    if (key.repeat) return true;
    if (fullscreen) ToggleFullscreen();
    if (screenshot) SaveScreenshot();
    if (pause) ++pauseRequests;
    return true;
}

// Whether another held scancode gives the same virtual key (both Shifts).
bool OtherScancodeHolds(int virtualKey, SDL_Scancode except) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (code != except && scancodeDown[code] &&
            VirtualKey(static_cast<SDL_Scancode>(code)) == virtualKey) {
            return true;
        }
    }
    return false;
}

// Double clicks as the old platform made them: the same button pressed again
// within the double-click time and a 4 × 4 pixel box; a third press is a
// plain press again.
constexpr uint32_t kDoubleClickTime = 500;
constexpr int kDoubleClickHalfBox = 2;
// Button 0 is no SDL button, so a cleared record can never pair with a press.
struct LastPress {
    int button = 0;
    uint32_t time = 0;
    int x = 0;
    int y = 0;
};
LastPress lastPress;

constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;

uintptr_t ButtonFlags(uint32_t sdlState) {
    uintptr_t flags = 0;
    if (sdlState & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (sdlState & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    return flags;
}

// Window positions as client pixels of the picture, whatever its size.
intptr_t ClientPoint(int x, int y) {
    int cx = 0, cy = 0;
    WindowToClient(x, y, &cx, &cy);
    return MakeLParam(cx, cy);
}

// Run when the focus goes, since later releases may not arrive here. Each flag is cleared before
// the others are checked, so two scancodes with one virtual key give a single release: with both
// Shifts down, the first finds the second still held and stays quiet, and the second pushes
// WM_KEYUP. Keys a controller holds stay down.
void ReleaseAllKeys() {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (!scancodeDown[code]) continue;
        scancodeDown[code] = false;
        int vk = VirtualKey(static_cast<SDL_Scancode>(code));
        if (vk && !OtherScancodeHolds(vk, static_cast<SDL_Scancode>(code)) && !padHeld[vk]) {
            Push(WM_KEYUP, vk, 0);
        }
    }
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (TakePlayerKey(event.key)) return;
            SDL_Scancode code = event.key.keysym.scancode;
            int vk = VirtualKey(code);
            // Leaves before the scancode is recorded, so keys that give nothing are never tracked
            // as held.
            if (!vk) return;
            bool repeat = scancodeDown[code];
            scancodeDown[code] = true;
            // Only presses have a system form here; every release goes out as WM_KEYUP, and
            // TakeMessage accepts either kind.
            bool system = (event.key.keysym.mod & KMOD_ALT) || vk == VK_MENU || vk == VK_F10;
            // Bit 0 is a repeat count of one and bit 30 says the key was already down: 1 for a
            // first press, 0x40000001 for a repeat.
            intptr_t lParam = 1 | (repeat ? intptr_t{1} << 30 : 0);
            Push(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
            return;
        }
        case SDL_KEYUP: {
            if (TakePlayerKey(event.key)) return;
            SDL_Scancode code = event.key.keysym.scancode;
            int vk = VirtualKey(code);
            scancodeDown[code] = false;
            if (vk && !OtherScancodeHolds(vk, code) && !padHeld[vk]) Push(WM_KEYUP, vk, 0);
            return;
        }
        case SDL_MOUSEMOTION:
            Push(WM_MOUSEMOVE, ButtonFlags(event.motion.state),
                 ClientPoint(event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return;
            bool left = b.button == SDL_BUTTON_LEFT;
            // The unsigned subtraction stays right when the millisecond clock wraps. Presses of
            // one button at 1000, 1300 and 1400 on the same spot give down, double click, down,
            // because the double click clears the record.
            bool twice = lastPress.button == b.button &&
                         b.timestamp - lastPress.time <= kDoubleClickTime &&
                         std::abs(b.x - lastPress.x) <= kDoubleClickHalfBox &&
                         std::abs(b.y - lastPress.y) <= kDoubleClickHalfBox;
            if (twice) {
                lastPress = {};
                Push(left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK,
                     ButtonFlags(SDL_GetMouseState(nullptr, nullptr)), ClientPoint(b.x, b.y));
            } else {
                lastPress = {b.button, b.timestamp, b.x, b.y};
                Push(left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                     ButtonFlags(SDL_GetMouseState(nullptr, nullptr)), ClientPoint(b.x, b.y));
            }
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return;
            Push(b.button == SDL_BUTTON_LEFT ? WM_LBUTTONUP : WM_RBUTTONUP,
                 ButtonFlags(SDL_GetMouseState(nullptr, nullptr)), ClientPoint(b.x, b.y));
            return;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    PresentWholeNext();
                    RefreshWindow();
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    PresentWholeNext();
                    Push(WM_ACTIVATEAPP, 1, 0);
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    PresentWholeNext();
                    Push(WM_ACTIVATEAPP, 0, 0);
                    // Pushed after the deactivation message, so the game learns of the lost focus
                    // first and then takes the releases.
                    ReleaseAllKeys();
                    return;
                case SDL_WINDOWEVENT_CLOSE:
                    Push(WM_CLOSE, 0, 0);
                    return;
                case SDL_WINDOWEVENT_MOVED:
                    Push(WM_MOVE, 0, MakeLParam(event.window.data1, event.window.data2));
                    return;
                default:
                    return;
            }
        case SDL_QUIT:  // a signal or the session ending: a close request too
            Push(WM_CLOSE, 0, 0);
            return;
        default:
            HandleGamepadEvent(event);
            return;
    }
}

void CollectWindowEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
    UpdateGamepads();
}

}  // namespace

// Takes the state of a controller key and pushes a message only when it changes, so it may be
// called repeatedly with the same value. The new state is stored even when the keyboard holds the
// same key and nothing is pushed; the keyboard's release then checks it. Whichever device lets go
// last sends the WM_KEYUP.
void PadKey(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey >= static_cast<int>(padHeld.size())) return;
    if (padHeld[virtualKey] == down) return;
    padHeld[virtualKey] = down;
    // The keyboard may hold the same key: one press, one release in all.
    if (OtherScancodeHolds(virtualKey, SDL_SCANCODE_UNKNOWN)) return;
    Push(down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(virtualKey), down ? 1 : 0);
}

void RequestPause() {
    ++pauseRequests;
}

// Builds the map in layers, later ones winning: everything to its own key, the game's default keys
// to nothing, W/A/S/D if chosen, then the named keys. It starts afresh on each call. Moving the
// 'C' action to Z leaves scancode C at 0 and makes Z give 'C'.
void ConfigurePlayerKeys(const Settings& settings) {
    keyOverride.fill(-1);
    constexpr int kGameVirtualKeys[kGameKeyCount] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,
                                                     'C',     'V',      VK_ESCAPE};
    constexpr SDL_Scancode kGameScancodes[kGameKeyCount] = {
        SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,
        SDL_SCANCODE_C,    SDL_SCANCODE_V,     SDL_SCANCODE_ESCAPE};
    // A game key moved elsewhere leaves its old key giving nothing.
    for (SDL_Scancode code : kGameScancodes) keyOverride[code] = 0;
    if (settings.wasd) {
        keyOverride[SDL_SCANCODE_W] = VK_UP;
        keyOverride[SDL_SCANCODE_A] = VK_LEFT;
        keyOverride[SDL_SCANCODE_S] = VK_DOWN;
        keyOverride[SDL_SCANCODE_D] = VK_RIGHT;
    }
    for (int key = 0; key < kGameKeyCount; ++key) {
        const SDL_Scancode code = SDL_GetScancodeFromName(settings.keys[key].c_str());
        // SDL returns SDL_SCANCODE_UNKNOWN for a name it does not recognise; such an entry is
        // skipped and adds no key. If two entries name the same key, the later one keeps it.
        if (code != SDL_SCANCODE_UNKNOWN) keyOverride[code] = kGameVirtualKeys[key];
    }
    playerKeys = true;
}

bool TakePauseRequest() {
    if (pauseRequests == 0) return false;
    --pauseRequests;
    return true;
}

// Returns false on an empty ring and leaves *message as it was.
bool TakeMessage(Message* message) {
    ServeInstanceRequests();
    CollectWindowEvents();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queueCount == 0) return false;
        *message = queue[queueHead];
        queueHead = (queueHead + 1) % kQueueSize;
        --queueCount;
    }
    uint32_t m = message->message;
    // Key state changes here rather than when the event arrives, so KeyIsDown agrees with the
    // messages the game has taken so far. Posted key messages count too, and as their wParam can
    // be anything, it is checked against the table size.
    if ((m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) &&
        message->wParam < keyTaken.size()) {
        keyTaken[message->wParam] = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    }
    return true;
}

// Returns at once if something is queued and otherwise sleeps briefly. It may return with the ring
// still empty, so callers have to try TakeMessage again.
void WaitForMessage() {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queueCount) return;
    }
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // The null pointer leaves the event in SDL's queue for TakeMessage to translate. A message
        // pushed to the ring by another thread does not wake this wait; the 10 ms limit bounds the
        // delay.
        SDL_WaitEventTimeout(nullptr, 10);
    } else {
        SDL_Delay(1);
    }
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Push(message, wParam, lParam);
}

// Forgets waiting messages and all held keys without pushing releases. The key map and the
// shortcut switch are kept. A key still physically down counts as a first press at its next
// repeat.
void ClearMessages() {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queueHead = 0;
        queueCount = 0;
    }
    keyTaken.fill(false);
    scancodeDown.fill(false);
    swallowedDown.fill(false);
    padHeld.fill(false);
    pauseRequests = 0;
    lastPress = {};
}

// False for anything outside 0 to 255.
bool KeyIsDown(int virtualKey) {
    return virtualKey >= 0 && virtualKey < static_cast<int>(keyTaken.size()) &&
           keyTaken[virtualKey];
}

}  // namespace platform
