/*
 * Runs the table of kind D enemies: SpawnEnemyD fills a record, and UpdateEnemyKindD hands the
 * table to the shared loop with EnemyBehaviour as its step. That step settles the state first,
 * then heading and row, and queues the sprite last, so the picture shows this frame's values.
 */
#include "actors/enemy_d.h"

#include "actors/hero.h"
#include "stage/heading.h"

EnemyD enemyTableD[kEnemyRecords];

namespace {

void EnemyBehaviour(EnemyD& e) {
    if (EnemyLeftView(e.x, e.y)) e.state = kEnemyFree;
    if (e.state == kEnemyActive) IdleStanding(e, 1.0f);
    // The guard turns to the hero in every state, also while defeated.
    e.diffX = (hero.x + 48) - (e.x - scrollX + 12);
    e.diffY = (hero.y + 48) - (e.y - scrollY + 12);
    e.heading = HeadingTo(e.diffX, e.diffY);
    e.row = EnemyRowFacing(e.heading);
    ApplyDecoyRule(e, e.diffX, e.diffY, e.distance, ShakeWhileHeld<EnemyD>);
    // Comes after the row was set from the heading, so the defeat display has the last word.
    if (e.state == kEnemyDefeated) ShowStandingDefeat(e);
    AddEnemySprite(kSpriteEnemyD, e.x, e.y, e.frame, e.row);
}

}  // namespace

void ResetEnemyKindD() {
    for (EnemyD& e : enemyTableD) e = EnemyD{};
}

void SpawnEnemyD(int index, float x, float y) {
    if (index < 0 || index >= kEnemyRecords) return;
    EnemyD& e = enemyTableD[index];
    e.frame = 0;
    e.row = 0;
    e.animTimer = 0;
    e.x = x;
    e.y = y;
    e.state = kEnemyActive;
}

void UpdateEnemyKindD() {
    RunEnemyLoop(enemyTableD, EnemyBehaviour, [](EnemyD& e) { e.animTimer = 0; });
}

int EnemyTouchesMemberD(float x, float y, int m) {
    return EnemyTouches(enemyTableD, x, y, m);
}
