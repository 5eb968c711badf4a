/*
 * Builds seeded random input for the game, a list of key changes and a set of stage text files,
 * and checks the running game's state against the ranges it has to stay in. The key changes are
 * returned to the caller, while the stage is written under fixed relative names into the current
 * directory. The checks only read the game's global tables, and each reports as a string: empty
 * when all holds, otherwise the first broken value found. A fixed seed repeats the same keys and
 * stage with the same standard library, so a failing play can be run again.
 */
#include "monkey/monkey.h"

#include <cmath>
#include <cstdio>
#include <random>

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
#include "platform/messages.h"
#include "stage/camera.h"
#include "stage/sprite_list.h"
#include "stage/stage_files.h"

namespace monkey {
namespace {

// The arrows come first and in circular order, because RandomKeys draws an index below kArrows and
// takes the next one round for a diagonal. Neighbours are then always perpendicular: 0 and 1 are
// left and up, 3 and 0 are down and left.
enum Key { kLeft, kUp, kRight, kDown, kC, kV, kKeys };
constexpr int kVirtualKeys[kKeys] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 'C', 'V'};
constexpr int kArrows = 4;

// Timeline shape: a hold lasts up to this many frames, a tap a few (half the
// button presses are held: the hammer swings while C is down); the pauses
// between changes are short, so every stretch of play is busy.
constexpr int kLongestHold = 150;
// Also the border between tap and hold: button holds start one frame above it, at 4.
constexpr int kLongestTap = 3;
constexpr int kLongestButtonHold = 60;
constexpr int kLongestPause = 40;
// Now and then the hero stands still for a long while, swinging at whatever
// is near: the party where the stage put it.
constexpr int kLongestStand = 300;

// Stage shape: how often a cell gets a placement, how much is blocked, and
// how often a value is out of its range.
constexpr double kPlacementChance = 0.0015;
constexpr double kBlockedChance = 0.08;
// Applies only to cells that get a value at all, so in the placement layer about 0.0015 * 0.02 of
// the cells, 3 in 100000, draw from the wide range.
constexpr double kOutOfRangeChance = 0.02;
constexpr int kHighestTile = 400;
constexpr int kHighestPlacement = 8;

// Hit points may pass below zero, so a last blow that overshoots by up to three is accepted.
constexpr int kLowestHitPoints = -3;

// One track of key changes. Each press adds its down and its up together, so no key is left held
// at the end of a track.
struct Timeline {
    std::vector<KeyChange> changes;
    void Press(long from, long to, int key) {
        changes.push_back({from, kVirtualKeys[key], true});
        changes.push_back({to, kVirtualKeys[key], false});
    }
};

std::string Describe(const char* what, long value) {
    return std::string(what) + " = " + std::to_string(value);
}

// False for NaN as well as for infinity; a plain range test would not name either as the cause.
bool Finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}

// Both ends count as inside.
bool In(long value, long low, long high) {
    return value >= low && value <= high;
}

template <typename Value>
bool OneOf(Value value, std::initializer_list<Value> listed) {
    for (Value v : listed)
        if (v == value) return true;
    return false;
}

std::string HeroBroken() {
    if (!In(hero.hitPoints, kLowestHitPoints, kMaxHitPoints))
        return Describe("hero.hitPoints", hero.hitPoints);
    if (!In(hero.facing, 0, 8)) return Describe("hero.facing", hero.facing);
    if (!In(hero.control, 0, 1)) return Describe("hero.control", hero.control);
    if (!Finite(hero.x, hero.y)) return "hero position not finite";
    return {};
}

std::string PartyBroken() {
    for (int i = 0; i < kPartySize; ++i) {
        std::string member = "member " + std::to_string(i) + " ";
        // Tested as a range, so these two must stay the lowest and highest member states when one
        // is added.
        if (!In(memberState[i], kMemberGone, kMemberRegrouping))
            return Describe((member + "state").c_str(), memberState[i]);
        if (!In(formationSlot[i], -1, 3))
            return Describe((member + "formationSlot").c_str(), formationSlot[i]);
        if (!In(members[i].facing, 0, 3))
            return Describe((member + "facing").c_str(), members[i].facing);
        if (!Finite(members[i].x, members[i].y) || !Finite(members[i].vx, members[i].vy))
            return member + "position or speed not finite";
    }
    return {};
}

