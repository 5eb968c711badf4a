#include "actors/enemy_a.h"

#include <cmath>
#include <cstdlib>

#include "actors/hero.h"
#include "stage/heading.h"
#include "stage/stage_sound.h"
#include "text/fonts.h"

EnemyA enemyTableA[kEnemyRecords];

namespace {

using voSystem::frameTime;

// Sheet column by animIndex: idle 0, 1; walking 1, 2, 1, 3; striking 4, 5, 6.
constexpr int kColumnTable[8] = {0, 1, 2, 1, 3, 4, 5, 6};

// Wander direction drawn for each index of rand() % 100.
constexpr int kWanderTable[100] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // right
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // left
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // up
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // down
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,  // up-right
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  // down-right
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,  // up-left
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // down-left
    0, 0, 0, 0,                          // stand
};

// The step of each wander direction and the sides that veto it.
struct WanderStep {
    int moveCode;
    bool up, down, left, right;
};
constexpr WanderStep kWanderSteps[9] = {
    {0, false, false, false, false},    // stand
    {10, false, false, false, true},    // right
    {1000, false, false, true, false},  // left
    {1, true, false, false, false},     // up
    {100, false, true, false, false},   // down
    {11, true, false, false, true},     // up-right
    {110, false, true, false, true},    // down-right
    {1001, true, false, true, false},   // up-left
    {1100, false, true, true, false},   // down-left
};

// Heading in degrees, sheet row and debug word of each direction sum.
struct DirectionSum {
    int moveCode;
    float heading;
    int row;  // -1: unchanged
    const char* word;
};
constexpr DirectionSum kDirectionSums[8] = {
    {1, 270, 3, "\x8f\xe3"},             // 上
    {10, 0, 2, "\x89\x45"},              // 右
    {11, 315, 2, "\x89\x45\x8f\xe3"},    // 右上
    {100, 90, 0, "\x89\xba"},            // 下
    {110, 45, 2, "\x89\x45\x89\xba"},    // 右下
    {1000, 180, 1, "\x8d\xb6"},          // 左
    {1001, 225, 1, "\x8d\xb6\x8f\xe3"},  // 左上
    {1100, 135, 1, "\x8d\xb6\x89\xba"},  // 左下
};
constexpr DirectionSum kStanding = {0, 400, -1, "\x90\xc3\x8e\x7e"};  // 静止

const DirectionSum& DirectionOf(int moveCode) {
    for (const DirectionSum& d : kDirectionSums)
        if (d.moveCode == moveCode) return d;
    return kStanding;
}

// Where the attack box lies and where a hit knocks its victim, by row.
struct Strike {
    int offsetX, offsetY;
    float knockAngle;  // radians, from the victim back toward the attacker
};
constexpr Strike kStrikes[4] = {
    {0, 24, 4.712388f},  // down
    {-8, 0, 0.0f},       // left
    {24, 0, kGamePi},    // right
    {0, -8, 1.570796f},  // up
};

constexpr int kTargets = 4;  // hero, members 0, 1, 2
constexpr float kSenseRange = 150;
constexpr float kWalkSpeed = 50;

// A target's cell corner in window pixels.
void TargetCorner(int t, float& x, float& y) {
    x = t == 0 ? hero.x : members[t - 1].x;
    y = t == 0 ? hero.y : members[t - 1].y;
}

// A gone member is no one's target.
bool TargetPresent(int t) {
    return t == 0 || memberState[t - 1] != kMemberGone;
}

void Wander(EnemyA& e, const EnemyBlocks& blocked) {
    e.wanderTimer += frameTime;
    if (e.wanderStep == 0) {
        e.wanderStep = 1;
        if (e.wanderTimer <= 2) e.wanderIndex = std::rand() % 100;
        e.wanderCode = kWanderTable[e.wanderIndex];
        // The heading kept from the last step is in degrees, yet these take it
        // as radians: the first chase frame moves by this velocity.
        e.vx = kWalkSpeed * std::cos(e.heading);
        e.vy = kWalkSpeed * std::sin(e.heading);
    }
    if (e.wanderTimer >= 2) {
        e.wanderCode = 0;
        e.vx = e.vy = 0;
    }
    if (e.wanderTimer >= 3) {
        e.wanderTimer = 0;
        e.wanderStep = 0;
    }
    const WanderStep& w = kWanderSteps[e.wanderCode];
    const bool vetoed = (w.up && blocked.up) || (w.down && blocked.down) ||
                        (w.left && blocked.left) || (w.right && blocked.right);
    e.moveCode = vetoed ? 0 : w.moveCode;
    const DirectionSum& d = DirectionOf(e.moveCode);
    e.heading = d.heading;
    if (d.row >= 0) e.row = d.row;
    if (e.moveCode != 0 && e.heading < 400) {
        const float a = e.heading * kGamePi / 180;
        e.x += std::cos(a) * (frameTime * kWalkSpeed);
        e.y += std::sin(a) * (frameTime * kWalkSpeed);
    }
}

