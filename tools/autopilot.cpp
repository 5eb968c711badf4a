// picoratta-autopilot: plays the stage headless from the start screen to the
// dragon and writes the keys it pressed as a key script for picoratta-run,
// which replays the same game frame for frame:
//
//   picoratta-autopilot --frames N --seed S --keys FILE [--defeats FILE] [--trace K]
//
// It walks the hero along the terrain from screen to screen on the one road
// to the boss screen, calls the party, and flings a waiting companion at an
// enemy whenever one stands in line with it. It stops once the dragon's
// entrance is over (exit status 0), or when the hero has died or N frames
// have passed (exit status 3). Prints the last frame played; the
// defeats file lists the frames in which an enemy was defeated, the trace
// prints the state every K frames and at every lost hit point.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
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
#include "actors/screen_change.h"
#include "game/stage_frame.h"
#include "platform/messages.h"
#include "stage/camera.h"
#include "stage/stage_files.h"
#include "stage/truncate.h"
#include "system/entry.h"
#include "system/frame_clock.h"

namespace {

enum Key { kLeft, kUp, kRight, kDown, kC, kV, kKeys };
constexpr int kVirtualKeys[kKeys] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 'C', 'V'};
constexpr const char* kKeyNames[kKeys] = {"Left", "Up", "Right", "Down", "C", "V"};

// Keys held in this frame, and the script of every change.
struct Keyboard {
    bool held[kKeys] = {};
    bool wanted[kKeys] = {};
    std::string script;

    void Post(long frame) {
        for (int k = 0; k < kKeys; ++k) {
            if (wanted[k] == held[k]) continue;
            held[k] = wanted[k];
            voSystem::PostMessage(held[k] ? WM_KEYDOWN : WM_KEYUP,
                                  static_cast<uintptr_t>(kVirtualKeys[k]), held[k] ? 0 : 1L << 31);
            script += std::to_string(frame) + " " + kKeyNames[k] + (held[k] ? " down\n" : " up\n");
        }
    }
    void Arrows(int dx, int dy) {
        wanted[kLeft] = dx < 0;
        wanted[kRight] = dx > 0;
        wanted[kUp] = dy < 0;
        wanted[kDown] = dy > 0;
    }
};

// The hero's eighteen foot samples at window position (x, y), all open.
bool HeroFits(float x, float y) {
    const int sx = Truncate(x + scrollX - kFieldLeft);
    const int sy = Truncate(y + scrollY - kFieldTop);
    for (int dx = 28; dx <= 68; dx += 8) {
        if (TerrainBlocked(sx + dx, sy + 48, true) || TerrainBlocked(sx + dx, sy + 72, true))
            return false;
    }
    for (int dy = 52; dy <= 68; dy += 8) {
        if (TerrainBlocked(sx + 24, sy + dy, true) || TerrainBlocked(sx + 72, sy + dy, true))
            return false;
    }
    return true;
}

// A grid of hero positions over the screen in view, 8 pixels apart.
constexpr int kStep = 8;
constexpr int kLeftMost = -40, kTopMost = -48;
constexpr int kColumns = 100, kRows = 78;
float GridX(int c) {
    return static_cast<float>(kLeftMost + kStep * c);
}
float GridY(int r) {
    return static_cast<float>(kTopMost + kStep * r);
}

// Exits along the one road to the boss screen, by screen: 0 right, 1 down,
// 2 left, -1 none.
constexpr int kExits[3][3] = {
    // [pi_y][pi_x]
    {0, 0, 1},
    {1, 2, 2},
    {0, 0, -1},
};

bool AtExit(int exit, float x, float y) {
    switch (exit) {
        case 0:
            return x > 740;
        case 1:
            return y > 544;
        case 2:
            return x < -36;
    }
    return false;
}

struct Target {
    float x, y;
};