// The states allowed differ by enemy kind and come from the caller. The table is taken by
// reference to an array of fixed length, so one of another size does not compile.
template <class Enemy>
std::string TableBroken(const char* kind, const Enemy (&table)[kEnemyRecords],
                        std::initializer_list<int> states) {
    for (int i = 0; i < kEnemyRecords; ++i) {
        const Enemy& e = table[i];
        std::string record = std::string(kind) + "[" + std::to_string(i) + "] ";
        if (!OneOf(e.state, states)) return Describe((record + "state").c_str(), e.state);
        // A free record must still have a valid state, but its row and position are not judged.
        if (e.state == kEnemyFree) continue;
        if (!In(e.row, 0, 4)) return Describe((record + "row").c_str(), e.row);
        if (!Finite(e.x, e.y)) return record + "position not finite";
    }
    return {};
}

// For the two tables that share the EnemyA record: they may also chase and appear, and have an
// animation index to check. The common checks run first, so a bad state is reported before a bad
// index.
std::string FightersBroken(const char* kind, const EnemyA (&table)[kEnemyRecords]) {
    std::string broken = TableBroken(
        kind, table,
        {kEnemyFree, kEnemyActive, kEnemyChasing, kEnemyHeld, kEnemyAppearing, kEnemyDefeated});
    if (!broken.empty()) return broken;
    for (int i = 0; i < kEnemyRecords; ++i) {
        if (table[i].state != kEnemyFree && !In(table[i].animIndex, 0, 7))
            return Describe((std::string(kind) + "[" + std::to_string(i) + "] animIndex").c_str(),
                            table[i].animIndex);
    }
    return {};
}

std::string EnemiesBroken() {
    const std::initializer_list<int> standing = {kEnemyFree, kEnemyActive, kEnemyHeld,
                                                 kEnemyDefeated};
    for (std::string broken :
         {FightersBroken("A", enemyTableA), TableBroken("B", enemyTableB, standing),
          FightersBroken("C", enemyTableC), TableBroken("D", enemyTableD, standing)})
        if (!broken.empty()) return broken;
    return {};
}

// Call this between frames, after drawing: sprites queued but not yet drawn would be reported as
// left over.
std::string ThingsBroken() {
    for (int i = 0; i < kItemTableSize; ++i) {
        const Item& item = itemTable[i];
        if (!item.inUse) continue;
        if (!In(item.type, 0, 1)) return Describe("item type", item.type);
        if (!std::isfinite(item.x) || !std::isfinite(item.y)) return "item position not finite";
    }
    for (int i = 0; i < kProjectileRecords; ++i) {
        const Projectile& p = projectileTable[i];
        if (!p.inUse) continue;
        if (!OneOf(p.kind, {kArrow, kFireball, kBreath}))
            return Describe("projectile kind", p.kind);
        if (!In(p.sheet, 0, 2)) return Describe("projectile sheet", p.sheet);
        if (!In(p.hitMode, 0, 2)) return Describe("projectile hitMode", p.hitMode);
        if (!Finite(p.x, p.y) || !Finite(p.vx, p.vy)) return "projectile motion not finite";
    }
    for (int i = 0; i < kSpriteListSize; ++i) {
        // Drawn and emptied every frame: an entry left over was never drawn.
        if (spriteList[i].kind != kSpriteFree) return Describe("sprite left in the list", i);
    }
    return {};
}

std::string StageBroken() {
    // Packs both coordinates into one number, column first: pi_x 3 and pi_y 1 read as 31.
    if (!In(pi_x, 0, 2) || !In(pi_y, 0, 2)) return Describe("screen", pi_x * 10 + pi_y);
    if (!In(transitionDir, 0, 4)) return Describe("transitionDir", transitionDir);
    if (!Finite(scrollX, scrollY)) return "scroll not finite";
    if (!In(bossActive, 0, 1)) return Describe("bossActive", bossActive);
    if (!In(dragon.phase, 0, 4)) return Describe("dragon.phase", dragon.phase);
    if (!In(dragon.step, 0, 5)) return Describe("dragon.step", dragon.step);
    if (!In(dragon.aimSide, 0, 2)) return Describe("dragon.aimSide", dragon.aimSide);
    if (!In(dragon.sweepSide, 0, 2)) return Describe("dragon.sweepSide", dragon.sweepSide);
    if (!In(dragon.rage, 0, 2)) return Describe("dragon.rage", dragon.rage);
    if (!Finite(dragon.headX, dragon.headY) || !Finite(dragon.wingsX, dragon.wingsY))
        return "dragon position not finite";
    return {};
}

