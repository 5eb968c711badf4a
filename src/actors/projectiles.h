// Missiles in flight: the archers' arrows and the dragon's fireballs and
// breath. One table of 1000 records in stage coordinates; each frame they
// move, animate, are drawn over every actor and strike the hero and the
// party.
#pragma once

constexpr int kProjectileRecords = 1000;

// Projectile kinds.
constexpr int kArrow = 401;
constexpr int kFireball = 901;
constexpr int kBreath = 902;

struct Projectile {
    int inUse;
    int angle;        // whole degrees, 0 right, 90 down
    float vx, vy;     // pixels per second
    float x, y;       // stage position of the square cell's top-left corner
    int kind;         // 401, 901 or 902
    int size;         // side of the cell and of the collision square
    float lifeTimer;  // seconds since launch
    float animTimer;  // seconds since the last animation step
    int sheet;        // 0 arrows, 1 fireballs, 2 breath
    int column, row;
    int hitMode;  // 1 square test, vanishes; 0 circle, vanishes; 2 circle, stays
};

extern Projectile projectileTable[kProjectileRecords];

// Nothing in flight.
void ResetProjectiles();
// Aims and launches one projectile from stage (x, y): an arrow aims itself
// at the hero, a fireball at stage (targetX, targetY), breath falls straight
// down. Nothing happens for another kind or when the table is full.
void FireProjectile(float x, float y, int kind, float targetX, float targetY);
// Fills record index if it is free; 1 when it did, 0 otherwise.
int LaunchProjectile(int index, float x, float y, int angle, int size, int kind);
// Once per stage frame, after the sprites are drawn.
void UpdateProjectiles();
// Records in use, for the frame runner's dump.
int CountProjectiles();
