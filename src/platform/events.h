// The message queue: window events translated into the shell's messages
// (platform/messages.h), together with the messages the engine posts itself.
#pragma once

#include <cstdint>

#include "platform/settings.h"

namespace platform {

struct Message {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Takes the oldest message, after collecting pending window events; false
// when none waits. Key messages update the key states as they are taken.
bool TakeMessage(Message* message);

// Blocks until a window event or a posted message may be waiting (at most a
// few milliseconds).
void WaitForMessage();

// Queues a message; callable from any thread.
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Drops every queued message and clears the key states.
void ClearMessages();

// Whether the virtual key was down as of the last message taken.
bool KeyIsDown(int virtualKey);

// The player's keys, for the game as a player runs it (not the frame runner):
// the settings' key map and W A S D; Alt+Enter and F11 toggle full screen,
// F12 saves a screenshot, P and Pause ask for a pause. None of those reach
// the game.
void ConfigurePlayerKeys(const Settings& settings);

// True once for each pause asked for (keys or a game controller's Start).
bool TakePauseRequest();

}  // namespace platform
