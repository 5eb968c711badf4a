// Enemy kind C, the second fighter: kind A's record and steps, sensing 48
// pixels into its targets' cells, giving up a chase when no target is in
// range, and printing nothing of its own.
#pragma once

#include "actors/enemy_a.h"

extern EnemyA enemyTableC[kEnemyRecords];

// Every record of kind C free.
void ResetEnemyKindC();
void SpawnEnemyC(int index, float x, float y);
void UpdateEnemyKindC();
int EnemyTouchesMemberC(float x, float y, int m);
