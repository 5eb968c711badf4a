/*
 * Window messages are folded into plain variables that the frame pass reads. HandleInputMessage
 * stores positions, presses and releases as they arrive; MeasureMouseMovement then turns the
 * position into a movement and EndInputPass clears the one-pass flags, so their readers belong
 * between the two. Capture and the viewer divert key presses into variables of their own, while
 * releases are processed in either mode. GetCommand works from the last key and button stored,
 * whereas PollKey asks the platform for a key's state directly.
 */
#include "system/input.h"

#include "platform/events.h"
#include "platform/window.h"
#include "system/frame_clock.h"
#include "system/shell_state.h"

namespace voSystem {

int32_t mouseX, mouseY;
int32_t mouseDX, mouseDY;
int32_t leftDown, rightDown;
int32_t leftClicked, rightClicked;
// Set together with the clicked flags, but EndInputPass leaves these standing.
int32_t leftClickLatch, rightClickLatch;
// The latest press wins: right pressed while left is held changes 1 to 2, and the left release
// then leaves the 2 alone.
int32_t buttonHeld;
int32_t lastButton;
int32_t leftDoubleClicked, rightDoubleClicked;
int32_t keyDown;
int32_t lastKey;
int32_t viewerKey;
int32_t capturedKey;
int32_t capturedClick;
int32_t shiftToggle;
int32_t watchedKey, watchedKeyCount;
int32_t inputCapture;
int32_t sysKeyMode;
int32_t cursorClipped;
int32_t clipCursorInWindow;
int32_t fadeShown;
int32_t viewerShown;

namespace {

// Mouse position at the end of the previous pass, the base for mouseDX and mouseDY.
int32_t rememberedX, rememberedY;

// GetCommand's state between calls.
enum CommandState { kWaitingForRelease, kArmed, kMatched };
CommandState commandState = kWaitingForRelease;
int matchedCode = 0;

constexpr uintptr_t kHotKeySnapshot = 0xBF01;
constexpr uintptr_t kHotKeyOther = 0xBF02;
// Above 255, the highest virtual-key number, so it cannot be taken for a real key.
constexpr int kHotKeyOtherCode = 257;

// All three variables are compared because capture or the viewer may have started or ended between
// press and release. An older key coming up does not disturb a newer one: A down, B down, A up
// leaves keyDown at B.
void KeyUp(int code) {
    if (keyDown == code) keyDown = 0;
    if (viewerKey == code) viewerKey = 0;
    if (capturedKey == code) capturedKey = 0;
    if (code == VK_SHIFT) shiftToggle = !shiftToggle;
    // Counting releases keeps auto-repeated key-downs out of the total.
    if (code == watchedKey) ++watchedKeyCount;
}

}  // namespace

bool LatchesForcedOff() {
    return fadeShown != 0 || viewerShown != 0 || inputCapture != 0;
}

void ClearInputState() {
    mouseX = mouseY = mouseDX = mouseDY = 0;
    leftDown = rightDown = leftClicked = rightClicked = 0;
    leftClickLatch = rightClickLatch = buttonHeld = lastButton = 0;
    leftDoubleClicked = rightDoubleClicked = 0;
    keyDown = lastKey = viewerKey = capturedKey = capturedClick = shiftToggle = 0;
    watchedKey = watchedKeyCount = 0;
    inputCapture = sysKeyMode = cursorClipped = clipCursorInWindow = 0;
    rememberedX = rememberedY = 0;
    commandState = kWaitingForRelease;
    matchedCode = 0;
}

// Waits are numbered from 1, so slot 0 is left out. In full screen the window size must be set
// before this call, because ConfineCursor reads it.
void InitInput() {
    for (int n = 1; n <= kWaitCount; ++n) waitDeadline[n] = kWaitNever;
    blockingWaitDeadline = kWaitNever;
    inputCapture = 0;
    keyDown = 0;
    sysKeyMode = 0;
    if (fullScreen) ConfineCursor();
}

void KeyDown(int code) {
    // lastKey is not touched while the viewer is shown, so GetCommand does not react to keys typed
    // there.
    if (viewerShown) {
        viewerKey = code;
    } else {
        keyDown = code;
        lastKey = code;
    }
    // Reached with the viewer shown too. During capture HandleInputMessage does not pass key-downs
    // here, so Escape is then just a captured key.
    if (code == VK_ESCAPE) RunShutdown();
}

void BeginCapture() {
    inputCapture = 1;
}

// capturedKey is kept, and can still be read after capture ends until the release of that key
// clears it.
void EndCapture() {
    inputCapture = 0;
    keyDown = 0;
}

void SetSysKeyMode(int mode) {
    sysKeyMode = mode;
}

void WatchKey(int code) {
    watchedKey = code;
    watchedKeyCount = 0;
}

int WatchedKeyCount() {
    return watchedKeyCount;
}

// Returns a code once, when its key or button is up again. Return held through two calls gives 0
// twice and 13 on the first call after the release. lastKey and lastButton outlive the release, so
// a press that begins and ends between two calls still counts. The state is shared by all callers,
// whatever list they pass.
int GetCommand(const int* codes) {
    if (commandState == kWaitingForRelease && keyDown == 0 && buttonHeld == 0)
        commandState = kArmed;
    if (commandState == kArmed) {
        for (const int* c = codes; *c != 0; ++c) {
            if (*c == lastKey || *c == lastButton) {
                matchedCode = *c;
                commandState = kMatched;
                break;
            }
        }
    }
    if (commandState == kMatched) {
        bool button = matchedCode == 1 || matchedCode == 2;
        // Another key or button of the same kind was pressed after the match; if it is still held,
        // the matched code is dropped.
        if ((!button && lastKey != matchedCode) || (button && lastButton != matchedCode)) {
            commandState = kWaitingForRelease;
        }
        if ((!button && keyDown == 0) || (button && buttonHeld == 0)) {
            commandState = kWaitingForRelease;
            // Without clearing these, the next call would arm again and match the same finished
            // press.
            lastKey = 0;
            lastButton = 0;
            return matchedCode;
        }
    }
    return 0;
}

// The platform confines in client coordinates, so the full-screen and the
// windowed rectangle are both the picture from its top-left corner.
void ConfineCursor() {
    platform::ConfineCursor(0, 0, windowWidth, windowHeight);
    cursorClipped = 1;
}

void ReleaseCursor() {
    platform::ReleaseCursor();
    cursorClipped = 0;
}

int IsCursorConfined() {
    return cursorClipped;
}

// Adds the client origin to get screen coordinates: with the origin at 100, 50, the point 10, 20
// becomes 110, 70. mouseX and mouseY are not changed here; they follow with a WM_MOUSEMOVE.
void SetMousePos(int x, int y) {
    platform::SetCursorPosition(clientOriginX + x, clientOriginY + y);
}

bool HandleInputMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    int code = static_cast<int>(wParam);
    switch (message) {
        case WM_SYSKEYDOWN:
            // Mode 0 swallows all system key-downs and mode 2 just the Alt key itself; what passes
            // is treated as an ordinary key-down.
            if (sysKeyMode == 0 || (sysKeyMode == 2 && code == VK_MENU)) return true;
            [[fallthrough]];
        case WM_KEYDOWN:
            if (inputCapture) {
                capturedKey = code;
            } else {
                KeyDown(code);
            }
            return false;
        case WM_KEYUP:
            KeyUp(code);
            return false;
        case WM_MOUSEMOVE:
            // x is the low 16 bits and y the next 16: 3276900 is 50 * 65536 + 100, so x is 100 and
            // y is 50.
            mouseX = static_cast<int32_t>(lParam & 0xFFFF);
            mouseY = static_cast<int32_t>((lParam >> 16) & 0xFFFF);
            return false;
        case WM_LBUTTONDOWN:
            if (inputCapture) {
                capturedClick = 1;
            } else {
                leftDown = leftClicked = leftClickLatch = 1;
                buttonHeld = 1;
                lastButton = 1;
            }
            return false;
        case WM_LBUTTONUP:
            leftDown = 0;
            if (buttonHeld == 1) buttonHeld = 0;
            capturedClick = 0;
            return false;
        case WM_LBUTTONDBLCLK:
            // Windows sends this message in place of the second button-down, so that press sets
            // neither leftDown nor buttonHeld.
            if (!inputCapture) leftDoubleClicked = 1;
            return true;
        case WM_RBUTTONDOWN:
            if (!inputCapture) {
                rightDown = rightClicked = rightClickLatch = 1;
                buttonHeld = 2;
                lastButton = 2;
            }
            return false;
        case WM_RBUTTONUP:
            rightDown = 0;
            if (buttonHeld == 2) buttonHeld = 0;
            return false;
        case WM_RBUTTONDBLCLK:
            if (!inputCapture) {
                rightDoubleClicked = 1;
                if (clipCursorInWindow) {
                    if (cursorClipped) {
                        ReleaseCursor();
                    } else {
                        ConfineCursor();
                    }
                }
            }
            return true;
        case WM_HOTKEY:
            if (!inputCapture) {
                if (wParam == kHotKeySnapshot) KeyDown(VK_SNAPSHOT);
                if (wParam == kHotKeyOther) KeyDown(kHotKeyOtherCode);
            }
            return true;
        default:
            return false;
    }
}

// Compares end points, not the path: from a remembered 100, moves to 130 and then 125 give a
// mouseDX of 25.
void MeasureMouseMovement() {
    mouseDX = mouseX - rememberedX;
    mouseDY = mouseY - rememberedY;
}

void EndInputPass() {
    rememberedX = mouseX;
    rememberedY = mouseY;
    leftClicked = rightClicked = 0;
    leftDoubleClicked = rightDoubleClicked = 0;
}

}  // namespace voSystem

// A key down for two polls and then up reads 1, 3, 2, 0. Poll a latch once per frame, since a
// second poll would already turn pushed into held. A null latch is ignored.
void PollKey(int virtualKey, int32_t* latch) {
    if (!latch) return;
    if (platform::KeyIsDown(virtualKey)) {
        *latch = *latch == kLatchOff ? kLatchPushed : kLatchHeld;
    } else {
        *latch = (*latch == kLatchPushed || *latch == kLatchHeld) ? kLatchReleased : kLatchOff;
    }
    // Comes last, so it overrides the step above. A key still held when the forcing ends starts
    // from off and reads as pushed again.
    if (voSystem::LatchesForcedOff()) *latch = kLatchOff;
}