// Live enemies in view, by their window centres.
std::vector<Target> Enemies() {
    std::vector<Target> found;
    auto add = [&](float x, float y, int state) {
        if (state == kEnemyFree || state == kEnemyDefeated) return;
        found.push_back({x - scrollX + 24, y - scrollY + 24});
    };
    for (const EnemyA& e : enemyTableA) add(e.x, e.y, e.state);
    for (const EnemyB& e : enemyTableB) add(e.x, e.y, e.state);
    for (const EnemyA& e : enemyTableC) add(e.x, e.y, e.state);
    for (const EnemyD& e : enemyTableD) add(e.x, e.y, e.state);
    return found;
}

// The cheapest walk from the hero to the exit over the grid, steering clear
// of the enemies: each step costs its length plus a toll near an enemy.
std::vector<std::pair<float, float>> PlanPath(int exit) {
    static bool open[kRows][kColumns];
    static float toll[kRows][kColumns];
    static float cost[kRows][kColumns];
    static int from[kRows][kColumns];
    const std::vector<Target> enemies = Enemies();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            open[r][c] = HeroFits(GridX(c), GridY(r));
            toll[r][c] = 0;
            for (const Target& e : enemies) {
                const float d = std::hypot(GridX(c) + 48 - e.x, GridY(r) + 48 - e.y);
                if (d < 110) toll[r][c] += (110 - d) * 3;
            }
            cost[r][c] = 1e30f;
            from[r][c] = -1;
        }
    }
    int start = -1;
    float best = 1e9f;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const float d = std::hypot(GridX(c) - hero.x, GridY(r) - hero.y);
            if (open[r][c] && d < best) {
                best = d;
                start = r * kColumns + c;
            }
        }
    }
    if (start < 0) return {};
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    cost[start / kColumns][start % kColumns] = 0;
    from[start / kColumns][start % kColumns] = start;
    queue.push({0, start});
    int goal = -1;
    while (!queue.empty()) {
        const auto [c0, node] = queue.top();
        queue.pop();
        const int r = node / kColumns, c = node % kColumns;
        if (c0 > cost[r][c]) continue;
        if (AtExit(exit, GridX(c), GridY(r))) {
            goal = node;
            break;
        }
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int nr = r + dr, nc = c + dc;
                if ((dr == 0 && dc == 0) || nr < 0 || nr >= kRows || nc < 0 || nc >= kColumns)
                    continue;
                if (!open[nr][nc]) continue;
                if (dr != 0 && dc != 0 && (!open[r][nc] || !open[nr][c])) continue;
                const float next = c0 + (dr != 0 && dc != 0 ? 1.414f : 1.0f) + toll[nr][nc];
                if (next >= cost[nr][nc]) continue;
                cost[nr][nc] = next;
                from[nr][nc] = node;
                queue.push({next, nr * kColumns + nc});
            }
        }
    }
    std::vector<std::pair<float, float>> path;
    for (int p = goal; p >= 0 && p != start; p = from[p / kColumns][p % kColumns]) {
        path.insert(path.begin(), {GridX(p % kColumns), GridY(p / kColumns)});
    }
    return path;
}