void Chase(EnemyA& e, const EnemyBlocks& blocked) {
    if (e.act != kActAttacking) {
        if ((e.vx > 0 && !blocked.right) || (e.vx < 0 && !blocked.left)) e.x += frameTime * e.vx;
        if ((e.vy > 0 && !blocked.down) || (e.vy < 0 && !blocked.up)) e.y += frameTime * e.vy;
    }
    int t = 0;
    while (t < kTargets && e.targetInRange[t] != 1) ++t;
    if (t == kTargets) return;  // keeps walking the way it last went
    if (e.targetDistance[t] >= 24 && e.act != kActAttacking) {
        float tx, ty;
        TargetCorner(t, tx, ty);
        e.act = kActWalking;
        e.targetDX[t] = (tx + 24) - (e.x - scrollX + 12);
        e.targetDY[t] = (ty + 24) - (e.y - scrollY + 12);
        const float h = HeadingTo(e.targetDX[t], e.targetDY[t]);
        if (t == 0) {
            e.heading = h;
        } else {
            e.memberHeading[t - 1] = h;
        }
        e.vx = kWalkSpeed * std::cos(h);
        e.vy = kWalkSpeed * std::sin(h);
        e.row = EnemyRowFacing(h);
    } else {
        e.act = kActAttacking;
    }
}

void Defeat(EnemyA& e) {
    // The defeat picture keeps a trace of the way the fighter faced.
    constexpr int kDefeatIndex[4] = {0, 3, 2, 1};
    if (e.row >= 0 && e.row <= 3) {
        e.animIndex = kDefeatIndex[e.row];
        e.row = 4;
    }
    if (RunDefeatTimer(e, e.dyingTimer)) {
        e.animIndex = 0;
        e.row = 0;
    }
}

void Hold(EnemyA& e) {
    if (e.row >= 0 && e.row <= 2) e.act = kActHeldSideways;
    if (e.row == 3) e.act = kActHeldUp;
    e.row = 4;
}

void Animate(EnemyA& e) {
    if (e.state == kEnemyActive) e.act = e.moveCode != 0 ? kActWalking : kActIdle;
    e.animTimer += frameTime;
    if (e.animTimer <= 0.5f) return;
    e.animTimer = 0;
    switch (e.act) {
        case kActIdle:  // 0, 1
            if (++e.animIndex > 1) e.animIndex = 0;
            break;
        case kActWalking:  // 1, 2, 3, 4
            ++e.animIndex;
            if (e.animIndex == 0 || e.animIndex > 4) e.animIndex = 1;
            break;
        case kActAttacking:  // 5, 6, 7, then idle
            ++e.animIndex;
            if (e.animIndex <= 4) e.animIndex = 5;
            if (e.animIndex > 7) {
                e.animIndex = 0;
                e.act = kActIdle;
                for (int& f : e.targetInRange) f = 0;
            }
            break;
        case kActHeldSideways:  // facing down, left or right: 0, 2
            e.animIndex += 2;
            if (e.animIndex > 2) e.animIndex = 0;
            break;
        case kActHeldUp:  // facing up: 3, 4
            ++e.animIndex;
            if (e.animIndex <= 2 || e.animIndex > 4) e.animIndex = 3;
            break;
        case kActAppearing:  // 5, 6, 7, then wandering
            if (++e.animIndex > 7) {
                e.animIndex = 0;
                e.state = kEnemyActive;
                e.row = 0;
            }
            break;
    }
}

void PrintDebug(const EnemyA& e) {
    if (e.state == kEnemyActive) DebugPrint(0, 0, "%s", DirectionOf(e.moveCode).word);
    if (e.state == kEnemyChasing) DebugPrint(0, 0, "\x92\xc7\x8f\x5d");  // 追従
    DebugPrint(0, 20, "act=%d", e.act);
}

