// The program's entry point: start-up, the message loop and its frame passes.
// The headless frame runner drives the same flow in pieces.
#pragma once

#include <cstdint>

#include "system/frame_clock.h"  // SetFrameWaitSkipped: the runner plays unpaced
#include "system/shell.h"        // Game; PostMessage: scripted input for the runner

namespace voSystem {

// Runs the game; returns the process's exit status.
int RunProgram(int argc, char** argv, const Game& game);

// Everything before the loop: state, instance lock (when asked for), command
// line, window, seed, input method, the game's Load, frame clock. False when
// the program must end (another copy runs, or no window).
bool StartUp(int argc, char** argv, bool singleInstance, const Game& game,
             const uint32_t* seed = nullptr);

// Handles every queued message, then runs one frame pass; false once WM_QUIT
// has been taken (no frame pass then).
bool RunMessagesThenFramePass();

}  // namespace voSystem
