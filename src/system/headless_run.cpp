/*
 * Command-line words become a HeadlessRun, which RunFrames then plays against the shell.
 * ParseRunOptions fills the run and hands a --keys file to ReadScript, which turns each script
 * line into one ScriptedInput through ParseInput and KeyCode. Parsing stops at the first error.
 * RunFrames posts a frame's inputs to the message queue before that frame's pass and saves its
 * shots after it, so a shot shows the effect of input given for the same frame.
 */
#include "system/headless_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/screenshot.h"
#include "platform/messages.h"
#include "platform/screenshot_file.h"
#include "system/entry.h"
#include "system/services.h"
#include "system/shell.h"

namespace voSystem {
namespace {

// Room for 254 characters, the newline and the terminator; ReadScriptLines refuses a longer line.
constexpr int kLongestLine = 256;
// Keeps each coordinate inside its own 16-bit half of lParam, with the top bit of that half clear.
constexpr long kMostCoordinate = 32767;
constexpr intptr_t kKeyUpFlags = intptr_t{1} << 31;  // transition state: released

// Tries the forms in order: name, single character, function key, number. So "F" is the letter and
// "F5" is VK_F1 + 4, while "5" is the digit key, code 53; virtual key 5 has to be written "05".
// Matching is case-sensitive, and "a" or "F13" gives -1.
int KeyCode(const char* name) {
    struct Named {
        const char* name;
        int code;
    };
    constexpr Named kNames[] = {
        {"Left", VK_LEFT},     {"Up", VK_UP},          {"Right", VK_RIGHT},   {"Down", VK_DOWN},
        {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},    {"Return", VK_RETURN}, {"Tab", VK_TAB},
        {"Plus", VK_ADD},      {"Minus", VK_SUBTRACT}, {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},
        {"Home", VK_HOME},     {"End", VK_END}};
    for (const Named& named : kNames) {
        if (std::strcmp(named.name, name) == 0) return named.code;
    }
    // Letters and digits are their own virtual keys.
    const char c = name[0];
    if (name[1] == '\0' && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return c;
    long number = 0;
    if (name[0] == 'F' && ParseLong(name + 1, 1, 12, &number)) {
        return VK_F1 + static_cast<int>(number) - 1;
    }
    return ParseLong(name, 1, 255, &number) ? static_cast<int>(number) : -1;
}

// One script line's message; false when it is none of the forms.
bool ParseInput(int fields, const char* what, const char* state, const char* extra,
                ScriptedInput* input) {
    long x = 0, y = 0;
    if (std::strcmp(what, "Mouse") == 0) {
        // The field count is tested first: with three words on the line sscanf has not filled
        // extra, and it must not be read.
        if (fields != 4 || !ParseLong(state, 0, kMostCoordinate, &x) ||
            !ParseLong(extra, 0, kMostCoordinate, &y)) {
            return false;
        }
        *input = {input->frame, WM_MOUSEMOVE, 0,
                  MakeLParam(static_cast<int>(x), static_cast<int>(y))};
        return true;
    }
    // Keys and buttons take exactly three words, so a fourth one makes the line invalid.
    if (fields != 3) return false;
    const bool down = std::strcmp(state, "down") == 0;
    const bool up = std::strcmp(state, "up") == 0;
    const bool twice = std::strcmp(state, "double") == 0;
    const bool left = std::strcmp(what, "LButton") == 0;
    if (left || std::strcmp(what, "RButton") == 0) {
        // At the last scripted mouse position, as a click lands where the cursor is.
        if (down) input->message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        if (up) input->message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
        if (twice) input->message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        input->wParam = 0;
        return down || up || twice;
    }
    const int key = KeyCode(what);
    // "double" is a state for buttons alone; with a key it refuses the line.
    if (key < 0 || !(down || up)) return false;
    *input = {input->frame, down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(key),
              down ? 0 : kKeyUpFlags};
    return true;
}

bool ReadScript(const char* program, const char* path, std::vector<ScriptedInput>* inputs) {
    // Packed position of the latest Mouse line, 0 (the top-left corner) until there is one. It
    // follows the order of the lines, not their frame numbers.
    intptr_t mouseAt = 0;
    return ReadScriptLines(
        program, path, "FRAME KEY down|up, FRAME Mouse X Y or FRAME LButton|RButton down|up|double",
        [&](const char* line) {
            char frameText[32], what[32], state[32], extra[32];
            // Each %31s leaves room for the terminator in its 32-byte buffer; the result tells how
            // many of the buffers hold text.
            const int fields =
                std::sscanf(line, "%31s %31s %31s %31s", frameText, what, state, extra);
            ScriptedInput input = {};
            input.lParam = mouseAt;
            if (fields < 3 || !ParseLong(frameText, 1, kMostScriptFrames, &input.frame) ||
                !ParseInput(fields, what, state, extra, &input)) {
                return false;
            }
            if (input.message == WM_MOUSEMOVE) mouseAt = input.lParam;
            inputs->push_back(input);
            return true;
        });
}

// A name ending in .png is the picture as the window shows it, as PNG.
bool SaveShot(const std::string& path) {
    // The size test sends a bare ".png" to the other branch. The match is case-sensitive, so
    // "A.PNG" goes there as well.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        return platform::WritePicturePng(path);
    }
    std::string enginePath;
    return ProgramRelativePath(path, &enginePath) &&
           voDraw::SaveScreenshot(enginePath.c_str(), windowWidth, windowHeight) == 1;
}

}  // namespace

bool ParseLong(const char* text, long low, long high, long* value) {
    // strtol sets errno on overflow but does not clear it on success, so an error left from
    // earlier would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // end == text means there were no digits, and a character left at end means trailing text: ""
    // and "12x" both fail. *value is written only on success, so a caller's old number survives a
    // failure.
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

// The "%1s" test skips leading white space: a blank line gives no match, and an indented '#' still
// marks a comment. Lines before a bad one have already gone through take, so a caller that gets
// false may hold a partial result.
bool ReadScriptLines(const char* program, const char* path, const char* usage,
                     const std::function<bool(const char* line)>& take) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot read %s\n", program, path);
        return false;
    }
    char line[kLongestLine];
    int number = 0;
    bool good = true;
    while (good && std::fgets(line, sizeof line, file) != nullptr) {
        ++number;
        // No newline in the buffer means the line was cut off, unless fgets met the end of the
        // file, as it does on a short last line without a newline.
        if (std::strchr(line, '\n') == nullptr && !std::feof(file)) {
            std::fprintf(stderr, "%s: %s:%d: line too long\n", program, path, number);
            good = false;
        } else if (char first[2];
                   std::sscanf(line, "%1s", first) == 1 && first[0] != '#' && !take(line)) {
            std::fprintf(stderr, "%s: %s:%d: expected %s\n", program, path, number, usage);
            good = false;
        }
    }
    std::fclose(file);
    return good;
}

