/*
 * Drives the one global hero through a frame: UpdateHero reads the key latches, samples the
 * terrain, then picks dying, normal control or knock-back before it queues the sprite. Movement
 * reads the blocked flags and control reads the latches, so both have to be refreshed first. The
 * swing is kept in the shared hero record, where HammerHit looks it up when asked whether a target
 * is reached. HeroTakeHit switches to knock-back, and normal control clears the hit flag once the
 * blinking ends.
 */
#include "actors/hero.h"

#include <cmath>
#include <initializer_list>

#include "actors/party.h"
#include "actors/sweet_spot.h"
#include "stage/camera.h"
#include "stage/heading.h"
#include "stage/sprite_list.h"
#include "stage/stage_files.h"
#include "stage/stage_sound.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"
#include "system/input.h"
#include "text/fonts.h"

namespace {

// Under normal control from the start, so that a hero no placement has
// moved stands still where it is.
Hero StartHero() {
    Hero start{};
    start.control = 1;
    return start;
}

}  // namespace

Hero hero = StartHero();

namespace {

constexpr int kKeyAttack = 'C', kKeyCall = 'V';
constexpr float kWalkSpeed = 100.0f;
constexpr float kNoAngle = 400.0f;
constexpr int kDeathRow = 8;
constexpr int kBlinkColumns = 20;
constexpr int kKnockedColumn = 11;

struct Walk {
    int keyCode;
    float moveAngle;
    int facing;
};
// keyCode is the sum of the held arrows, so Right and Up give 10 + 1 = 11 and the angle 315.
// Angles grow clockwise because y points down. Opposed arrows such as Left and Right sum to 1010,
// match no row and leave the hero standing with the old facing.
constexpr Walk kWalks[] = {
    {100, 90, 0},    // Down
    {10, 0, 1},      // Right
    {1, 270, 2},     // Up
    {1000, 180, 3},  // Left
    {110, 45, 4},    // Down and Right
    {11, 315, 5},    // Up and Right
    {1100, 135, 6},  // Down and Left
    {1001, 225, 7},  // Up and Left
};

// Hammer geometry per facing, relative to the hero's corner, besides the
// sweet spot: one or two boxes as centre and extra half size (added to the
// target's half body box).
struct HammerBox {
    int x, y, extraW, extraH;
};
struct HammerReach {
    HammerBox boxes[2];
    int boxCount;
};
constexpr HammerReach kReach[8] = {
    {{{12, 60, 12, 36}, {}}, 1},                // down
    {{{60, 84, 36, 12}, {}}, 1},                // right
    {{{84, 36, 12, 36}, {}}, 1},                // up
    {{{36, 12, 36, 12}, {}}, 1},                // left
    {{{12, 72, 12, 24}, {36, 84, 12, 12}}, 2},  // down-right
    {{{84, 72, 12, 24}, {60, 84, 12, 12}}, 2},  // up-right
    {{{24, 12, 24, 12}, {12, 36, 12, 12}}, 2},  // down-left
    {{{72, 12, 24, 12}, {84, 36, 12, 12}}, 2},  // up-left
};

// Settles a latch without reading its key: a push becomes a hold and a
// release becomes off, so neither repeats its action while keys are locked.
void SettleLatch(int* latch) {
    if (*latch == kLatchPushed) *latch = kLatchHeld;
    if (*latch == kLatchReleased) *latch = kLatchOff;
}

void ReadLatches() {
    int* latches[] = {&hero.latchUp,    &hero.latchDown, &hero.latchLeft,
                      &hero.latchRight, &hero.latchV,    &hero.latchC};
    constexpr int kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, kKeyCall, kKeyAttack};
    for (int k = 0; k < 6; ++k) {
        if (hero.transitionLock == 0) {
            PollKey(kKeys[k], latches[k]);
        } else {
            SettleLatch(latches[k]);
        }
    }
}

// The foot box: top-edge samples block up, bottom down, left left, right right.
void SampleTerrain() {
    int sx = Truncate(hero.x + scrollX - kFieldLeft);
    int sy = Truncate(hero.y + scrollY - kFieldTop);
    auto blocked = [&](int dx, int dy) { return TerrainBlocked(sx + dx, sy + dy, true); };
    hero.blockedUp = hero.blockedDown = hero.blockedLeft = hero.blockedRight = 0;
    // Top and bottom samples run from 28 to 68, inside the side samples at 24 and 72, so a wall
    // merely touching one side does not also stop movement up or down.
    for (int dx : {28, 36, 44, 52, 60, 68}) {
        if (blocked(dx, 48)) hero.blockedUp = 1;
        if (blocked(dx, 72)) hero.blockedDown = 1;
    }
    for (int dy : {52, 60, 68}) {
        if (blocked(24, dy)) hero.blockedLeft = 1;
        if (blocked(72, dy)) hero.blockedRight = 1;
    }
}

