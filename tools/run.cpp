// picoratta-run: plays the stage headless through the game's own start-up and
// message loop, without waiting out the frame periods, from a scripted input
// timeline, and writes screenshots and a state dump.
//
//   picoratta-run --frames N [--seed S] [--keys FILE] [--pad FILE]
//                 [--shot FRAME:PATH]... [--dump PATH] [--dump-at FRAME:PATH]...
//                 [--audio off|sound|music|all] [--pace fast|real]
//
// --dump writes the state at the end, --dump-at after the given frame.
// --pad plays a virtual game controller from lines "FRAME INPUT VALUE": INPUT
// is an SDL controller button (a, b, back, start, dpleft, ...) with down|up,
// or an axis (leftx, lefty) with a number; each is set before that frame.
// The run is silent unless --audio asks for the effects, the music or both
// (the audio tests want them with --pace real). The other options and the
// script are the frame runner's (system/headless_run.h).
// The stage files come from the working folder, the pictures from this
// executable's folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/stage_dump.h"
#include "game/stage_frame.h"
#include "platform/gamepad.h"
#include "stage/stage_sound.h"
#include "system/entry.h"
#include "system/headless_run.h"

namespace {

constexpr int kLongestLine = 256;
constexpr long kMostFrames = 10000000;

struct PadInput {
    long frame;
    std::string input;
    int value;
};

bool ParseNumber(const char* text, long low, long high, long* value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

bool ReadPad(const char* program, const char* path, std::vector<PadInput>* pad) {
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
        char frameText[32], inputText[32], valueText[32];
        const int fields = std::sscanf(line, "%31s %31s %31s", frameText, inputText, valueText);
        if (fields <= 0 || frameText[0] == '#') continue;  // blank or comment
        PadInput input = {};
        long value = 0;
        bool known = fields == 3;
        if (known && std::strcmp(valueText, "down") == 0) {
            value = 1;
        } else if (known && std::strcmp(valueText, "up") != 0) {
            known = ParseNumber(valueText, -32768, 32767, &value);
        }
        if (!known || !ParseNumber(frameText, 1, kMostFrames, &input.frame)) {
            std::fprintf(stderr, "%s: %s:%d: expected FRAME INPUT VALUE\n", program, path, number);
            good = false;
            break;
        }
        input.input = inputText;
        input.value = static_cast<int>(value);
        pad->push_back(input);
    }
    std::fclose(file);
    return good;
}

// Sets the controller inputs scripted for the frame; false on an unknown one.
bool SetPad(const char* program, const std::vector<PadInput>& pad, long frame) {
    for (const PadInput& input : pad) {
        if (input.frame != frame) continue;
        if (!platform::SetVirtualControllerInput(input.input.c_str(), input.value)) {
            std::fprintf(stderr, "%s: no controller input %s\n", program, input.input.c_str());
            return false;
        }
    }
    return true;
}

bool WriteDump(const std::string& path, long frame) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    WriteStageDump(out, frame);
    return std::fclose(out) == 0;
}

// The stage's effects and music for --audio.
bool ParseAudio(const char* mode, bool* sound, bool* music) {
    struct Mode {
        const char* name;
        bool sound, music;
    };
    constexpr Mode kModes[] = {
        {"off", false, false}, {"sound", true, false}, {"music", false, true}, {"all", true, true}};
    for (const Mode& m : kModes) {
        if (std::strcmp(m.name, mode) != 0) continue;
        *sound = m.sound;
        *music = m.music;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char program[] = "picoratta-run";
    voSystem::HeadlessRun run;
    std::string dumpPath;
    std::vector<voSystem::FrameFile> dumps;
    bool sound = false, music = false;
    std::vector<PadInput> pad;
    const auto stageOption = [&](const std::string& option, const char* value) {
        using voSystem::OwnOption;
        if (option == "--pad") {
            return ReadPad(program, value, &pad) ? OwnOption::taken : OwnOption::refused;
        }
        if (option == "--dump") {
            dumpPath = value;
            return OwnOption::taken;
        }
        if (option == "--dump-at") {
            voSystem::FrameFile dump;
            if (voSystem::ParseFrameAndPath(value, &dump.frame, &dump.path)) {
                dumps.push_back(dump);
                return OwnOption::taken;
            }
            std::fprintf(stderr, "%s: --dump-at wants FRAME:PATH\n", program);
            return OwnOption::refused;
        }
        if (option != "--audio") return OwnOption::unknown;
        if (ParseAudio(value, &sound, &music)) return OwnOption::taken;
        std::fprintf(stderr, "%s: --audio wants off, sound, music or all\n", program);
        return OwnOption::refused;
    };
    if (!voSystem::ParseRunOptions(argc, argv, program, &run, stageOption)) return 2;
    char* gameArgs[] = {argv[0], nullptr};
    SetStageAudio(sound, music);
    if (!voSystem::StartUp(1, gameArgs, false, stageGame, run.seeded ? &run.seed : nullptr)) {
        std::fprintf(stderr, "%s: the game did not start\n", program);
        return 1;
    }
    if (!pad.empty()) {
        platform::ConfigureGamepads(true, false);
        if (!platform::AttachVirtualController() || !SetPad(program, pad, 1)) {
            std::fprintf(stderr, "%s: no virtual game controller\n", program);
            return 1;
        }
    }
    // After each frame: its dumps, then the controller as the next frame finds it.
    const auto dumpAt = [&](long frame) {
        if (!SetPad(program, pad, frame + 1)) return false;
        bool written = true;
        for (const voSystem::FrameFile& dump : dumps) {
            if (dump.frame != frame || WriteDump(dump.path, frame)) continue;
            std::fprintf(stderr, "%s: cannot write %s\n", program, dump.path.c_str());
            written = false;
        }
        return written;
    };
    bool saved = true;
    const long frame = voSystem::RunFrames(program, run, &saved, dumpAt);
    if (!dumpPath.empty() && !WriteDump(dumpPath, frame)) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, dumpPath.c_str());
        return 1;
    }
    return saved ? 0 : 1;
}