// Options are applied as they are met: a repeated --frames, --seed or --pace replaces the earlier
// value, while --keys and --shot add to their lists. On false, run keeps what was set so far. own
// must hold a callable, since it is called without a test.
bool ParseRunOptions(int argc, char** argv, const char* program, HeadlessRun* run,
                     const std::function<OwnOption(const std::string&, const char*)>& own) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value\n", program, option.c_str());
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
        if (option == "--frames" && ParseLong(value, 0, kMostScriptFrames, &number)) {
            run->frames = number;
        } else if (option == "--seed" && ParseLong(value, 0, UINT32_MAX, &number)) {
            run->seeded = true;
            run->seed = static_cast<uint32_t>(number);
        } else if (option == "--pace" &&
                   (std::strcmp(value, "fast") == 0 || std::strcmp(value, "real") == 0)) {
            run->realPace = std::strcmp(value, "real") == 0;
        } else if (option == "--keys") {
            // ReadScript has already printed the reason.
            if (!ReadScript(program, value, &run->input)) return false;
        } else if (option == "--shot") {
            FrameFile shot;
            if (!ParseFrameAndPath(value, &shot.frame, &shot.path)) {
                std::fprintf(stderr, "%s: --shot wants FRAME:PATH\n", program);
                return false;
            }
            run->shots.push_back(shot);
        } else {
            // A known option with a bad value also lands here, because its branch tests the value
            // too: "--frames x" is reported as a bad option if own answers kUnknown.
            const OwnOption taken = own(option, value);
            if (taken == OwnOption::kUnknown) {
                std::fprintf(stderr, "%s: bad option %s %s\n", program, option.c_str(), value);
            }
            if (taken != OwnOption::kTaken) return false;
        }
    }
    return true;
}

// run.input is scanned in full for each frame, so it need not be sorted by frame; entries of the
// same frame are posted in list order. With 100 frames asked for and WM_QUIT taken in pass 40, the
// result is 39.
long RunFrames(const char* program, const HeadlessRun& run, bool* saved,
               const std::function<bool(long frame)>& afterFrame) {
    SetFrameWaitSkipped(!run.realPace);
    // Queued ahead of the first frame's input, so the activation is handled before any scripted
    // key.
    PostMessage(WM_ACTIVATEAPP, 1, 0);
    *saved = true;
    long frame = 0;
    bool running = true;
    while (running && frame < run.frames) {
        ++frame;
        for (const ScriptedInput& input : run.input) {
            if (input.frame == frame) PostMessage(input.message, input.wParam, input.lParam);
        }
        running = RunMessagesThenFramePass();
        for (const FrameFile& shot : run.shots) {
            if (shot.frame == frame && !SaveShot(shot.path)) {
                std::fprintf(stderr, "%s: screenshot %s failed\n", program, shot.path.c_str());
                *saved = false;
            }
        }
        // A failure is remembered in *saved but does not end the run.
        if (afterFrame && !afterFrame(frame)) *saved = false;
    }
    return running ? frame : frame - 1;  // the pass that took WM_QUIT ran no frame
}

bool ParseFrameAndPath(const char* text, long* frame, std::string* path) {
    // The first colon splits the text, so the path may hold others: "120:C:/a.png" gives frame 120
    // and "C:/a.png".
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon[1] == '\0') return false;
    const std::string frameText(text, static_cast<size_t>(colon - text));
    // An empty frame part, as in ":a.png", fails here for want of digits.
    if (!ParseLong(frameText.c_str(), 1, kMostScriptFrames, frame)) return false;
    *path = colon + 1;
    return true;
}

}  // namespace voSystem
