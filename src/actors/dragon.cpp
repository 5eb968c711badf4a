/*
 * Runs a dragon boss fight as a state machine: phase picks a function, and step with stepTimer
 * marks the place within it. Each RunDragon call handles hits, blinking and party limits first;
 * then Move applies the velocities set on the call before, and the phase function checks where
 * that led, snaps the parts into place and sets new velocities. After the entrance, sweeps and
 * fireballs alternate until the third fireball phase, which leads to the breath and back to the
 * sweep. The state lives in the global dragon and in wingPicture, and the two draw functions only
 * read it.
 */
#include "actors/dragon.h"

#include <cmath>

#include "actors/hero.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "draw/draw.h"
#include "stage/camera.h"
#include "stage/heading.h"
#include "stage/stage_assets.h"
#include "stage/stage_sound.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"
#include "text/fonts.h"

Dragon dragon;

namespace {

using voSystem::frameTime;

// Sides 0, 1 and 2 are the middle, the left and the right. Sweep snaps wingsX onto these values,
// so it rests at exactly 100, 0 or 200.
constexpr float kSweepTargets[3] = {100, 0, 200};  // wingsX by sweepSide
constexpr float kAimOffsets[3] = {150, 210, 270};  // head x from wingsX by aimSide

// Wing scripts: frame pictures, then what the end does.
constexpr int kScriptEnd = -1;
constexpr int kWingScripts[4][5] = {
    {0, 0, 0, 0, kScriptEnd},  // kWingsStill
    {0, 1, 2, 1, kScriptEnd},  // kWingsFlap: again from the start
    {3, 3, 4, 4, kScriptEnd},  // kWingsRaise: hold the last frame
    {4, 4, 3, 3, kScriptEnd},  // kWingsLower: then still
};

// The flap's frame in which the wings beat down.
constexpr int kWingDownstroke = 2;

// Which of the five wing pictures the body shows.
int wingPicture;

Dragon& d = dragon;

// Leaves rage, sweepSide, repeat and rounds as they are; ResetDragon renews those. Head and body
// start 46 pixels apart and fall at the same speed, so they come down as one.
void Initialise() {
    d.dragonHp = 12;
    d.phase = kPhaseEntrance;
    d.step = 0;
    d.wingScript = kWingsFlap;
    d.wingFrame = 0;
    d.headColumn = 1;
    d.headRow = 0;
    d.headX = 150;
    d.headY = -296;
    d.headVX = 0;
    d.headVY = 40;
    d.wingsX = 100;
    d.wingsY = -250;
    d.wingsVX = 0;
    d.wingsVY = 40;
    d.sweepSpeed = 60;
    d.fireDelay = 1.0f;
    d.breathDelay = 2.0f;
    d.stepTimer = 0;
    wingPicture = 0;
    hero.transitionLock = 1;  // the hero stands still during the entrance
}

// Clearing the timer makes a delay count from the start of its own step. It also stops a timed
// step from passing in the frame it was entered, as the phase functions test their steps one after
// another.
void GoToStep(int step) {
    d.step = step;
    d.stepTimer = 0;
}

void GoToPhase(int phase) {
    d.phase = phase;
    GoToStep(0);
}

void StopBody() {
    d.wingsVX = d.wingsVY = 0;
}
void StopHead() {
    d.headVX = d.headVY = 0;
}

// Sets the head moving toward (px, py) at speed; rising, the head is aimed
// from 90 pixels right of its corner.
void AimHead(float px, float py, float speed, bool rising) {
    // Example for a rising head at wingsX + 50, -46, sent to wingsX + 300, -96: the offsets are
    // 160 and -50, so the corner ends at wingsX + 210, the x that Rise snaps to.
    const float a = HeadingTo(px - (rising ? d.headX + 90 : d.headX), py - d.headY);
    d.headVX = speed * std::cos(a);
    d.headVY = speed * std::sin(a);
}

// Where the head goes down to attack: by the angle from the body's right part
// to the hero, with a margin into the hero's cell.
void ChooseAimSide(float margin) {
    float dx = (d.wingsX + 300) - (d.savedHeroX + margin);
    const float dy = d.wingsY - (d.savedHeroY + margin);
    if (dx == 0) dx = 1e-8f;
    // With wingsX 100, wingsY 0, margin 96 and the hero kept at 100, 300, dx is 204 and dy -396;
    // atan gives about -1.10, which turns into 2.05 and picks side 0, the left. With the hero at x
    // 500, dx is -196, the angle about 1.11 and the side 2, the right.
    float a = std::atan(dy / dx);
    if (a < 0) a += kGamePi;
    if (a >= 0 && a < 1.1780970000000002) {
        d.aimSide = 2;
    } else if (a < 1.963495) {
        d.aimSide = 1;
    } else {
        d.aimSide = 0;
    }
}

// The step from 1 to 2 makes the multipliers apply once: sweep speed goes from 60 to 90, the fire
// delay from 1 to 0.75 and the breath delay from 2 to 1.5. A sweep under way keeps its old speed,
// already copied into sweepVel.
void Rage() {
    if (d.dragonHp <= 6 && d.rage == 0) d.rage = 1;
    if (d.rage != 1) return;
    PlayStageSound(StageSound::kRage, d.wingsX + 300);
    d.sweepSpeed *= 1.5f;
    d.fireDelay *= 0.75f;
    d.breathDelay *= 0.75f;
    d.rage = 2;
}

// The first member that strikes the body box is stunned there; it wounds the
// dragon unless a sweep guards it or a hit flash runs.
void TakeHits() {
    for (int m = 0; m < kPartySize; ++m) {
        if (!memberHitTests[m](100, 50, d.wingsX + 250, d.wingsY + 100, 1, 1)) continue;
        PlayStageSound(StageSound::kHit, d.wingsX + 300);
        if (!d.guarded && !d.flashing) {
            PlayStageSound(StageSound::kDragonHurt, d.wingsX + 300);
            d.dragonHp -= 1;
            d.flashing = 1;
            d.flashTimer = 2.0f;
        }
        return;
    }
}

void Flash() {
    if (!d.flashing) return;
    d.flashStepTimer += frameTime;
    d.flashTimer -= frameTime;
    if (d.flashStepTimer > 0.1f) {
        d.flashStepTimer = 0;
        d.blinkOff = !d.blinkOff;
    }
    // While this timer runs, TakeHits takes no health. Clearing blinkOff at the end keeps the
    // dragon from staying hidden when the last blink was an off one.
    if (d.flashTimer < 0) {
        d.flashing = 0;
        d.blinkOff = 0;
    }
}

// Nobody stands in the dragon's band at the top of the window.
void KeepPartyOut() {
    for (int m = 0; m < kPartySize; ++m) {
        PartyMember& member = members[m];
        // A member stunned here no longer counts as flying, so the next test also moves it down to
        // 172 in the same frame.
        if (member.y + 28 < 100 && memberState[m] == kMemberFlying) {
            memberState[m] = kMemberStunned;
            member.stunTimer = 0;
        }
        if (member.y + 28 < 200 && memberState[m] != kMemberFlying) member.y = 172;
    }
    if (hero.y + 48 < 200) hero.y = 152;
    if (hero.x < -24) hero.x = -24;
    if (hero.x > 728) hero.x = 728;
    if (hero.y < -24) hero.y = -24;
    if (hero.y > 528) hero.y = 528;
}

void Move() {
    d.wingsX += d.wingsVX * frameTime;
    d.wingsY += d.wingsVY * frameTime;
    d.headX += d.headVX * frameTime;
    d.headY += d.headVY * frameTime;
}

void Wings() {
    // Only kWingsStill puts wingFrame back to 0 when the script changes. A script set after it
    // starts at its first picture; one set while another runs goes on from the current index.
    if (d.wingScript > kWingsStill && d.wingScript <= kWingsLower) {
        d.wingTimer += frameTime;
        if (d.wingTimer >= 0.25f) {
            d.wingTimer = 0;
            ++d.wingFrame;
            if (d.wingScript == kWingsFlap && d.wingFrame == kWingDownstroke) {
                PlayStageSound(StageSound::kWing, d.wingsX + 300);
            }
            if (kWingScripts[d.wingScript][d.wingFrame] == kScriptEnd) {
                switch (d.wingScript) {
                    case kWingsFlap:
                        d.wingFrame = 0;
                        break;
                    case kWingsRaise:
                        --d.wingFrame;
                        break;
                    case kWingsLower:
                        d.wingFrame = 0;
                        d.wingScript = kWingsStill;
                        break;
                }
            }
        }
        wingPicture = kWingScripts[d.wingScript][d.wingFrame];
    }
    if (d.wingScript == kWingsStill) {
        d.wingFrame = 0;
        wingPicture = 0;
    }
}

void Entrance() {
    if (d.step == 0 && d.wingsY > -10) {
        d.wingsY = -10;
        d.headY = -56;
        StopBody();
        StopHead();
        GoToStep(1);
    }
    if (d.step == 1 && d.stepTimer > 2) {
        d.headColumn = 0;
        d.wingsY = 0;
        d.headY = -46;
        d.wingScript = kWingsStill;
        GoToStep(2);
    }
    if (d.step == 2 && d.stepTimer > 1) {
        d.headVY = -20;
        if (d.headY < -96) GoToStep(3);
    }
    if (d.step == 3) {
        d.headVY = 80;
        if (d.headY > -36) {
            d.headY = -36;
            d.headColumn = 2;
            StopHead();
            GoToStep(4);  // the roar
            PlayStageSound(StageSound::kRoar, d.headX + 90);
        }
    }
    if (d.step == 4 && d.stepTimer > 3) {
        d.headColumn = 1;
        GoToStep(5);
    }
    if (d.step == 5) {
        d.headVY = -30;
        if (d.headY < -46) {
            d.headY = -46;
            StopHead();
            GoToPhase(kPhaseSweep);
            hero.transitionLock = 0;
        }
    }
}

// Every second sweep returns to the middle, and the hero's place matters only when leaving it:
// hero.x 303 sends the dragon left, 304 right.
void ChooseSweep() {
    switch (d.sweepSide) {
        case 0:
            // Out from the middle to the side nearer the hero.
            if (hero.x + 96 <= 399) {
                d.sweepSide = 1;
                d.sweepVel = -d.sweepSpeed;
            } else {
                d.sweepSide = 2;
                d.sweepVel = d.sweepSpeed;
            }
            break;
        case 1:  // back to the middle
            d.sweepVel = d.sweepSpeed;
            d.sweepSide = 0;
            break;
        case 2:
            d.sweepVel = -d.sweepSpeed;
            d.sweepSide = 0;
            break;
    }
}

void Sweep() {
    if (d.step == 0 && d.stepTimer > 1) GoToStep(1);
    if (d.step == 1) {
        // The guard lasts from here until the body has landed in step 4; a strike meanwhile still
        // plays the hit sound but costs no health.
        d.guarded = 1;
        d.wingsY = -10;
        d.wingScript = kWingsFlap;
        ChooseSweep();
        GoToStep(2);
    }
    if (d.step == 2) {
        d.wingsVY = -15;
        if (d.wingsY < -20) {
            d.wingsY = -20;
            StopBody();
            GoToStep(3);
        }
    }
    if (d.step == 3) {
        const float target = kSweepTargets[d.sweepSide];
        d.wingsVX = d.sweepVel;
        // This window, just under 2 pixels wide, must stay wider than one frame's move, or the
        // body could pass its target and fly on. The move is 1 pixel at speed 60 and 1.5 in rage.
        if (std::fabs(d.wingsX - target) < 1) {
            d.wingsX = target;
            StopBody();
            GoToStep(4);
        }
    }
    if (d.step == 4) {
        d.wingsVY = 15;
        if (d.wingsY > -10) {
            d.wingsY = 0;
            StopBody();
            d.wingScript = kWingsStill;
            d.guarded = 0;
            GoToStep(5);
        }
    }
    // The head may still carry the velocity of its last way back; setting its place from the body
    // every frame overrides that.
    d.headX = d.wingsX + 50;
    d.headY = d.wingsY - 46;
    if (d.step == 5 && d.stepTimer > 1) GoToPhase(kPhaseFireballs);
}

// Steps 0 and 1 of the fireball and breath phases: the head rises to the
// right and the hero's place is kept.
void Rise() {
    if (d.step == 0) {
        AimHead(d.wingsX + 300, d.wingsY - 96, 30, true);
        d.wingScript = kWingsRaise;
        // The attack uses this place, not the hero's later one, so a hero who moves during the
        // rise and the delay is not followed.
        d.savedHeroX = hero.x;
        d.savedHeroY = hero.y;
        GoToStep(1);
    }
    if (d.step == 1 && d.headY < -96) {
        d.headX = d.wingsX + 210;
        d.headY = -96;
        d.headColumn = 0;
        StopHead();
        GoToStep(2);
    }
}

// Step 2 of the attacking phases: after delay, down toward the chosen side.
void Strike(float delay, float margin) {
    if (d.step != 2 || d.stepTimer <= delay) return;
    ChooseAimSide(margin);
    AimHead(d.wingsX + kAimOffsets[d.aimSide], -36, 300, false);
    d.wingScript = kWingsLower;
    GoToStep(3);
}

// Step 3: true in the frame the head arrives with its mouth open.
bool Arrived() {
    // Height alone decides, since the head flies straight at its target and x gets there at the
    // same moment; the lines below remove the overshoot.
    if (d.step != 3 || d.headY <= -36) return false;
    d.headX = d.wingsX + kAimOffsets[d.aimSide];
    d.headY = -36;
    d.headColumn = 2;
    StopHead();
    GoToStep(4);
    return true;
}

void LaunchFireball() {
    // The dragon aims in window pixels; projectiles fly in stage pixels.
    FireProjectile(d.headX + 62 + scrollX, d.headY + 144 + scrollY, kFireball,
                   d.savedHeroX + scrollX, d.savedHeroY + scrollY);
}

// One of three places by the hero's centre; none when it lies outside all.
void LaunchBreath() {
    // KeepPartyOut holds the hero's x within -24 to 728, so h is 24 to 776. With wingsX 100 and
    // the hero at 300, h is 348, which falls in the middle band of 200 to 600, and the breath
    // starts at x 225.
    const float h = d.savedHeroX + 48;
    float x;
    if (d.wingsX - 200 <= h && h < d.wingsX + 100) {
        x = d.wingsX - 250;
    } else if (d.wingsX + 100 <= h && h < d.wingsX + 500) {
        x = d.wingsX + 125;
    } else if (d.wingsX + 500 <= h && h < d.wingsX + 800) {
        x = d.wingsX + 500;
    } else {
        return;
    }
    FireProjectile(x + scrollX, d.wingsY + 200 + scrollY, kBreath, d.savedHeroX + scrollX,
                   d.savedHeroY + scrollY);
}

void Fireballs() {
    Rise();
    Strike(d.fireDelay, 96);
    if (Arrived()) LaunchFireball();
    if (d.step == 4 && d.stepTimer > 1) {
        AimHead(d.wingsX + 50, -46, 30, false);
        // In rage the rise and strike run three times before the phase ends, each time with the
        // hero's place taken afresh; otherwise once.
        if (d.rage > 0 && d.repeat < 2) {
            ++d.repeat;
            GoToStep(0);
        } else {
            d.repeat = 0;
            GoToStep(5);
        }
    }
    if (d.step == 5 && d.headY < -46) {
        if (d.rounds < 2) {
            ++d.rounds;
            GoToPhase(kPhaseSweep);
        } else {
            d.rounds = 0;
            GoToPhase(kPhaseBreath);
        }
        d.headX = d.wingsX + 50;
        d.headY = -46;
        d.headColumn = 1;
    }
}

void Breath() {
    Rise();
    Strike(3, 48);
    if (Arrived()) LaunchBreath();
    if (d.step == 4 && d.stepTimer > d.breathDelay) {
        AimHead(d.wingsX + 50, -46, 30, false);
        GoToStep(5);
    }
    if (d.step == 5 && d.headY < -46) {
        GoToPhase(kPhaseSweep);
        d.headColumn = 1;
    }
}

void RunPhase() {
    d.stepTimer += frameTime;
    switch (d.phase) {
        case kPhaseEntrance:
            Entrance();
            break;
        case kPhaseSweep:
            Sweep();
            break;
        case kPhaseFireballs:
            Fireballs();
            break;
        case kPhaseBreath:
            Breath();
            break;
    }
}

}  // namespace

