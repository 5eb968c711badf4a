// The frame runner's command line and loop, shared by picoratta-run and the
// demos: N frame passes without waiting out the frame period, input from a
// scripted timeline, screenshots at chosen frames.
//
//   --frames N  --shot FRAME:PATH (repeatable)  --keys FILE  --seed S
//   --pace fast|real
//
// --pace real waits out every frame period as the game does, so that what is
// heard keeps time with the frames. A shot PATH ending in .png is written as
// PNG (the picture as the window shows it), any other as BMP.
//
// Script lines are "FRAME KEY down|up", "FRAME Mouse X Y" or
// "FRAME LButton|RButton down|up|double"; KEY is a letter, a digit, a name
// (Up Down Left Right Escape Space Return Tab Plus Minus PageUp PageDown
// Home End F1 to F12) or a virtual-key number. Each becomes the message the
// window would send, queued before that frame's pass. Frames count from 1;
// '#' starts a comment line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace voSystem {

struct ScriptedInput {
    long frame;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A file written after a frame: a screenshot, or a dump of the program's own.
struct FrameFile {
    long frame;
    std::string path;  // as given: relative to the working folder, or absolute
};

struct HeadlessRun {
    long frames = 0;
    bool seeded = false;
    uint32_t seed = 0;
    bool realPace = false;
    std::vector<ScriptedInput> input;
    std::vector<FrameFile> shots;
};

// The most frames a run or a script line may name.
constexpr long kMostScriptFrames = 10000000;

// A decimal number from low to high, taking the whole text; false otherwise.
bool ParseLong(const char* text, long low, long high, long* value);

// Reads a script a line at a time: blank lines and those whose first word
// starts with '#' are skipped, every other goes to take. A line take refuses,
// or one too long, is reported as "PROGRAM: PATH:LINE: expected USAGE" (or
// "line too long") and ends the read.
bool ReadScriptLines(const char* program, const char* path, const char* usage,
                     const std::function<bool(const char* line)>& take);

// What a program's own option handler made of an option the runner does
// not know: taken, not one of its own, or refused with its own message.
enum class OwnOption { kTaken, kUnknown, kRefused };

// Takes "--option value" pairs into run; an option it does not know goes to
// own(option, value). A bad option or script gets one line on stderr,
// prefixed with the program's name.
bool ParseRunOptions(int argc, char** argv, const char* program, HeadlessRun* run,
                     const std::function<OwnOption(const std::string&, const char*)>& own);

// After start-up: runs the frames at the pace asked for, posting the scripted
// input and writing the screenshots; then afterFrame(frame), when given, for
// what the program writes itself. Gives the frames that ran; *saved false
// when a screenshot or afterFrame failed.
long RunFrames(const char* program, const HeadlessRun& run, bool* saved,
               const std::function<bool(long frame)>& afterFrame = nullptr);

// "FRAME:PATH" as --shot takes it; false when it is not one.
bool ParseFrameAndPath(const char* text, long* frame, std::string* path);

}  // namespace voSystem
