// picoratta-run: plays the stage headless through the game's own start-up and
// message loop, without waiting out the frame periods, from a scripted key
// timeline, and writes screenshots and a state dump.
//
//   picoratta-run --frames N [--seed S] [--keys FILE] [--shot FRAME:PATH]...
//                 [--dump PATH] [--dump-at FRAME:PATH]...
//                 [--audio off|sound|music|all] [--pace fast|real]
//
// --dump writes the state at the end, --dump-at after the given frame.
// The run is silent unless --audio asks for the effects, the music or both;
// --pace real waits out every frame period as the game does, so what is
// heard keeps time with the frames (the audio tests need both).
//
// Key lines are "FRAME KEY down|up"; KEY is Up, Down, Left, Right, C, V,
// Escape or a virtual-key number. Each becomes a key message queued before
// that frame's pass. Frames count from 1. The stage files come from the
// working folder, the pictures from this executable's folder.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/screenshot.h"
#include "game/stage_dump.h"
#include "game/stage_frame.h"
#include "platform/messages.h"
#include "stage/stage_sound.h"
#include "system/entry.h"
#include "system/services.h"
#include "system/shell.h"

namespace {

constexpr int kLongestLine = 256;
constexpr long kMostFrames = 10000000;

struct KeyEvent {
    long frame;
    int virtualKey;
    bool down;
};

struct Shot {
    long frame;
    std::string path;
};

struct Options {
    long frames = 0;
    bool seeded = false;
    uint32_t seed = 0;
    std::vector<KeyEvent> keys;
    std::vector<Shot> shots;
    std::vector<Shot> dumps;
    std::string dumpPath;
    bool sound = false;
    bool music = false;
    bool realTime = false;
};

bool ParseLong(const char* text, long low, long high, long* value) {
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

int KeyCode(const char* name) {
    struct Named {
        const char* name;
        int code;
    };
    constexpr Named kNames[] = {{"Left", VK_LEFT},    {"Up", VK_UP}, {"Right", VK_RIGHT},
                                {"Down", VK_DOWN},    {"C", 'C'},    {"V", 'V'},
                                {"Escape", VK_ESCAPE}};
    for (const Named& named : kNames) {
        if (std::strcmp(named.name, name) == 0) return named.code;
    }
    long code = 0;
    return ParseLong(name, 1, 255, &code) ? static_cast<int>(code) : -1;
}

bool ReadKeys(const char* path, std::vector<KeyEvent>* keys) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::fprintf(stderr, "picoratta-run: cannot read %s\n", path);
        return false;
    }
    char line[kLongestLine];
    int number = 0;
    bool good = true;
    while (good && std::fgets(line, sizeof line, file) != nullptr) {
        ++number;
        if (std::strchr(line, '\n') == nullptr && !std::feof(file)) {
            std::fprintf(stderr, "picoratta-run: %s:%d: line too long\n", path, number);
            good = false;
            break;
        }
        char frameText[32], keyText[32], stateText[32];
        int fields = std::sscanf(line, "%31s %31s %31s", frameText, keyText, stateText);
        if (fields <= 0 || frameText[0] == '#') continue;  // blank or comment
        KeyEvent event = {};
        event.virtualKey = fields == 3 ? KeyCode(keyText) : -1;
        bool down = fields == 3 && std::strcmp(stateText, "down") == 0;
        bool up = fields == 3 && std::strcmp(stateText, "up") == 0;
        if (!ParseLong(frameText, 1, kMostFrames, &event.frame) || event.virtualKey < 0 ||
            !(down || up)) {
            std::fprintf(stderr, "picoratta-run: %s:%d: expected FRAME KEY down|up\n", path,
                         number);
            good = false;
            break;
        }
        event.down = down;
        keys->push_back(event);
    }
    std::fclose(file);
    return good;
}

