/*
 * Brings the program up, then alternates between emptying the message queue and running a frame
 * pass until WM_QUIT arrives. StartUp has to succeed before the first pass, as it sets the state,
 * the window and the game that the loop works with.
 */
#include "system/entry.h"

#include <cstdlib>
#include <ctime>

#include "platform/events.h"
#include "platform/instance.h"
#include "platform/joystick.h"
#include "platform/window.h"
#include "system/frame_clock.h"
#include "system/input.h"
#include "system/services.h"
#include "system/shell.h"

namespace voSystem {
namespace {

// Stays set until the next StartUp, so calls after WM_QUIT keep returning false without touching
// the queue.
bool quitTaken = false;

}  // namespace

bool StartUp(int argc, char** argv, bool singleInstance, const Game& handed, const uint32_t* seed) {
    InitState();
    game = handed;
    quitTaken = false;
    if (singleInstance && !CheckInstance(title)) return false;
    CopyCommandLine(argc, argv);
    windowOptions = kWindowKeepsZOrder | kWindowRunsInactive;
    fullScreen = 0;
    windowWidth = 800;
    windowHeight = 600;
    clipCursorInWindow = 0;
    if (!platform::CreateMainWindow(title, windowWidth, windowHeight)) {
        platform::ReleaseInstanceLock();
        return false;
    }
    // The window reports where it was placed, as a new window does.
    int x = 0, y = 0;
    platform::ClientOrigin(&x, &y);
    WindowProc(WM_MOVE, 0, MakeLParam(x, y));
    // Seeded before Load, so random numbers drawn there follow the seed too; passing the same seed
    // repeats the sequence.
    std::srand(seed ? *seed : static_cast<uint32_t>(std::time(nullptr)));
    EnableIme(0);
    game.Load();
    // Comes after Load to keep the loading time out of the first frame.
    ResetFrameClock();
    return true;
}

bool RunMessagesThenFramePass() {
    if (quitTaken) return false;
    platform::Message message;
    while (platform::TakeMessage(&message)) {
        if (message.message == WM_QUIT) {
            quitTaken = true;
            return false;
        }
        WindowProc(message.message, message.wParam, message.lParam);
    }
    // StartUp sets kWindowRunsInactive, so waiting here requires that option to have been cleared
    // since. The true result brings the caller back to handle the message that ended the wait.
    if (appActive == 0 && (windowOptions & kWindowRunsInactive) == 0) {
        platform::WaitForMessage();
        return true;
    }
    FramePass();
    return true;
}

int RunProgram(int argc, char** argv, const Game& handed) {
    if (!StartUp(argc, argv, true, handed)) return 0;
    while (RunMessagesThenFramePass()) {
    }
    platform::ClosePads();
    return 0;
}

}  // namespace voSystem
