// Whole stage frame passes as the game runs them (everything but the frame
// wait), beside a plain copy of one 800 x 600 x 2 frame measured the same way:
// each copy follows a stage frame's own memory traffic, as every stage frame
// follows the one before. StageFrameBusy: the generated stage's screen with
// the most enemies, all four kinds live around the standing hero, missiles in
// flight. StageFrameBoss: the dragon's breath. The hero's hit points are
// restored between frames, so the fight goes on for as long as it is timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "actors/dragon.h"
#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "actors/screen_change.h"
#include "game/stage_frame.h"
#include "game/stage_loading.h"
#include "platform/window.h"
#include "stage/camera.h"
#include "stage/stage_files.h"
#include "system/entry.h"
#include "system/services.h"
#include "system/shell.h"

namespace {

constexpr uint32_t kSeed = 11;
constexpr uint32_t kActivateApp = 0x001C;
constexpr int kWarmUpFrames = 300;  // the enemies close in, the archers start shooting
constexpr int kBreathPhase = 4;
constexpr int kMostFramesToBreath = 20000;
constexpr size_t kFrameBytes = 800 * 600 * 2;

// The game started as the frame runner starts it: the stage folder is the
// program's own, whose number files are read from the working folder.
bool StartStage() {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VO_MESSAGE_BOXES", "stderr", 0);
        std::error_code error;
        std::filesystem::current_path(voSystem::ModuleFolder(0), error);
        if (platform::HasMainWindow()) platform::DestroyMainWindow();
        char name[] = "picoratta-bench";
        char* args[] = {name, nullptr};
        if (!voSystem::StartUp(1, args, false, stageGame, &kSeed)) return false;
        voSystem::SetFrameWaitSkipped(true);
        voSystem::PostMessage(kActivateApp, 1, 0);
        return voSystem::RunMessagesThenFramePass();
    }();
    return started;
}

void Pass() {
    hero.hitPoints = kMaxHitPoints;
    voSystem::RunMessagesThenFramePass();
}

template <class Enemy>
int Live(const Enemy (&table)[kEnemyRecords]) {
    int n = 0;
    for (const Enemy& e : table) n += e.state != kEnemyFree && e.state != kEnemyDefeated;
    return n;
}

template <class Enemy>
void Free(Enemy (&table)[kEnemyRecords]) {
    for (Enemy& e : table) e.state = kEnemyFree;
}

// A map pixel with open ground for the hero around it, nearest the centre of
// screen (sx, sy).
bool OpenGround(int sx, int sy, int* x, int* y) {
    constexpr int kClearance = 40;
    const int cx = sx * kScreenWidth + kScreenWidth / 2;
    const int cy = sy * kScreenHeight + kScreenHeight / 2;
    for (int radius = 0; radius < kScreenHeight / 2; radius += kTileSize) {
        for (int dy = -radius; dy <= radius; dy += kTileSize) {
            for (int dx = -radius; dx <= radius; dx += kTileSize) {
                bool open = true;
                for (int by = -kClearance; by <= kClearance && open; by += kTileSize) {
                    for (int bx = -kClearance; bx <= kClearance && open; bx += kTileSize) {
                        open = !TerrainBlocked(cx + dx + bx, cy + dy + by, true);
                    }
                }
                if (open) {
                    *x = cx + dx;
                    *y = cy + dy;
                    return true;
                }
            }
        }
    }
    return false;
}

// Puts the view, the hero and the party on screen (sx, sy) with its enemies
// freshly spawned, as a finished screen change would.
bool MoveTo(int sx, int sy) {
    int x = 0, y = 0;
    if (!OpenGround(sx, sy, &x, &y)) return false;
    Free(enemyTableA);
    Free(enemyTableB);
    Free(enemyTableC);
    Free(enemyTableD);
    pi_x = sx;
    pi_y = sy;
    scrollX = static_cast<float>(sx * kScreenWidth);
    scrollY = static_cast<float>(sy * kScreenHeight);
    scrollVelX = scrollVelY = 0;
    transitionDir = 0;
    PlaceHero(static_cast<float>(x), static_cast<float>(y));
    for (int m = 0; m < kPartySize; ++m) {
        PlaceMember(m, static_cast<float>(x - 40 + 40 * m), static_cast<float>(y + 48));
    }
    SpawnScreenEnemies();
    return true;
}

// The screen whose placements hold the most enemies, of all four kinds.
void BusiestScreen(int* bestX, int* bestY) {
    int most = -1;
    for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
            int kinds[4] = {};
            for (int r = 0; r < kScreenTileRows; ++r) {
                for (int c = 0; c < kScreenTileColumns; ++c) {
                    const int code =
                        placementLayer[sy * kScreenTileRows + r][sx * kScreenTileColumns + c];
                    if (code >= 5 && code <= 8) ++kinds[code - 5];
                }
            }
            const int count = kinds[0] + kinds[1] + kinds[2] + kinds[3];
            const bool allKinds = kinds[0] && kinds[1] && kinds[2] && kinds[3];
            if (allKinds && count > most) {
                most = count;
                *bestX = sx;
                *bestY = sy;
            }
        }
    }
}

bool EnterBusyFight() {
    static bool entered = false;
    if (!StartStage()) return false;
    if (entered && !bossActive) return true;
    int sx = 0, sy = 0;
    BusiestScreen(&sx, &sy);
    bossActive = 0;
    if (!MoveTo(sx, sy)) return false;
    for (int i = 0; i < kWarmUpFrames; ++i) Pass();
    entered = true;
    return true;
}

void CountFight(benchmark::State& state, double live[4], double missiles) {
    const double n = static_cast<double>(state.iterations());
    state.counters["enemiesA"] = live[0] / n;
    state.counters["enemiesB"] = live[1] / n;
    state.counters["enemiesC"] = live[2] / n;
    state.counters["enemiesD"] = live[3] / n;
    state.counters["missiles"] = missiles / n;
}

void StageFrameBusy(benchmark::State& state) {
    if (!EnterBusyFight()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    double live[4] = {}, missiles = 0;
    for (auto _ : state) {
        Pass();
        state.PauseTiming();
        live[0] += Live(enemyTableA);
        live[1] += Live(enemyTableB);
        live[2] += Live(enemyTableC);
        live[3] += Live(enemyTableD);
        missiles += CountProjectiles();
        hero.hitPoints = kMaxHitPoints;
        state.ResumeTiming();
    }
    CountFight(state, live, missiles);
}

void StageFrameBoss(benchmark::State& state) {
    if (!StartStage() || !MoveTo(BossScreen(), BossScreen())) {
        state.SkipWithError("the stage did not start");
        return;
    }
    bossActive = 1;
    int breathFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; dragon.phase != kBreathPhase && i < kMostFramesToBreath; ++i) Pass();
        hero.hitPoints = kMaxHitPoints;
        state.ResumeTiming();
        Pass();
        breathFrames += dragon.phase == kBreathPhase;
    }
    if (breathFrames == 0) state.SkipWithError("the dragon never breathed");
    state.counters["breathShare"] = breathFrames / static_cast<double>(state.iterations());
}

void FrameMemcpy(benchmark::State& state) {
    if (!EnterBusyFight()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
    for (auto _ : state) {
        state.PauseTiming();
        Pass();
        state.ResumeTiming();
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(StageFrameBusy)->Name("StageFrameBusy/vo")->Unit(benchmark::kMicrosecond);
BENCHMARK(StageFrameBoss)->Name("StageFrameBoss/vo")->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameMemcpy)->Name("FrameMemcpy/memcpy")->Unit(benchmark::kMicrosecond);
