// picoratta-run: plays the stage headless through the game's own start-up and
// message loop, without waiting out the frame periods, from a scripted input
// timeline, and writes screenshots and a state dump.
//
//   picoratta-run --frames N [--seed S] [--keys FILE] [--pad FILE]
//                 [--shot FRAME:PATH]... [--dump PATH] [--dump-at FRAME:PATH]...
//                 [--audio off|sound|music|all] [--pace fast|real]
//                 [--monkey SEED [--monkey-stage start|whole]]
//
// --dump writes the state at the end, --dump-at after the given frame.
// --pad plays a virtual game controller from lines "FRAME INPUT VALUE": INPUT
// is an SDL controller button (a, b, back, start, dpleft, ...) with down|up,
// or an axis (leftx, lefty) with a number; each is set before that frame.
// The run is silent unless --audio asks for the effects, the music or both
// (the audio tests want them with --pace real). The other options and the
// script are the frame runner's (system/headless_run.h).
// --monkey plays a random key timeline from SEED (also the game's seed unless
// --seed is given) after the scripted input and checks the stage's invariants
// after every frame; the first one broken is reported and the run ends with
// status 4. --monkey-stage first writes random stage files from SEED into the
// working folder: only the start and boss screens, or the whole stage.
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
#include "monkey/monkey.h"
#include "platform/gamepad.h"
#include "platform/messages.h"
#include "stage/stage_sound.h"
#include "system/entry.h"
#include "system/headless_run.h"

namespace {

constexpr int kInvariantBroken = 4;

struct Monkey {
    bool on = false;
    uint32_t seed = 0;
    bool randomStage = false;
    monkey::Stage stage = monkey::Stage::kStartOnly;
};

struct PadInput {
    long frame;
    std::string input;
    int value;
};

bool ReadPad(const char* program, const char* path, std::vector<PadInput>* pad) {
    return voSystem::ReadScriptLines(program, path, "FRAME INPUT VALUE", [&](const char* line) {
        char frameText[32], inputText[32], valueText[32];
        if (std::sscanf(line, "%31s %31s %31s", frameText, inputText, valueText) != 3) {
            return false;
        }
        PadInput input = {};
        long value = 0;
        if (std::strcmp(valueText, "down") == 0) {
            value = 1;
        } else if (std::strcmp(valueText, "up") != 0 &&
                   !voSystem::ParseLong(valueText, -32768, 32767, &value)) {
            return false;
        }
        if (!voSystem::ParseLong(frameText, 1, voSystem::kMostScriptFrames, &input.frame)) {
            return false;
        }
        input.input = inputText;
        input.value = static_cast<int>(value);
        pad->push_back(input);
        return true;
    });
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
    Monkey play;
    const auto stageOption = [&](const std::string& option, const char* value) {
        using voSystem::OwnOption;
        if (option == "--pad") {
            return ReadPad(program, value, &pad) ? OwnOption::kTaken : OwnOption::kRefused;
        }
        if (option == "--dump") {
            dumpPath = value;
            return OwnOption::kTaken;
        }
        if (option == "--dump-at") {
            voSystem::FrameFile dump;
            if (voSystem::ParseFrameAndPath(value, &dump.frame, &dump.path)) {
                dumps.push_back(dump);
                return OwnOption::kTaken;
            }
            std::fprintf(stderr, "%s: --dump-at wants FRAME:PATH\n", program);
            return OwnOption::kRefused;
        }
        long number = 0;
        if (option == "--monkey") {
            if (voSystem::ParseLong(value, 0, UINT32_MAX, &number)) {
                play.on = true;
                play.seed = static_cast<uint32_t>(number);
                return OwnOption::kTaken;
            }
            std::fprintf(stderr, "%s: --monkey wants a seed\n", program);
            return OwnOption::kRefused;
        }
        if (option == "--monkey-stage") {
            play.randomStage = true;
            if (std::strcmp(value, "start") == 0) return OwnOption::kTaken;
            play.stage = monkey::Stage::kWhole;
            if (std::strcmp(value, "whole") == 0) return OwnOption::kTaken;
            std::fprintf(stderr, "%s: --monkey-stage wants start or whole\n", program);
            return OwnOption::kRefused;
        }
        if (option != "--audio") return OwnOption::kUnknown;
        if (ParseAudio(value, &sound, &music)) return OwnOption::kTaken;
        std::fprintf(stderr, "%s: --audio wants off, sound, music or all\n", program);
        return OwnOption::kRefused;
    };
    if (!voSystem::ParseRunOptions(argc, argv, program, &run, stageOption)) return 2;
    if (play.randomStage && !play.on) {
        std::fprintf(stderr, "%s: --monkey-stage needs --monkey\n", program);
        return 2;
    }
    if (play.on) {
        if (play.randomStage && !monkey::WriteRandomStage(play.seed, play.stage)) {
            std::fprintf(stderr, "%s: cannot write the random stage files\n", program);
            return 1;
        }
        for (const monkey::KeyChange& key : monkey::RandomKeys(play.seed, run.frames)) {
            run.input.push_back({key.frame, key.down ? WM_KEYDOWN : WM_KEYUP,
                                 static_cast<uintptr_t>(key.virtualKey), key.down ? 0 : 1L << 31});
        }
        if (!run.seeded) run.seed = play.seed;
        run.seeded = true;
    }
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
    // After each frame: the invariants, its dumps, then the controller as the
    // next frame finds it.
    bool broken = false;
    const auto dumpAt = [&](long frame) {
        if (play.on && !broken) {
            const std::string what = monkey::BrokenInvariant();
            broken = !what.empty();
            if (broken)
                std::fprintf(stderr, "%s: monkey %u, frame %ld: %s\n", program, play.seed, frame,
                             what.c_str());
        }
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
    if (broken) return kInvariantBroken;
    return saved ? 0 : 1;
}
