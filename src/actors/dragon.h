// The dragon, the stage's boss: a winged body fixed at the top of the window
// and a head that leaves it to attack. Once started it enters, then sweeps,
// spits fireballs and breathes fire in a fixed order for ever; flung party
// members wound it, and at half its hit points it grows faster. Window
// coordinates throughout.
#pragma once

enum DragonPhase {
    kPhaseNotStarted = 0,
    kPhaseEntrance = 1,
    kPhaseSweep = 2,
    kPhaseFireballs = 3,
    kPhaseBreath = 4,
};

// What the wings do: stand still, flap for ever, rise and hold, or come
// down and then stand still.
enum WingScript { kWingsStill = 0, kWingsFlap = 1, kWingsRaise = 2, kWingsLower = 3 };

struct Dragon {
    int dragonHp;    // 12 at start; counts on below zero
    int phase;       // a DragonPhase
    int step;        // 0 to 5 within the phase
    int wingScript;  // a WingScript
    int rounds;      // fireball phases since the last breath
    int sweepSide;   // 0 none (middle), 1 left, 2 right
    float sweepVel;
    float savedHeroX, savedHeroY;  // the hero's window position when an attack began
    float headX, headY;            // the head cell is drawn 50 pixels higher
    float wingsX, wingsY;          // top-left corner of the body picture
    float wingsVX, wingsVY, headVX, headVY;
    int aimSide;  // 0 left, 1 middle, 2 right
    int wingFrame;
    int headColumn, headRow;
    float wingTimer, stepTimer;
    float flashTimer;
    int guarded;  // no hits during a sweep
    float flashStepTimer;
    int flashing;
    int blinkOff;  // body and head hidden
    int rage;      // 0 normal, 1 just enraged, 2 enraged
    float sweepSpeed;
    float fireDelay;
    float breathDelay;
    int repeat;  // extra fireballs fired in this phase
};

extern Dragon dragon;

// Not started: the next RunDragon begins the fight from its entrance.
void ResetDragon();
// Every stage frame once the boss fight has begun; the first call starts it.
void RunDragon();
// The body, under the sprites; nothing before the fight has begun.
void DrawDragonRear();
// The head and the roar, over the sprites and the projectiles.
void DrawDragonFront();
