/*
 * Runs each live archer through its behaviour and then its sensing. Sensing only raises the aiming
 * flag, so a draw starts on the following frame, when Aim takes over from the idle pictures and
 * steps toward the shot. Held and defeated records neither aim nor sense.
 */
#include "actors/enemy_b.h"

#include <cmath>

#include "actors/hero.h"
#include "actors/projectiles.h"
#include "stage/heading.h"

EnemyB enemyTableB[kEnemyRecords];

namespace {

using voSystem::frameTime;

constexpr float kAimRange = 273;
constexpr float kStepTime = 0.5f;

void Aim(EnemyB& e) {
    e.diffX = (hero.x + 24) - (e.x - scrollX + 12);
    e.diffY = (hero.y + 24) - (e.y - scrollY + 12);
    e.heading = HeadingTo(e.diffX, e.diffY);
    e.row = EnemyRowFacing(e.heading);
    e.shootTimer += frameTime;
    if (e.shootTimer <= kStepTime) return;
    e.shootTimer = 0;
    ++e.frame;
    // The arrow starts from the archer's centre and aims itself at the hero.
    if (e.frame == 4) FireProjectile(e.x + 24, e.y + 24, e.arrowKind, 0, 0);
    // From frame 0 the arrow leaves on the fourth step, just past two seconds; frame 4 stays up
    // for one more step, then 5 wraps to 0 before it is drawn. A hero who leaves the range does
    // not stop a draw already begun.
    if (e.frame > 4) {
        e.frame = 0;
        e.aiming = 0;
    }
}

void EnemyBehaviour(EnemyB& e) {
    if (e.state == kEnemyFree) return;
    if (EnemyLeftView(e.x, e.y)) e.state = kEnemyFree;
    if (e.state == kEnemyActive) {
        if (e.aiming) {
            Aim(e);
        } else {
            IdleStanding(e, kStepTime);
        }
    }
    // Comes after the aiming so that the held row 4 replaces the facing row before the sprite is
    // added.
    ApplyDecoyRule(e, e.diffX, e.diffY, e.distance, ShakeWhileHeld<EnemyB>);
    if (e.state == kEnemyDefeated) ShowStandingDefeat(e);
    AddEnemySprite(kSpriteEnemyB, e.x, e.y, e.frame, e.row);
}

void EnemySense(EnemyB& e) {
    if (e.state == kEnemyFree || e.state == kEnemyHeld || e.state == kEnemyDefeated) return;
    e.diffX = (e.x - scrollX + 24) - (hero.x + 48);
    e.diffY = (e.y - scrollY + 24) - (hero.y + 48);
    e.distance = std::sqrt(e.diffX * e.diffX + e.diffY * e.diffY);
    if (e.distance < kAimRange) {
        e.aiming = 1;
        // This timer also counts the defeat, so defeated records must return above, or a hero in
        // range would keep them from being freed.
        e.animTimer = 0;
    }
}

}  // namespace

void ResetEnemyKindB() {
    for (EnemyB& e : enemyTableB) e = EnemyB{};
}

void SpawnEnemyB(int index, float x, float y) {
    if (index < 0 || index >= kEnemyRecords) return;
    EnemyB& e = enemyTableB[index];
    e.aiming = 0;
    e.frame = 0;
    e.row = 0;
    e.heading = 0;
    e.diffX = e.diffY = e.distance = 0;
    e.animTimer = 0;
    e.shootTimer = 0;
    e.arrowKind = kArrow;
    e.x = x;
    e.y = y;
    e.state = kEnemyActive;
}

void UpdateEnemyKindB() {
    RunEnemyLoop(
        enemyTableB,
        [](EnemyB& e) {
            EnemyBehaviour(e);
            EnemySense(e);
        },
        [](EnemyB& e) { e.animTimer = 0; });
}

int EnemyTouchesMemberB(float x, float y, int m) {
    return EnemyTouches(enemyTableB, x, y, m);
}
