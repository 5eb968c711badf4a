// The hero: eight-way walking, the hammer that flings the party members, the
// call to the party, knock-back, blinking and death. Window coordinates.
#pragma once

#include <cstdint>

constexpr int kMaxHitPoints = 18;

struct Hero {
    int hitPoints;    // the whole party's life
    float x, y;       // top-left corner of the 96 x 96 cell, window pixels
    float moveAngle;  // degrees, 400 for none
    int keyCode;      // held arrows: Up 1, Right 10, Down 100, Left 1000
    std::uint8_t attacking;
    int transitionLock;  // set during screen changes and the dragon's entrance
    int animFrame;
    int facing;  // 0 down, 1 right, 2 up, 3 left, 4 down-right, 5 up-right,
                 // 6 down-left, 7 up-left, 8 the death row
    float animTimer;
    int animStep;
    int spriteColumn;
    int control;       // 1 normal, 0 knocked back
    float knockAngle;  // radians
    std::uint8_t hitFlag;
    float invulnTimer;
    float deathTimer;
    int latchUp, latchDown, latchRight, latchLeft, latchV, latchC;
    // Terrain under the foot box, sampled once per frame before moving.
    std::uint8_t blockedRight, blockedLeft, blockedDown, blockedUp;
};

extern Hero hero;

// The hero as the program starts: under normal control, nothing else set.
void ResetHero();
// Placement spawner for code 1: (8 * column, 8 * row) of the placement cell.
void PlaceHero(float x, float y);
// Once per stage frame, after the party.
void UpdateHero();

enum HammerOutcome { kHammerMissed = 0, kHammerHit = 1, kHammerSweetSpot = 2 };
struct HammerResult {
    int facing;  // the hero's facing, given back hit or not
    int result;  // a HammerOutcome
};
// Does the swing's striking frame reach the target rectangle (x, y, w, h),
// whose body box is boxW x boxH? Window pixels.
HammerResult HammerHit(int x, int y, int w, int h, int boxW, int boxH);

// A hit on the hero from direction angle (radians); ignored while hitFlag is set.
void HeroTakeHit(float angle);
// V: recruits every following or waiting member within reach.
void CallParty();