// wingPicture lies outside the Dragon object and needs its own reset.
void ResetDragon() {
    dragon = Dragon{};
    wingPicture = 0;
}

void RunDragon() {
    // Fixes the time step, so the fight advances by calls and not by real time. This writes the
    // shared frame time, which later readers see too. The sweep's arrival test relies on a step
    // this small.
    frameTime = 1.0f / 60;
    if (d.phase == kPhaseNotStarted) Initialise();
    Rage();
    TakeHits();
    Flash();
    KeepPartyOut();
    Move();
    Wings();
    RunPhase();
    d.headRow = d.headX > d.wingsX + 210 ? 1 : 0;
    voDraw::Draw(Truncate(d.wingsX) + 150, 168, sheets.dragonShadow, 0, 0, 260, 80);
    DebugPrint(200, 290,
               "\x83\x68\x83\x89\x83\x53\x83\x93\x82\xcc"
               "HP=%d",  // ドラゴンのHP=
               d.dragonHp);
}

// Body and head are separate calls, so whatever the caller draws between them covers the wings but
// not the head.
void DrawDragonRear() {
    if (d.phase == kPhaseNotStarted || d.blinkOff) return;
    voDraw::Draw(Truncate(d.wingsX), Truncate(d.wingsY), sheets.dragonWings[wingPicture], 0, 0, 600,
                 250);
}

void DrawDragonFront() {
    if (d.phase == kPhaseNotStarted) return;
    const int hx = Truncate(d.headX);
    const int hy = Truncate(d.headY);
    if (!d.blinkOff) {
        // The sheet has cells of 180 by 250: column 2 with row 1 gives the rectangle from 360, 250
        // to 540, 500.
        const int left = 180 * d.headColumn;
        const int top = 250 * d.headRow;
        voDraw::Draw(hx, hy - 50, sheets.dragonHead, left, top, left + 180, top + 250);
    }
    if (d.phase == kPhaseEntrance && d.step == 4)
        voDraw::Draw(hx + 10, hy + 150, sheets.roar, 0, 0, 160, 80);
}
