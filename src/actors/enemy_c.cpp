/*
 * Gives the shared fighter steps a table of their own and runs them under the kKindC rules.
 */
#include "actors/enemy_c.h"

EnemyA enemyTableC[kEnemyRecords];

void ResetEnemyKindC() {
    for (EnemyA& e : enemyTableC) e = EnemyA{};
}

void SpawnEnemyC(int index, float x, float y) {
    SpawnFighter(enemyTableC, index, x, y);
}

void UpdateEnemyKindC() {
    UpdateFighters(enemyTableC, kKindC);
}

int EnemyTouchesMemberC(float x, float y, int m) {
    return EnemyTouches(enemyTableC, x, y, m);
}