// Facings 0 down, 1 right, 2 up, 3 left: the direction a member flies, and
// where the hammer's box lies from the hero's centre.
constexpr int kFly[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr int kStrike[4][2] = {{-36, 12}, {12, 36}, {36, -12}, {-12, -36}};
constexpr Key kFacingKey[4] = {kDown, kRight, kUp, kLeft};

// A throw: where the hero stands (its corner) and which way it faces.
struct Throw {
    float x, y;
    int facing;
};

bool FindThrow(Throw* out) {
    const std::vector<Target> enemies = Enemies();
    float best = 140;
    bool found = false;
    for (int m = 0; m < kPartySize; ++m) {
        const int state = memberState[m];
        if ((state != kMemberResting && state != kMemberWaiting) || members[m].hitFlag) continue;
        const float mx = members[m].x + 28, my = members[m].y + 28;
        for (int f = 0; f < 4; ++f) {
            for (const Target& e : enemies) {
                const float along = (e.x - mx) * kFly[f][0] + (e.y - my) * kFly[f][1];
                const float across = std::fabs((e.x - mx) * kFly[f][1] - (e.y - my) * kFly[f][0]);
                if (along < 30 || along > 260 || across > 20) continue;
                const float hx = mx - kStrike[f][0] - 48, hy = my - kStrike[f][1] - 48;
                const float d = std::hypot(hx - hero.x, hy - hero.y);
                if (d >= best || !HeroFits(hx, hy)) continue;
                best = d;
                *out = {hx, hy, f};
                found = true;
            }
        }
    }
    return found;
}

// The nearest healing item in view (window centre), if any.
bool NearestItem(Target* out) {
    float best = 260;
    bool found = false;
    for (const Item& i : itemTable) {
        if (!i.inUse) continue;
        const float x = static_cast<float>(i.x - scrollX + 24),
                    y = static_cast<float>(i.y - scrollY + 24);
        const float d = std::hypot(x - (hero.x + 48), y - (hero.y + 48));
        if (d < best && hero.hitPoints < kMaxHitPoints) {
            best = d;
            *out = {x, y};
            found = true;
        }
    }
    return found;
}

// Enemies lying defeated now, of every kind.
int DefeatedEnemies() {
    int n = 0;
    for (const EnemyA& e : enemyTableA) n += e.state == kEnemyDefeated;
    for (const EnemyB& e : enemyTableB) n += e.state == kEnemyDefeated;
    for (const EnemyA& e : enemyTableC) n += e.state == kEnemyDefeated;
    for (const EnemyD& e : enemyTableD) n += e.state == kEnemyDefeated;
    return n;
}

bool WriteText(const char* path, const std::string& text) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    std::fputs(text.c_str(), out);
    return std::fclose(out) == 0;
}

