// Enemy kind A, the walking fighter: it appears, wanders in random
// directions, chases the first of the hero and the party that comes within
// 150 pixels and strikes at close range. Kind C is built from the same
// record and steps, with the differences carried in FighterRules.
#pragma once

#include "actors/enemy_common.h"

struct EnemyA {
    float x, y;     // stage position of the 48 x 48 cell's top-left corner
    int state;      // 0 free, 1 wandering, 2 chasing, 3 held, 80 appearing, 99 defeated
    int moveCode;   // this frame's wander step: up 1, right 10, down 100, left 1000
    int animIndex;  // 0 to 7, into the column table
    int row;        // 0 down, 1 left, 2 right, 3 up, 4 the special row
    int act;        // a FighterAct
    int wanderStep;
    float animTimer, dyingTimer, wanderTimer;
    float vx, vy;
    float heading;  // degrees after a wander step (400 none), radians after a chase step
    float memberHeading[3];
    float targetDX[4];  // per target: hero, members 0, 1, 2
    float decoyDX;
    float targetDY[4];
    float decoyDY;
    float targetDistance[4];
    float decoyDistance;
    int targetInRange[4];
    int wanderIndex;
    int wanderCode;  // 0 stand, 1 right, 2 left, 3 up, 4 down, 5 up-right,
                     // 6 down-right, 7 up-left, 8 down-left
    int decoyFlag;
    float decoyTimer, decoyDuration, decoyRange, decoyX, decoyY;
};

// What a fighter is doing, which picks its pictures: held sideways covers
// facing down, left or right.
enum FighterAct {
    kActIdle = 0,
    kActWalking = 1,
    kActAttacking = 2,
    kActHeldSideways = 3,
    kActHeldUp = 4,
    kActAppearing = 5,
};

// The fighters' own states besides those every kind has.
constexpr int kEnemyChasing = 2;
constexpr int kEnemyAppearing = 80;

// What sets kind C apart from kind A.
struct FighterRules {
    int spriteKind;
    float senseInset;   // how far into a target's cell sensing measures
    bool givesUpChase;  // back to wandering when no target is in range
    bool printsDebug;   // the direction word and act at the top left
};
constexpr FighterRules kKindA{kSpriteEnemyA, 24, false, true};
constexpr FighterRules kKindC{kSpriteEnemyC, 48, true, false};

extern EnemyA enemyTableA[kEnemyRecords];

// Puts an appearing fighter into record index of table at stage (x, y).
void SpawnFighter(EnemyA (&table)[kEnemyRecords], int index, float x, float y);
// The update loop of a fighter kind.
void UpdateFighters(EnemyA (&table)[kEnemyRecords], const FighterRules& rules);

// Every record of kind A free.
void ResetEnemyKindA();
void SpawnEnemyA(int index, float x, float y);
void UpdateEnemyKindA();
int EnemyTouchesMemberA(float x, float y, int m);
