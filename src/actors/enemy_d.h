// Enemy kind D, the shield guard: it never walks or attacks, always turns to
// face the hero and idles; it stands in the party's way until a flying
// member defeats it.
#pragma once

#include "actors/enemy_common.h"

struct EnemyD {
    float x, y;       // stage position of the 48 x 48 cell's top-left corner
    int state;        // 0 free, 1 active, 3 held, 99 defeated
    int frame;        // sheet column
    int row;          // 0 down, 1 left, 2 right, 3 up, 4 held or defeated
    float animTimer;  // also the defeat timer
    float diffX, diffY, distance;
    float heading;  // radians, toward the hero's centre
    int decoyFlag;
    int shakeStep;
    float shakeTimer;
    float decoyTimer, decoyDuration, decoyRange, decoyX, decoyY;
};

extern EnemyD enemyTableD[kEnemyRecords];

// Every record of kind D free.
void ResetEnemyKindD();
void SpawnEnemyD(int index, float x, float y);
void UpdateEnemyKindD();
int EnemyTouchesMemberD(float x, float y, int m);
