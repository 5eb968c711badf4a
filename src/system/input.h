// Keyboard and mouse state, written by the window procedure as messages are
// handled and read by the frame pass; the per-key edge latch PollKey; a
// capture mode that diverts keys and clicks; a press-and-release command
// reader; cursor confinement to the game picture.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace voSystem {

extern int32_t mouseX, mouseY;
extern int32_t mouseDX, mouseDY;
extern int32_t leftDown, rightDown;
extern int32_t leftClicked, rightClicked;
extern int32_t leftClickLatch, rightClickLatch;
extern int32_t buttonHeld;  // 1 left, 2 right, 0 none
extern int32_t lastButton;
extern int32_t leftDoubleClicked, rightDoubleClicked;

extern int32_t keyDown;
extern int32_t lastKey;
extern int32_t viewerKey;
extern int32_t capturedKey;
extern int32_t capturedClick;
extern int32_t shiftToggle;
extern int32_t watchedKey, watchedKeyCount;

extern int32_t inputCapture;
extern int32_t sysKeyMode;
extern int32_t cursorClipped;
extern int32_t clipCursorInWindow;

// What presentation shows over the game, set by it as that changes: a fade
// step (1 while fadeStep is not 0) and the screen viewer (viewerOn). The
// viewer takes the key-downs.
extern int32_t fadeShown;
extern int32_t viewerShown;

// A fade shown, the screen viewer on or capture on: every latch reads 0.
bool LatchesForcedOff();

// Input state to its start values (all 0; what presentation told it stays, as
// presentation keeps its own); part of InitState.
void ClearInputState();

// Called by display setup: every wait deadline to "never", capture off,
// keyDown 0, system keys swallowed; confines the cursor in full screen.
void InitInput();

void KeyDown(int virtualKey);
void BeginCapture();
void EndCapture();
void SetSysKeyMode(int mode);
void WatchKey(int virtualKey);
int WatchedKeyCount();
// The codes end with 0: 1 left button, 2 right button, others virtual keys.
int GetCommand(const int* codes);
template <typename... Codes>
int GetCommand(int first, Codes... rest) {
    const int codes[] = {first, static_cast<int>(rest)...};
    return GetCommand(codes);
}
void ConfineCursor();
void ReleaseCursor();
int IsCursorConfined();
void SetMousePos(int x, int y);

// The window procedure's input messages; true when the message was handled
// fully (it does not go on to the default handling).
bool HandleInputMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Frame pass start: mouse movement since the previous pass.
void MeasureMouseMovement();
// Frame pass end: remember the position, clear the one-pass click flags.
void EndInputPass();

}  // namespace voSystem

// The states of the per-key edge latch, in a frame's poll: pushed in the
// frame the key went down, held while it stays down, released in the frame
// it came up, off otherwise.
enum LatchState : int32_t {
    kLatchOff = 0,
    kLatchPushed = 1,
    kLatchReleased = 2,
    kLatchHeld = 3,
};

// The per-key edge latch: steps *latch by the key's state this frame.
void PollKey(int virtualKey, int32_t* latch);
