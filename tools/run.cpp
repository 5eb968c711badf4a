// picoratta-run: plays the stage headless through the game's own start-up and
// message loop, without waiting out the frame periods, from a scripted key
// timeline, and writes screenshots and a state dump.
//
//   picoratta-run --frames N [--seed S] [--keys FILE] [--pad FILE]
//                 [--shot FRAME:PATH]... [--dump PATH]
//
// A shot path ending in .png is written as PNG, others as BMP.
// Key lines are "FRAME KEY down|up"; KEY is Up, Down, Left, Right, C, V,
// Escape or a virtual-key number. Each becomes a key message queued before
// that frame's pass. Pad lines "FRAME INPUT VALUE" work a virtual game
// controller instead: INPUT is an SDL controller button (a, b, back, start,
// dpleft, ...) with down|up, or an axis (leftx, lefty) with a number. Frames
// count from 1. The stage files come from the
// working folder, the pictures from this executable's folder.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/dragon.h"
#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "actors/items.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "actors/screen_change.h"
#include "draw/screenshot.h"
#include "game/stage_frame.h"
#include "platform/gamepad.h"
#include "platform/screenshot_file.h"
#include "stage/camera.h"
#include "system/entry.h"
#include "system/error_box.h"
#include "system/frame_clock.h"
#include "system/services.h"
#include "system/shell.h"

namespace {

constexpr uint32_t kActivateApp = 0x001C;
constexpr uint32_t kKeyDownMessage = 0x0100;
constexpr uint32_t kKeyUpMessage = 0x0101;
constexpr int kLongestLine = 256;
constexpr long kMostFrames = 10000000;

struct KeyEvent {
    long frame;
    int virtualKey;
    bool down;
};

struct PadEvent {
    long frame;
    std::string input;
    int value;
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
    std::vector<PadEvent> pad;
    std::vector<Shot> shots;
    std::string dumpPath;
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
    constexpr Named kNames[] = {{"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40},
                                {"C", 67},    {"V", 86},  {"Escape", 27}};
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

bool ReadPad(const char* path, std::vector<PadEvent>* pad) {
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
        char frameText[32], inputText[32], valueText[32];
        int fields = std::sscanf(line, "%31s %31s %31s", frameText, inputText, valueText);
        if (fields <= 0 || frameText[0] == '#') continue;  // blank or comment
        PadEvent event = {};
        long value = 0;
        bool known = fields == 3;
        if (known && std::strcmp(valueText, "down") == 0) {
            value = 1;
        } else if (known && std::strcmp(valueText, "up") != 0) {
            known = ParseLong(valueText, -32768, 32767, &value);
        }
        if (!known || !ParseLong(frameText, 1, kMostFrames, &event.frame)) {
            std::fprintf(stderr, "picoratta-run: %s:%d: expected FRAME INPUT VALUE\n", path,
                         number);
            good = false;
            break;
        }
        event.input = inputText;
        event.value = static_cast<int>(value);
        pad->push_back(event);
    }
    std::fclose(file);
    return good;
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
        } else if (option == "--pad") {
            if (!ReadPad(value, &options->pad)) return false;
        } else if (option == "--shot") {
            const char* colon = std::strchr(value, ':');
            std::string frameText(value, colon ? colon - value : 0);
            Shot shot;
            if (colon == nullptr || colon[1] == '\0' ||
                !ParseLong(frameText.c_str(), 1, kMostFrames, &shot.frame)) {
                std::fprintf(stderr, "picoratta-run: --shot wants FRAME:PATH\n");
                return false;
            }
            shot.path = colon + 1;
            options->shots.push_back(shot);
        } else if (option == "--dump") {
            options->dumpPath = value;
        } else {
            std::fprintf(stderr, "picoratta-run: bad option %s %s\n", option.c_str(), value);
            return false;
        }
    }
    return true;
}

void WriteMember(std::FILE* out, int i) {
    std::fprintf(out, "{\"state\": %d, \"x\": %.9g, \"y\": %.9g, \"formationSlot\": %d}",
                 memberState[i], members[i].x, members[i].y, formationSlot[i]);
}

// The live records of each enemy kind, {index, state, x, y} each.
template <class Enemy>
void WriteEnemyTable(std::FILE* out, const char* name, const Enemy (&table)[kEnemyRecords]) {
    std::fprintf(out, "\"%s\": [", name);
    bool first = true;
    for (int i = 0; i < kEnemyRecords; ++i) {
        const Enemy& e = table[i];
        if (e.state == kEnemyFree) continue;
        std::fprintf(out, "%s{\"index\": %d, \"state\": %d, \"x\": %.9g, \"y\": %.9g}",
                     first ? "" : ", ", i, e.state, e.x, e.y);
        first = false;
    }
    std::fprintf(out, "]");
}