// Steps one frame toward the corner (x, y); true once there.
bool SteerTo(Keyboard& keys, float x, float y, float within) {
    const float dx = x - hero.x, dy = y - hero.y;
    if (std::fabs(dx) <= within && std::fabs(dy) <= within) {
        keys.Arrows(0, 0);
        return true;
    }
    keys.Arrows(std::fabs(dx) > within ? (dx > 0 ? 1 : -1) : 0,
                std::fabs(dy) > within ? (dy > 0 ? 1 : -1) : 0);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    uint32_t seed = 1;
    const char* keysPath = nullptr;
    long trace = 0;
    const char* defeatsPath = nullptr;
    for (int a = 1; a + 1 < argc; a += 2) {
        if (std::strcmp(argv[a], "--frames") == 0) frames = std::atol(argv[a + 1]);
        if (std::strcmp(argv[a], "--seed") == 0)
            seed = static_cast<uint32_t>(std::atol(argv[a + 1]));
        if (std::strcmp(argv[a], "--keys") == 0) keysPath = argv[a + 1];
        if (std::strcmp(argv[a], "--trace") == 0) trace = std::atol(argv[a + 1]);
        if (std::strcmp(argv[a], "--defeats") == 0) defeatsPath = argv[a + 1];
    }
    if (frames <= 0 || keysPath == nullptr) {
        std::fprintf(stderr, "usage: picoratta-autopilot --frames N --seed S --keys FILE\n");
        return 2;
    }
    char* gameArgs[] = {argv[0], nullptr};
    if (!voSystem::StartUp(1, gameArgs, false, stageGame, &seed)) return 1;
    voSystem::SetFrameWaitSkipped(true);
    voSystem::PostMessage(WM_ACTIVATEAPP, 1, 0);

    Keyboard keys;
    enum Mode { kWalk, kAim, kFace, kSettle, kSwing } mode = kWalk;
    Throw aim{};
    long modeStart = 0, lastPlan = -1000, lastThrow = -1000, entranceOver = 0;
    // A few throws on each screen, enough to clear the way, not to linger.
    constexpr int kThrowsPerScreen = 1;
    int throwScreenX = -1, throwScreenY = -1, throwsHere = 0;
    std::string defeats;
    int defeatedBefore = 0;
    Target item{};
    long itemSince = 0;  // a heal in view is fetched for a while
    std::vector<std::pair<float, float>> path;
    size_t next = 0;
    long frame = 0;
    bool running = true;
    while (running && frame < frames) {
        ++frame;
        for (bool& w : keys.wanted) w = false;
        const bool locked =
            transitionDir != kChangeNone || hero.transitionLock || hero.control != 1;
        const int exit = kExits[pi_y][pi_x];
        if (locked) {
            mode = kWalk;
            lastPlan = -1000;
        } else if (mode == kAim) {
            if (SteerTo(keys, aim.x, aim.y, 1.5f)) {
                mode = kFace;
                modeStart = frame;
            } else if (frame - modeStart > 90) {
                mode = kWalk;
            }
        } else if (mode == kFace) {
            keys.wanted[kFacingKey[aim.facing]] = frame - modeStart < 3;
            if (frame - modeStart >= 5) {
                mode = kSettle;
                modeStart = frame;
            }
        } else if (mode == kSettle) {
            keys.wanted[kC] = true;
            mode = kSwing;
            modeStart = frame;
        } else if (mode == kSwing) {
            if (frame - modeStart > 50) {
                mode = kWalk;
                lastThrow = frame;
                lastPlan = -1000;
            }
        } else {
            if (frame % 40 == 0) keys.wanted[kV] = true;
            if (pi_x != throwScreenX || pi_y != throwScreenY) {
                throwScreenX = pi_x;
                throwScreenY = pi_y;
                throwsHere = 0;
            }
            if (throwsHere < kThrowsPerScreen && frame - lastThrow > 60 && FindThrow(&aim)) {
                mode = kAim;
                modeStart = frame;
                ++throwsHere;
            } else if (exit >= 0 && NearestItem(&item) && frame - itemSince < 150) {
                SteerTo(keys, item.x - 48, item.y - 48, 4);
            } else if (exit >= 0) {
                if (!NearestItem(&item)) itemSince = frame;
                if (frame - lastPlan > 15) {
                    path = PlanPath(exit);
                    next = 0;
                    lastPlan = frame;
                }
                while (next < path.size() && std::fabs(path[next].first - hero.x) <= 3 &&
                       std::fabs(path[next].second - hero.y) <= 3)
                    ++next;
                if (next < path.size()) SteerTo(keys, path[next].first, path[next].second, 1.5f);
            } else {
                SteerTo(keys, 336, 380, 2);  // the boss screen: below the dragon's band
            }
        }
        keys.Post(frame);
        running = voSystem::RunMessagesThenFramePass();
        const int defeated = DefeatedEnemies();
        if (defeated > defeatedBefore) {
            for (int k = defeatedBefore; k < defeated; ++k) defeats += std::to_string(frame) + "\n";
        }
        defeatedBefore = defeated;
        static int lastHp = 18;
        if (trace > 0 && (frame % trace == 0 || hero.hitPoints != lastHp)) {
            lastHp = hero.hitPoints;
            std::fprintf(stderr, "%ld screen %d,%d hero %.0f,%.0f hp %d mode %d members %d %d %d\n",
                         frame, pi_x, pi_y, hero.x, hero.y, hero.hitPoints, mode, memberState[0],
                         memberState[1], memberState[2]);
        }
        if (dragon.phase >= kPhaseSweep && entranceOver == 0) entranceOver = frame;
        if (entranceOver && frame >= entranceOver + 30) break;
        if (hero.hitPoints <= 0) break;  // this play is lost
    }
    if (!WriteText(keysPath, keys.script)) return 1;
    if (defeatsPath != nullptr && !WriteText(defeatsPath, defeats)) return 1;
    if (trace > 0) {
        std::fprintf(stderr, "end %ld hp %d dragon phase %d\n", frame, hero.hitPoints,
                     dragon.phase);
    }
    std::printf("%ld\n", frame);
    return entranceOver && hero.hitPoints > 0 ? 0 : 3;
}
