// The shell's globals that the modules beneath it read: the window's client
// size and place, full screen and the cursor; and the way they reach the
// shell's Shutdown. Kept apart so display setup, presentation, input and the
// error box need not include the shell that runs them.
#pragma once

#include <cstdint>

namespace voSystem {

extern int32_t windowWidth, windowHeight;  // client size: 800 × 600
extern int32_t fullScreen;
extern int32_t cursorShown;
extern int32_t clientOriginX, clientOriginY;
struct ScreenRect {
    int32_t left, top, right, bottom;
};
extern ScreenRect clientScreenRect;

// The shell's Shutdown, set by InitState. Null in a program that opens the
// display without the shell (a tool): then nothing is there to shut down.
extern int (*shutdownHandler)();
// Escape and display setup's refusals end the program through this.
void RunShutdown();

}  // namespace voSystem
