// picoratta-run: plays the stage headless through the game's own start-up and
// message loop, without waiting out the frame periods, from a scripted input
// timeline, and writes screenshots and a state dump.
//
//   picoratta-run --frames N [--seed S] [--keys FILE] [--shot FRAME:PATH]...
//                 [--dump PATH] [--audio off|sound|music|all] [--pace fast|real]
//
// The run is silent unless --audio asks for the effects, the music or both
// (the audio tests want them with --pace real). The other options and the
// script are the frame runner's (system/headless_run.h).
// The stage files come from the working folder, the pictures from this
// executable's folder.
#include <cstdio>
#include <cstring>
#include <string>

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
#include "game/stage_frame.h"
#include "stage/camera.h"
#include "stage/stage_sound.h"
#include "system/entry.h"
#include "system/error_box.h"
#include "system/headless_run.h"

namespace {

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
    bool sound = false, music = false;
    const auto stageOption = [&](const std::string& option, const char* value) {
        using voSystem::OwnOption;
        if (option == "--dump") {
            dumpPath = value;
            return OwnOption::taken;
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
    bool shotsSaved = true;
    const long frame = voSystem::RunFrames(program, run, &shotsSaved);
    if (!dumpPath.empty() && !WriteDump(dumpPath, frame)) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, dumpPath.c_str());
        return 1;
    }
    return shotsSaved ? 0 : 1;
}
