// The program's entry point: start-up, the message loop and its frame passes.
#pragma once

namespace voSystem {

// Runs the game; returns the process's exit status.
int RunProgram(int argc, char** argv);

}  // namespace voSystem