bool ParseAudio(const char* mode, Options* options) {
    struct Mode {
        const char* name;
        bool sound, music;
    };
    constexpr Mode kModes[] = {
        {"off", false, false}, {"sound", true, false}, {"music", false, true}, {"all", true, true}};
    for (const Mode& m : kModes) {
        if (std::strcmp(m.name, mode) != 0) continue;
        options->sound = m.sound;
        options->music = m.music;
        return true;
    }
    return false;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "picoratta-run: %s needs a value\n", option.c_str());
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
        if (option == "--frames" && ParseLong(value, 0, kMostFrames, &number)) {
            options->frames = number;
        } else if (option == "--seed" && ParseLong(value, 0, UINT32_MAX, &number)) {
            options->seeded = true;
            options->seed = static_cast<uint32_t>(number);
        } else if (option == "--keys") {
            if (!ReadKeys(value, &options->keys)) return false;
        } else if (option == "--shot" || option == "--dump-at") {
            const char* colon = std::strchr(value, ':');
            std::string frameText(value, colon ? colon - value : 0);
            Shot shot;
            if (colon == nullptr || colon[1] == '\0' ||
                !ParseLong(frameText.c_str(), 1, kMostFrames, &shot.frame)) {
                std::fprintf(stderr, "picoratta-run: %s wants FRAME:PATH\n", option.c_str());
                return false;
            }
            shot.path = colon + 1;
            (option == "--shot" ? options->shots : options->dumps).push_back(shot);
        } else if (option == "--dump") {
            options->dumpPath = value;
        } else if (option == "--audio") {
            if (!ParseAudio(value, options)) {
                std::fprintf(stderr, "picoratta-run: --audio wants off, sound, music or all\n");
                return false;
            }
        } else if (option == "--pace" &&
                   (std::strcmp(value, "fast") == 0 || std::strcmp(value, "real") == 0)) {
            options->realTime = std::strcmp(value, "real") == 0;
        } else {
            std::fprintf(stderr, "picoratta-run: bad option %s %s\n", option.c_str(), value);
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

// The screenshot writer takes names relative to the program's folder.
bool SaveShot(const std::string& path) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::absolute(path, error);
    std::filesystem::path relative =
        std::filesystem::relative(target, voSystem::ModuleFolder(0), error);
    if (error || relative.empty()) return false;
    return voDraw::SaveScreenshot(relative.string().c_str(), 800, 600) == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    char* gameArgs[] = {argv[0], nullptr};
    SetStageAudio(options.sound, options.music);
    if (!voSystem::StartUp(1, gameArgs, false, stageGame,
                           options.seeded ? &options.seed : nullptr)) {
        std::fprintf(stderr, "picoratta-run: the game did not start\n");
        return 1;
    }
    voSystem::SetFrameWaitSkipped(!options.realTime);
    voSystem::PostMessage(WM_ACTIVATEAPP, 1, 0);
    long frame = 0;
    bool running = true;
    bool shotsSaved = true;
    while (running && frame < options.frames) {
        ++frame;
        for (const KeyEvent& key : options.keys) {
            if (key.frame != frame) continue;
            voSystem::PostMessage(key.down ? WM_KEYDOWN : WM_KEYUP,
                                  static_cast<uintptr_t>(key.virtualKey), key.down ? 0 : 1L << 31);
        }
        running = voSystem::RunMessagesThenFramePass();
        for (const Shot& shot : options.shots) {
            if (shot.frame == frame && !SaveShot(shot.path)) {
                std::fprintf(stderr, "picoratta-run: screenshot %s failed\n", shot.path.c_str());
                shotsSaved = false;
            }
        }
        for (const Shot& dump : options.dumps) {
            if (dump.frame == frame && !WriteDump(dump.path, frame)) {
                std::fprintf(stderr, "picoratta-run: cannot write %s\n", dump.path.c_str());
                shotsSaved = false;
            }
        }
    }
    if (!running) --frame;  // the pass that took WM_QUIT ran no frame
    if (!options.dumpPath.empty() && !WriteDump(options.dumpPath, frame)) {
        std::fprintf(stderr, "picoratta-run: cannot write %s\n", options.dumpPath.c_str());
        return 1;
    }
    return shotsSaved ? 0 : 1;
}