void EnemyBehaviour(EnemyA& e, const FighterRules& rules) {
    const EnemyBlocks blocked = ProbeEnemyTerrain(e.x, e.y);
    e.moveCode = 0;
    if (EnemyLeftView(e.x, e.y)) e.state = kEnemyFree;
    switch (e.state) {
        case kEnemyActive:
            Wander(e, blocked);
            break;
        case kEnemyChasing:
            Chase(e, blocked);
            break;
        case kEnemyDefeated:
            Defeat(e);
            break;
        default:
            break;  // held and appearing have no step
    }
    ApplyDecoyRule(e, e.decoyDX, e.decoyDY, e.decoyDistance, Hold);
    if (e.state != kEnemyDefeated) Animate(e);
    AddEnemySprite(rules.spriteKind, e.x, e.y, kColumnTable[e.animIndex], e.row);
    if (rules.printsDebug) PrintDebug(e);
}

void EnemySense(EnemyA& e, const FighterRules& rules) {
    if (e.state == kEnemyFree || e.state == kEnemyHeld || e.state == kEnemyAppearing ||
        e.state == kEnemyDefeated)
        return;
    // Targets are tried in order; the first in range ends the search and
    // the flags after it keep their values.
    for (int t = 0; t < kTargets; ++t) {
        if (!TargetPresent(t)) {
            e.targetInRange[t] = 0;
            continue;
        }
        float tx, ty;
        TargetCorner(t, tx, ty);
        const float dx = (e.x - scrollX + 24) - (tx + rules.senseInset);
        const float dy = (e.y - scrollY + 24) - (ty + rules.senseInset);
        e.targetDX[t] = dx;
        e.targetDY[t] = dy;
        e.targetDistance[t] = std::sqrt(dx * dx + dy * dy);
        e.targetInRange[t] = e.targetDistance[t] < kSenseRange ? 1 : 0;
        if (e.targetInRange[t]) break;
    }
    bool any = false;
    for (int f : e.targetInRange) any = any || f == 1;
    if (any) {
        e.state = kEnemyChasing;
    } else if (rules.givesUpChase) {
        e.state = kEnemyActive;
    }
}

void EnemyAttack(EnemyA& e) {
    // Only a chasing fighter attacks, so its row is one of the four facings.
    if (e.state != kEnemyChasing || e.act != kActAttacking ||
        (e.animIndex != 6 && e.animIndex != 7))
        return;
    const Strike& s = kStrikes[e.row];
    const float ax = e.x - scrollX + s.offsetX - 24;
    const float ay = e.y - scrollY + s.offsetY - 24;
    for (int t = 0; t < kTargets; ++t) {
        if (!TargetPresent(t)) continue;
        float tx, ty;
        TargetCorner(t, tx, ty);
        if (std::fabs(ax - tx) >= 48 || std::fabs(ay - ty) >= 48) continue;
        DebugPrint(0, 40, "\x93\x96\x82\xbd\x82\xc1\x82\xbd");  // 当たった
        if (t == 0) {
            HeroTakeHit(s.knockAngle);
        } else {
            MemberTakeHit(t - 1, s.knockAngle);
        }
    }
}

}  // namespace

void SpawnFighter(EnemyA (&table)[kEnemyRecords], int index, float x, float y) {
    if (index < 0 || index >= kEnemyRecords) return;
    EnemyA& e = table[index];
    e.moveCode = 0;
    e.wanderCode = 0;
    e.animIndex = 5;
    e.row = 4;
    e.act = kActAppearing;
    e.wanderStep = 0;
    e.wanderIndex = 0;
    e.animTimer = e.wanderTimer = e.dyingTimer = 0;
    e.vx = e.vy = 0;
    for (int t = 0; t < kTargets; ++t) {
        e.targetInRange[t] = 0;
        e.targetDistance[t] = 0;
    }
    e.x = x;
    e.y = y;
    e.state = kEnemyAppearing;
    PlayStageSound(StageSound::kRise, x - scrollX + 24);
}

void UpdateFighters(EnemyA (&table)[kEnemyRecords], const FighterRules& rules) {
    RunEnemyLoop(
        table,
        [&rules](EnemyA& e) {
            EnemyBehaviour(e, rules);
            EnemySense(e, rules);
            EnemyAttack(e);
        },
        [](EnemyA& e) { e.animTimer = 0; });
}

void ResetEnemyKindA() {
    for (EnemyA& e : enemyTableA) e = EnemyA{};
}

void SpawnEnemyA(int index, float x, float y) {
    SpawnFighter(enemyTableA, index, x, y);
}

void UpdateEnemyKindA() {
    UpdateFighters(enemyTableA, kKindA);
}

int EnemyTouchesMemberA(float x, float y, int m) {
    return EnemyTouches(enemyTableA, x, y, m);
}