// One step of `speed` pixels per second along angle a (radians), each axis
// taken only when that side is open.
void Move(float a, float speed) {
    // Each axis is judged apart, so the hero slides along a wall: at 45 degrees and speed 100 both
    // axes get about 70.7 pixels per second, and a blocked right side still leaves the 70.7
    // downward.
    float c = std::cos(a);
    float s = std::sin(a);
    if ((c > 0 && !hero.blockedRight) || (c < 0 && !hero.blockedLeft)) {
        hero.x += voSystem::frameTime * speed * c;
    }
    if ((s > 0 && !hero.blockedDown) || (s < 0 && !hero.blockedUp)) {
        hero.y += voSystem::frameTime * speed * s;
    }
}

bool AnyArrowLatch(bool (*test)(int latch)) {
    for (int latch : {hero.latchUp, hero.latchDown, hero.latchLeft, hero.latchRight}) {
        if (test(latch)) return true;
    }
    return false;
}
bool ChangedThisFrame(int latch) {
    return latch == kLatchPushed || latch == kLatchReleased;
}
bool NotOff(int latch) {
    return latch != kLatchOff;
}

void NormalControl() {
    if (hero.latchV == kLatchPushed) CallParty();
    if (hero.latchC == kLatchPushed && !hero.attacking) {
        hero.attacking = 1;
        hero.animTimer = 0;
        hero.animFrame = 0;
        PlayStageSound(StageSound::kSwing, hero.x + 48);
    }
    // Under normal control a swing freezes keyCode, facing and position until it ends, so the
    // strike lands in the direction it began with.
    if (!hero.attacking) {
        hero.keyCode = 0;
        if (hero.latchRight == kLatchHeld) hero.keyCode += 10;
        if (hero.latchLeft == kLatchHeld) hero.keyCode += 1000;
        if (hero.latchUp == kLatchHeld) hero.keyCode += 1;
        if (hero.latchDown == kLatchHeld) hero.keyCode += 100;
        hero.moveAngle = kNoAngle;
        for (const Walk& walk : kWalks) {
            if (walk.keyCode != hero.keyCode) continue;
            hero.moveAngle = walk.moveAngle;
            hero.facing = walk.facing;
        }
        if (hero.keyCode != 0 && hero.moveAngle < kNoAngle && hero.transitionLock == 0) {
            Move(hero.moveAngle * kGamePi / 180, kWalkSpeed);
        }
    }
    if (AnyArrowLatch(ChangedThisFrame)) {
        hero.animFrame = 0;
        hero.animStep = 1;
    }
    if (hero.attacking) {
        hero.spriteColumn = hero.animFrame + 6;
        hero.animTimer += voSystem::frameTime;
        // Columns 6, 7 and 8 stay a little over 0.2 seconds each; HammerHit strikes only during
        // the last, animFrame 2.
        if (hero.animTimer > 0.2f) {
            hero.animTimer = 0;
            if (++hero.animFrame == 3) {
                hero.attacking = 0;
                hero.animFrame = 0;
            }
        }
    } else if (AnyArrowLatch(NotOff)) {
        hero.animTimer += voSystem::frameTime;
        if (hero.animTimer > 0.3f) {
            hero.animTimer = 0;
            hero.animFrame += hero.animStep;
            // The step flips at both ends, so frames run 0, 1, 2, 3, 2, 1, 0 and the sprite
            // columns go from 2 to 5 and back.
            if (hero.animFrame >= 3 || hero.animFrame <= 0) hero.animStep = -hero.animStep;
        }
        // A swing ended while walking backwards leaves animFrame at -1 or 4
        // for a moment; the walk has only four columns.
        int frame = hero.animFrame < 0 ? 0 : hero.animFrame > 3 ? 3 : hero.animFrame;
        hero.spriteColumn = 2 + frame;
    } else {
        hero.animTimer += voSystem::frameTime;
        if (hero.animTimer > 0.3f) {
            hero.animTimer = 0;
            if (++hero.animFrame > 1) hero.animFrame = 0;
        }
        hero.spriteColumn = hero.animFrame;
    }
    if (hero.invulnTimer > 0) {
        hero.invulnTimer -= voSystem::frameTime;
        // Tenths of a second alternate: 0.95 left gives 9, odd, and the blink column; 0.85 gives 8
        // and the normal one.
        if (Truncate(hero.invulnTimer * 10) % 2 != 0) hero.spriteColumn += kBlinkColumns;
    } else {
        // The timer runs down only under normal control, so the hero also stays protected through
        // the knock-back before it.
        hero.hitFlag = 0;
    }
}

