// The program's skeleton: the shell's globals, the single-instance guard, the
// window procedure, the frame pass with its scene protocol, and the orderly
// shutdown that runs once.
#pragma once

#include <cstdint>

#include "system/shell_state.h"  // the window's globals, kept beneath the shell

namespace voSystem {

// "ピコラッタ！": caption, instance lock name.
constexpr char title[] = "\x83\x73\x83\x52\x83\x89\x83\x62\x83\x5e\x81\x49";

// The bits of windowOptions.
enum WindowOption : int32_t {
    kWindowKeepsZOrder = 1,
    kWindowRunsInactive = 2,  // frame passes go on while another window is active
    kWindowHidden = 4,
};

extern int32_t windowOptions;  // WindowOption bits
extern int32_t appActive;
extern int32_t closeState;  // 0 running, 1 closing by WM_CLOSE, 2 shut down

// Scene protocol: the stage is scene 1.
extern int32_t Scene, previousScene, nextScene, sceneChanged, paused;
extern int32_t blinkOn;
extern uint32_t blinkDeadline;
extern int32_t imeEnabled;

// What the engine runs: the game's own functions, handed over at start-up.
// Load and Frame are required.
struct Game {
    void (*Load)();     // once the window is up: pictures, first scene
    void (*Frame)();    // one frame, while the scene is the game's (scene 1)
    void (*Release)();  // at shutdown, before sound and display go; may be null
};
extern Game game;  // the game StartUp was handed

// Every shell global to its start value (the game handed over stays).
void InitState();
// 1 may run, 0 another copy runs (and has been asked to come to the front).
int CheckInstance(const char* cp932Title);

// The window procedure: returns the message's result.
intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// One frame pass: frame time, scene or fade, bookkeeping, blink, cursor.
void FramePass();

int Shutdown();  // body once; always 1
void SetActive(int flag);
void EnableIme(int flag);

// Queues a message for the loop (from any thread).
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace voSystem