void WriteEnemies(std::FILE* out) {
    std::fprintf(out, "{");
    WriteEnemyTable(out, "A", enemyTableA);
    std::fprintf(out, ", ");
    WriteEnemyTable(out, "B", enemyTableB);
    std::fprintf(out, ", ");
    WriteEnemyTable(out, "C", enemyTableC);
    std::fprintf(out, ", ");
    WriteEnemyTable(out, "D", enemyTableD);
    std::fprintf(out, "}");
}

void WriteItems(std::FILE* out) {
    std::fprintf(out, "[");
    bool first = true;
    for (const Item& item : itemTable) {
        if (!item.inUse) continue;
        std::fprintf(out, "%s{\"x\": %.17g, \"y\": %.17g, \"type\": %d}", first ? "" : ", ", item.x,
                     item.y, item.type);
        first = false;
    }
    std::fprintf(out, "]");
}

void WriteDragon(std::FILE* out) {
    std::fprintf(out, "{\"phase\": %d, \"step\": %d, \"dragonHp\": %d}", dragon.phase, dragon.step,
                 dragon.dragonHp);
}

bool WriteDump(const std::string& path, long frame) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::fprintf(out, "{\"frame\": %ld,\n", frame);
    std::fprintf(out,
                 " \"hero\": {\"x\": %.9g, \"y\": %.9g, \"hitPoints\": %d, \"facing\": %d, "
                 "\"control\": %d, \"attacking\": %d},\n",
                 hero.x, hero.y, hero.hitPoints, hero.facing, hero.control, hero.attacking);
    std::fprintf(out,
                 " \"pi_x\": %d, \"pi_y\": %d, \"scrollX\": %.9g, \"scrollY\": %.9g, "
                 "\"transitionDir\": %d,\n",
                 pi_x, pi_y, scrollX, scrollY, transitionDir);
    std::fprintf(out, " \"members\": [");
    for (int i = 0; i < kPartySize; ++i) {
        if (i > 0) std::fprintf(out, ", ");
        WriteMember(out, i);
    }
    std::fprintf(out, "],\n \"enemies\": ");
    WriteEnemies(out);
    std::fprintf(out, ",\n \"items\": ");
    WriteItems(out);
    std::fprintf(out, ",\n \"projectiles\": %d,\n \"bossActive\": %d,\n \"dragon\": ",
                 CountProjectiles(), bossActive);
    WriteDragon(out);
    std::fprintf(out, ",\n \"errorFlag\": %d}\n", voSystem::errorFlag);
    return std::fclose(out) == 0;
}

// The screenshot writer takes names relative to the program's folder; a
// name ending in .png is the picture as the window shows it, as PNG.
bool SaveShot(const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        return platform::WritePicturePng(path);
    }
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
    if (!voSystem::StartUp(1, gameArgs, false, stageGame,
                           options.seeded ? &options.seed : nullptr)) {
        std::fprintf(stderr, "picoratta-run: the game did not start\n");
        return 1;
    }
    voSystem::SetFrameWaitSkipped(true);
    voSystem::PostMessage(kActivateApp, 1, 0);
    if (!options.pad.empty()) {
        platform::ConfigureGamepads(true, false);
        if (!platform::AttachVirtualController()) {
            std::fprintf(stderr, "picoratta-run: no virtual game controller\n");
            return 1;
        }
    }
    long frame = 0;
    bool running = true;
    bool shotsSaved = true;
    while (running && frame < options.frames) {
        ++frame;
        for (const KeyEvent& key : options.keys) {
            if (key.frame != frame) continue;
            voSystem::PostMessage(key.down ? kKeyDownMessage : kKeyUpMessage,
                                  static_cast<uintptr_t>(key.virtualKey), key.down ? 0 : 1L << 31);
        }
        for (const PadEvent& input : options.pad) {
            if (input.frame == frame &&
                !platform::SetVirtualControllerInput(input.input.c_str(), input.value)) {
                std::fprintf(stderr, "picoratta-run: no controller input %s\n",
                             input.input.c_str());
                return 2;
            }
        }
        running = voSystem::RunMessagesThenFramePass();
        for (const Shot& shot : options.shots) {
            if (shot.frame == frame && !SaveShot(shot.path)) {
                std::fprintf(stderr, "picoratta-run: screenshot %s failed\n", shot.path.c_str());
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