void KnockedBack() {
    hero.animTimer += voSystem::frameTime;
    if (hero.animTimer > 0.5f) {
        hero.control = 1;
        hero.animTimer = 0;
    }
    hero.spriteColumn = kKnockedColumn;
    constexpr int kFacingOf[4] = {1, 0, 3, 2};  // right, down, left, up
    hero.facing = kFacingOf[FacingQuadrant(WrapHeading(hero.knockAngle))];
    if (hero.x > -8 && hero.x < 712 && hero.y > -10 && hero.y < 514) {
        Move(hero.knockAngle + kGamePi, kWalkSpeed);
    }
}

// deathTimer splits death into phases: two frames on the death row for the first second, a longer
// loop until 11 seconds, then the game-over text and music. The zero test plays the fall sound
// once, since the timer grows straight after it.
void Dying() {
    if (hero.deathTimer == 0) PlayStageSound(StageSound::kFall, hero.x + 48);
    hero.deathTimer += voSystem::frameTime;
    if (hero.deathTimer < 1) {
        hero.animTimer += voSystem::frameTime;
        if (hero.animTimer > 0.3f) {
            hero.animTimer = 0;
            if (++hero.animFrame > 1) hero.animFrame = 0;
        }
        hero.spriteColumn = hero.animFrame;
        hero.facing = kDeathRow;
    } else if (hero.deathTimer < 11) {
        hero.animTimer += voSystem::frameTime;
        if (hero.animTimer > 0.3f) {
            hero.animTimer = 0;
            // Falling back from 4 to 2 leaves the last two frames alternating, shown as columns 4
            // and 5.
            if (++hero.animFrame > 3) hero.animFrame -= 2;
        }
        hero.spriteColumn = hero.animFrame + 2;
    } else {
        DebugPrint(400, 350, "GAME_OVER");
        StartGameOverMusic();
    }
}

bool Within(float centreX, float centreY, int halfW, int halfH, int cx, int cy) {
    return std::fabs(centreX - cx) < halfW && std::fabs(centreY - cy) < halfH;
}

}  // namespace

// hitPoints is 0 after this, which UpdateHero treats as dying, so it has to be filled before the
// next update.
void ResetHero() {
    hero = StartHero();
}

void PlaceHero(float x, float y) {
    // Turns the stage position into window pixels with the current scroll, which must be settled
    // beforehand; the 96-pixel cell ends up centred on (x + 24, y + 24). Hit points and latches
    // are left alone.
    hero.x = x - 24 - scrollX;
    hero.y = y - 24 - scrollY;
    hero.animFrame = 0;
    hero.facing = 0;
    hero.animStep = 1;
    hero.animTimer = 0;
    hero.deathTimer = 0;
    hero.control = 1;
}

void UpdateHero() {
    ReadLatches();
    SampleTerrain();
    if (hero.hitPoints <= 0) {
        Dying();
    } else if (hero.control == 1) {
        NormalControl();
    } else {
        KnockedBack();
    }
    AddSprite(kSpriteHero, hero.x, hero.y, hero.y + 73, hero.spriteColumn, hero.facing);
}

// Answers only during frame 2 of a swing and keeps no record of targets already struck, so a
// target in reach is reported on every call while that frame lasts. The sweet-spot circle is tried
// first and wins over the boxes.
HammerResult HammerHit(int x, int y, int w, int h, int boxW, int boxH) {
    HammerResult answer = {hero.facing, kHammerMissed};
    if (!hero.attacking || hero.animFrame != 2) return answer;
    if (hero.facing < 0 || hero.facing > 7) return answer;
    int cx = x + w / 2;
    int cy = y + h / 2;
    int r = h / 2 + 4;
    int bx = boxW / 2;
    int by = boxH / 2;
    const HammerReach& reach = kReach[hero.facing];
    float dx = hero.x + kSweetSpot[hero.facing][0] - cx;
    float dy = hero.y + kSweetSpot[hero.facing][1] - cy;
    if (std::sqrt(dx * dx + dy * dy) < r) {
        answer.result = kHammerSweetSpot;
        return answer;
    }
    for (int b = 0; b < reach.boxCount; ++b) {
        const HammerBox& box = reach.boxes[b];
        // With a 48 x 48 body and the hero facing down, the half sizes are 24 + 12 = 36 and 24 +
        // 36 = 60 around the point (12, 60) from the hero's corner.
        if (Within(hero.x + box.x, hero.y + box.y, bx + box.extraW, by + box.extraH, cx, cy)) {
            answer.result = kHammerHit;
        }
    }
    return answer;
}

void HeroTakeHit(float angle) {
    if (hero.hitFlag) return;
    PlayStageSound(StageSound::kHurt, hero.x + 48);
    hero.hitFlag = 1;
    hero.knockAngle = angle;
    hero.invulnTimer = 1.0f;
    hero.control = 0;
    hero.hitPoints -= 1;
}

void CallParty() {
    PlayStageSound(StageSound::kCall, hero.x + 48);
    for (int i = 0; i < kPartySize; ++i) {
        if (memberState[i] == kMemberFollowing || memberState[i] == kMemberWaiting) {
            RecruitMember(i);
        }
    }
}
