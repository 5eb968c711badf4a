/*
 * Turns window messages into state changes in WindowProc and advances the game by one frame in
 * FramePass. The two share the globals below, which InitState must set before either runs. A scene
 * change made during one pass is flagged at its end, so the next pass's frame sees it. Closing can
 * begin with WM_CLOSE or with a direct call to Shutdown; closeState and shutdownDone let both
 * routes meet, with resources released once and the window destroyed afterwards.
 */
#include "system/shell.h"

#include "draw/display.h"
#include "draw/present.h"
#include "draw/wipe.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/instance.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "system/error_box.h"
#include "system/frame_clock.h"
#include "system/input.h"
#include "text/fonts.h"

namespace voSystem {

int32_t windowOptions;
int32_t appActive;
int32_t closeState;
int32_t Scene, previousScene, nextScene, sceneChanged, paused;
int32_t blinkOn;
uint32_t blinkDeadline;
int32_t imeEnabled;
Game game;

namespace {

bool shutdownDone = false;

constexpr uint32_t kBlinkOnTime = 1000;
constexpr uint32_t kBlinkOffTime = 200;

void DestroyWindow() {
    if (!platform::HasMainWindow()) return;
    platform::DestroyMainWindow();
    // Called directly, this queues WM_QUIT. With the window gone, a second WM_CLOSE stops at the
    // test above and queues no second quit.
    WindowProc(WM_DESTROY, 0, 0);
}

// What the system does with a message the game leaves to it: Alt+F4 asks the
// window to close.
intptr_t DefaultHandling(uint32_t message, uintptr_t wParam) {
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) platform::PostMessage(WM_CLOSE, 0, 0);
    return 0;
}

bool Reached(uint32_t now, uint32_t deadline) {
    // The signed difference survives the wrap of the 32-bit millisecond counter: now 5 and
    // deadline 0xFFFFFFFB differ by 10, so the deadline has passed. Times must lie within 2^31 ms
    // of each other.
    return static_cast<int32_t>(now - deadline) >= 0;
}

void UpdateBlink() {
    uint32_t now = platform::Milliseconds();
    if (!Reached(now, blinkDeadline)) return;
    blinkOn = !blinkOn;
    // Counted from now, not from the old deadline, so a long stall gives one toggle and not a
    // burst.
    blinkDeadline = platform::Milliseconds() + (blinkOn ? kBlinkOnTime : kBlinkOffTime);
}

// The cursor is hidden over the picture and shown elsewhere; ShowCursor only
// on a change.
void ApplyCursorRule() {
    // In full screen the cursor is left to WM_SETCURSOR; an open message box needs it visible.
    if (fullScreen || messageBoxOpen) return;
    int x = 0, y = 0;
    platform::CursorPosition(&x, &y);
    bool inside = x >= clientOriginX && x < clientOriginX + windowWidth && y >= clientOriginY &&
                  y < clientOriginY + windowHeight;
    if (inside && cursorShown == 1) {
        platform::ShowCursor(false);
        cursorShown = 0;
    } else if (!inside && cursorShown == 0) {
        platform::ShowCursor(true);
        cursorShown = 1;
    }
}

}  // namespace

void InitState() {
    windowWidth = windowHeight = 0;
    windowOptions = 0;
    fullScreen = 1;
    appActive = 0;
    cursorShown = 1;
    messageBoxOpen = 0;
    closeState = 0;
    shutdownDone = false;
    shutdownHandler = Shutdown;
    // Drops any lock already held, so CheckInstance has to come after InitState.
    platform::ReleaseInstanceLock();
    clientOriginX = clientOriginY = 0;
    clientScreenRect = {0, 0, 0, 0};
    Scene = previousScene = nextScene = sceneChanged = paused = 0;
    errorFlag = 0;
    imeEnabled = 0;
    ClearInputState();
    lastFrameTime = platform::Milliseconds();
    blinkOn = 1;
    blinkDeadline = platform::Milliseconds() + kBlinkOnTime;
}

int CheckInstance(const char* cp932Title) {
    return platform::AcquireInstanceLock(cp932Title) ? 1 : 0;
}

intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_DESTROY:
            platform::PostMessage(WM_QUIT, 0, 0);
            return 0;
        case WM_MOVE:
            // The position is two signed 16-bit halves: 0xFFF6 means -10, a window partly left of
            // the screen's origin.
            clientOriginX = static_cast<int16_t>(lParam & 0xFFFF);
            clientOriginY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
            clientScreenRect = {clientOriginX, clientOriginY, clientOriginX + windowWidth,
                                clientOriginY + windowHeight};
            if (clipCursorInWindow) ConfineCursor();
            return DefaultHandling(message, wParam);
        case WM_CLOSE:
            // State 1 tells Shutdown that a close is under way, so it posts no further WM_CLOSE.
            // In state 2 the resources are gone and just the window remains to be destroyed.
            if (closeState == 0) closeState = 1;
            if (closeState < 2) Shutdown();
            DestroyWindow();
            return 0;
        case WM_ACTIVATEAPP:
            platform::SetAudioFocus(wParam != 0);
            if (wParam == 0) {
                appActive = 0;
                if (cursorShown == 0) {
                    platform::ShowCursor(true);
                    cursorShown = 1;
                }
                if (clipCursorInWindow) ReleaseCursor();
            } else {
                appActive = 1;
                ResetFrameClock();
                if (clipCursorInWindow) ConfineCursor();
            }
            return 0;
        case WM_SETCURSOR:
            if (fullScreen && !messageBoxOpen) {
                platform::ShowCursor(false);
                return 1;
            }
            return DefaultHandling(message, wParam);
        case WM_SYSCOMMAND:
            // The screen saver never starts while the game runs.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
            return DefaultHandling(message, wParam);
        case MM_MCINOTIFY:
            if (wParam == MCI_NOTIFY_SUCCESSFUL && midiOpen && MidiStatusStopped()) MidiNotify();
            return DefaultHandling(message, wParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_HOTKEY:
            if (HandleInputMessage(message, wParam, lParam)) return 0;
            return DefaultHandling(message, wParam);
        default:
            return DefaultHandling(message, wParam);
    }
}

void FramePass() {
    UpdateFrameTime();
    MeasureMouseMovement();
    // Flags the first scene before its frame runs. The comparison after the frame clears the flag
    // again, so it lasts for one pass.
    if (previousScene == 0 && Scene != 0) {
        sceneChanged = 1;
        previousScene = Scene;
    }
    if (!paused) {
        // During a fade Present takes the place of the game's frame; the pass in which the fade
        // ends switches to nextScene.
        if (voDraw::fadeDirection == 1) {
            voDraw::Present();
            if (voDraw::fadeDirection == 0) Scene = nextScene;
        } else if (Scene == 1) {
            game.Frame();
            FrameWait();
        }
    }
    if (Scene == previousScene) {
        sceneChanged = 0;
    } else {
        sceneChanged = 1;
        // A scene change cuts a running wipe short, so the clip window it saved is put back;
        // otherwise the new scene would be drawn with the wipe's clipping.
        if (voDraw::wipeState > 0) {
            voDraw::clipWindow = voDraw::wipeSaved;
            voDraw::wipeState = 0;
        }
    }
    previousScene = Scene;
    UpdateBlink();
    EndInputPass();
    ApplyCursorRule();
}

int Shutdown() {
    if (shutdownDone) return 1;
    // Set before anything is released, so a call back into Shutdown from game.Release returns at
    // once.
    shutdownDone = true;
    if (game.Release) game.Release();
    ReleaseCursor();
    FreeFontList();
    voSound::Release();
    voDraw::Release();
    platform::ReleaseInstanceLock();
    // When Shutdown was not reached through WM_CLOSE the window still exists; the queued message
    // destroys it later, finding closeState at 2.
    if (closeState == 0) platform::PostMessage(WM_CLOSE, 0, 0);
    closeState = 2;
    return 1;
}

void SetActive(int flag) {
    appActive = flag;
}

void EnableIme(int flag) {
    platform::EnableTextInput(flag != 0);
    imeEnabled = flag;
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::PostMessage(message, wParam, lParam);
}

}  // namespace voSystem
