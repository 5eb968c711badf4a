// picoratta-run: plays the stage headless through the game's own start-up and
// message loop, without waiting out the frame periods, from a scripted input
// timeline, and writes screenshots and a state dump.
//
//   picoratta-run --frames N [--seed S] [--keys FILE] [--shot FRAME:PATH]...
//                 [--dump PATH] [--dump-at FRAME:PATH]...
//                 [--audio off|sound|music|all] [--pace fast|real]
//
// --dump writes the state at the end, --dump-at after the given frame.
// The run is silent unless --audio asks for the effects, the music or both
// (the audio tests want them with --pace real). The other options and the
// script are the frame runner's (system/headless_run.h).
// The stage files come from the working folder, the pictures from this
// executable's folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/stage_dump.h"
#include "game/stage_frame.h"
#include "stage/stage_sound.h"
#include "system/entry.h"
#include "system/headless_run.h"

namespace {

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
    const auto stageOption = [&](const std::string& option, const char* value) {
        using voSystem::OwnOption;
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
    const auto dumpAt = [&](long frame) {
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
