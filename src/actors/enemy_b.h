// Enemy kind B, the archer: it stands where it was spawned and, while the
// hero's centre is within 273 pixels, turns to the hero, draws its bow over
// four half-second steps and looses an arrow, again and again.
#pragma once

#include "actors/enemy_common.h"

struct EnemyB {
    float x, y;     // stage position of the 48 x 48 cell's top-left corner
    int state;      // 0 free, 1 active, 3 held, 99 defeated
    float heading;  // radians, toward the hero while aiming
    int aiming;
    int frame;  // sheet column
    int row;    // 0 down, 1 left, 2 right, 3 up, 4 held or defeated
    float diffX, diffY, distance;
    float animTimer;  // also the defeat timer
    float shootTimer;
    int arrowKind;
    int decoyFlag;
    int shakeStep;
    float shakeTimer;
    float decoyTimer, decoyDuration, decoyRange, decoyX, decoyY;
};

extern EnemyB enemyTableB[kEnemyRecords];

// Every record of kind B free.
void ResetEnemyKindB();
void SpawnEnemyB(int index, float x, float y);
void UpdateEnemyKindB();
int EnemyTouchesMemberB(float x, float y, int m);