// Writes one map layer as text, a line per row with single spaces between cells. A cell is 0
// unless the chance hits; then it is drawn from low to high, or now and then from the wide range.
// The ranges may overlap, so a wide draw can still give an ordinary value: -3 to 40 contains 1 to
// 8.
bool WriteLayer(const char* name, std::mt19937& random, double chance, int low, int high,
                int outOfRangeLow, int outOfRangeHigh) {
    std::FILE* file = std::fopen(name, "w");
    if (!file) return false;
    std::bernoulli_distribution set(chance);
    std::bernoulli_distribution wild(kOutOfRangeChance);
    std::uniform_int_distribution<int> value(low, high);
    std::uniform_int_distribution<int> wildValue(outOfRangeLow, outOfRangeHigh);
    for (int row = 0; row < kMapRows; ++row) {
        for (int column = 0; column < kMapColumns; ++column) {
            int cell = set(random) ? (wild(random) ? wildValue(random) : value(random)) : 0;
            std::fprintf(file, column == 0 ? "%d" : " %d", cell);
        }
        std::fputc('\n', file);
    }
    // Buffered text may reach the disk only here, so a failed close counts as a failed layer.
    return std::fclose(file) == 0;
}

}  // namespace

// No change falls on frame 0 or after the last frame: presses start at 1 or later, and releases
// are cut to the frame count. With one frame or fewer the result is empty.
std::vector<KeyChange> RandomKeys(uint32_t seed, long frames) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> arrow(0, kArrows - 1);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<long> hold(1, kLongestHold);
    std::uniform_int_distribution<long> tap(1, kLongestTap);
    std::uniform_int_distribution<long> buttonHold(kLongestTap + 1, kLongestButtonHold);
    std::uniform_int_distribution<long> pause(0, kLongestPause);
    std::uniform_int_distribution<long> stand(kLongestPause, kLongestStand);
    Timeline arrows, buttons;
    // Arrows and buttons on two tracks of their own, so that holds overlap taps.
    auto rest = [&] { return action(random) < 2 ? stand(random) : pause(random); };
    // The extra 1 keeps a release and the next press apart: a hold from 10 to 15 followed by a
    // rest of 0 presses again at 16.
    for (long frame = 1 + rest(); frame < frames; frame += rest() + 1) {
        long end = std::min(frames, frame + hold(random));
        int first = arrow(random);
        arrows.Press(frame, end, first);
        if (action(random) < 3) arrows.Press(frame, end, (first + 1) % kArrows);  // a diagonal
        frame = end;
    }
    for (long frame = 1 + pause(random); frame < frames; frame += pause(random) + 1) {
        // Half the presses are taps of 1 to 3 frames, the others holds of 4 to 60.
        long end =
            std::min(frames, frame + (action(random) < 5 ? tap(random) : buttonHold(random)));
        buttons.Press(frame, end, action(random) < 6 ? kC : kV);
        frame = end;
    }
    // The result is not in frame order: buttons follow arrows, and a diagonal held from 10 to 50
    // alone gives 10, 50, 10, 50. Whoever plays the keys must go by the frame in each change.
    std::vector<KeyChange> keys = arrows.changes;
    keys.insert(keys.end(), buttons.changes.begin(), buttons.changes.end());
    return keys;
}

bool WriteRandomStage(uint32_t seed, Stage stage) {
    // The xor starts this generator elsewhere than the one in RandomKeys, so one seed can serve
    // both without the two sharing a sequence.
    std::mt19937 random(seed ^ 0x5EED5EEDu);
    std::bernoulli_distribution wild(0.1);
    std::uniform_int_distribution<int> screen(0, 2);
    std::uniform_int_distribution<int> wildScreen(-2, 5);
    std::FILE* file = std::fopen("stagedata.txt", "w");
    if (!file) return false;
    // One value in ten comes from -2 to 5, and five of those eight lie outside 0 to 2, so about
    // one in sixteen is out of range.
    for (int i = 0; i < 3; ++i)
        std::fprintf(file, "%d ", wild(random) ? wildScreen(random) : screen(random));
    std::fprintf(file, "%d\n", static_cast<int>(random() % 5));
    if (std::fclose(file) != 0) return false;
    // Map files already in the directory stay as they are in this case.
    if (stage == Stage::kStartOnly) return true;
    // Placements thin enough that the party is often missing, codes 1 to 4
    // (hero and party) among them as often as the enemies'.
    return WriteLayer("map01_data.txt", random, 0.5, 0, kHighestTile, -50, 100000) &&
           WriteLayer("map01_zk.txt", random, kBlockedChance, 1, 1, -5, 50) &&
           WriteLayer("map01_teki.txt", random, kPlacementChance, 1, kHighestPlacement, -3, 40);
}

// The list is built in full before the loop, so all five checks run even if the first fails; their
// order decides which complaint is returned.
std::string BrokenInvariant() {
    for (std::string broken :
         {HeroBroken(), PartyBroken(), EnemiesBroken(), ThingsBroken(), StageBroken()})
        if (!broken.empty()) return broken;
    return {};
}

}  // namespace monkey
