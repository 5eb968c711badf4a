// Rules every enemy kind shares: a table of 100 records per kind and its
// update loop with defeat by a flying party member, the contact query that
// keeps members from walking into enemies, leaving the view, the decoy held
// by a stunned member 2, the two-second defeat with its item drop, the
// sprite entry and the terrain probes. Each kind's module supplies its own
// steps and reactions; the rules themselves are written only here.
#pragma once

#include <cmath>

#include "actors/items.h"
#include "actors/party.h"
#include "stage/camera.h"
#include "stage/sprite_list.h"
#include "stage/stage_sound.h"
#include "system/frame_clock.h"

constexpr int kEnemyRecords = 100;

// State numbers every kind uses.
constexpr int kEnemyFree = 0;
constexpr int kEnemyActive = 1;  // wandering for kinds A and C
constexpr int kEnemyHeld = 3;
constexpr int kEnemyDefeated = 99;

// Which sides of a 48-pixel enemy cell at stage (x, y) are blocked by
// terrain. Outside the map counts as blocked (kinds A and C only probe).
struct EnemyBlocks {
    bool up, down, left, right;
};
EnemyBlocks ProbeEnemyTerrain(float x, float y);

// True when an enemy at stage (x, y) has left the view: its window x below
// -32 or above 816, its window y below -36 or above 612.
bool EnemyLeftView(float x, float y);

// The enemy's sprite entry: stage position, depth at its feet.
void AddEnemySprite(int kind, float x, float y, int column, int row);

// The sheet row of an enemy facing along heading (radians): 2 right, 0 down,
// 1 left, 3 up.
int EnemyRowFacing(float heading);

// The update loop of one kind. steps(record) runs the kind's per-record steps
// for each live record; then each flying member is asked whether it strikes
// the record. The first yes defeats a live record (state 99, then
// defeatReset(record)); a record that is free or already defeated stays as
// it is and the next member is still asked (each member's own test may stun
// it whatever the answer does to the enemy).
template <class Enemy, class Steps, class DefeatReset>
void RunEnemyLoop(Enemy (&table)[kEnemyRecords], Steps steps, DefeatReset defeatReset) {
    for (Enemy& e : table) {
        if (e.state == kEnemyFree) continue;
        steps(e);
        for (int m = 0; m < kPartySize; ++m) {
            if (!memberHitTests[m](48, 48, e.x - scrollX, e.y - scrollY, 0, 0)) continue;
            if (e.state == kEnemyFree || e.state == kEnemyDefeated) continue;
            e.state = kEnemyDefeated;
            PlayStageSound(StageSound::kHit, e.x - scrollX + 24);
            defeatReset(e);
            break;
        }
    }
}

// Does any live record of the table lie within 39 pixels of member m at
// window (x, y)? Centres are compared; a gone member touches nothing.
template <class Enemy>
int EnemyTouches(const Enemy (&table)[kEnemyRecords], float x, float y, int m) {
    if (m < 0 || m >= kPartySize || memberState[m] == kMemberGone) return 0;
    for (const Enemy& e : table) {
        if (e.state == kEnemyFree) continue;
        const float dx = (x + 28) - (e.x - scrollX + 24);
        const float dy = (y + 28) - (e.y - scrollY + 24);
        if (std::sqrt(dx * dx + dy * dy) < 39) return 1;
    }
    return 0;
}

// The decoy: while member 2 lies stunned every live enemy is flagged, and a
// flagged enemy within half the decoy range of the point where member 2 lay
// is held (state 3 and held(record)) until its decoy time runs out; then it
// goes back to state 1, row 0, whatever it was doing. diffX, diffY and
// distance are the record's fields that take the last differences. A record
// freed earlier in this frame stays free: its time still runs.
template <class Enemy, class Held>
void ApplyDecoyRule(Enemy& e, float& diffX, float& diffY, float& distance, Held held) {
    const PartyMember& decoy = members[kDecoyMember];
    if (memberState[kDecoyMember] == kMemberStunned && e.state != kEnemyDefeated) {
        e.decoyFlag = 1;
        e.decoyDuration = decoy.powered ? 6.0f : 4.0f;
        e.decoyRange = decoy.powered ? 375.0f : 250.0f;
    }
    if (e.decoyFlag != 1) return;
    if (e.decoyTimer == 0) {
        e.decoyX = decoy.x;
        e.decoyY = decoy.y;
    }
    e.decoyTimer += voSystem::frameTime;
    if (e.decoyTimer < e.decoyDuration) {
        diffX = (e.decoyX + 24) - (e.x - scrollX + 24);
        diffY = (e.decoyY + 24) - (e.y - scrollY + 24);
        distance = std::sqrt(diffX * diffX + diffY * diffY);
        if (distance < e.decoyRange / 2 && e.state != kEnemyFree) {
            e.state = kEnemyHeld;
            held(e);
        }
        return;
    }
    e.decoyTimer = 0;
    e.decoyFlag = 0;
    if (e.state != kEnemyFree) e.state = kEnemyActive;
    e.row = 0;
}

// Counts a defeated enemy's timer; past 2 seconds the record is freed and an
// item may drop where it lay. True in that frame.
template <class Enemy>
bool RunDefeatTimer(Enemy& e, float& timer) {
    timer += voSystem::frameTime;
    if (timer <= 2.0f) return false;
    timer = 0;
    e.state = kEnemyFree;
    PlayStageSound(StageSound::kKnockedDown, e.x - scrollX + 24);
    DropItem(e.x, e.y);
    return true;
}

// The idle of the standing kinds (B and D): the first two pictures in turn,
// each shown for period seconds.
template <class Enemy>
void IdleStanding(Enemy& e, float period) {
    e.animTimer += voSystem::frameTime;
    if (e.animTimer > period) {
        e.animTimer = 0;
        if (++e.frame > 1) e.frame = 0;
    }
}

// The held reaction of the standing kinds (B and D): row 4, and every half
// second a shake of 2 pixels, left first, shown by the column.
template <class Enemy>
void ShakeWhileHeld(Enemy& e) {
    e.row = 4;
    e.shakeTimer += voSystem::frameTime;
    if (e.shakeTimer <= 0.5f) return;
    e.shakeTimer = 0;
    e.shakeStep = (e.shakeStep + 1) % 2;
    e.x += e.shakeStep == 0 ? 2.0f : -2.0f;
    e.frame = e.shakeStep;
}

// The defeat of the standing kinds (B and D): row 4 with the column of the
// side it faced, then after the defeat timer the first picture again.
template <class Enemy>
void ShowStandingDefeat(Enemy& e) {
    if (e.row == 0 || e.row == 1) e.frame = 0;
    if (e.row == 2 || e.row == 3) e.frame = 1;
    e.row = 4;
    if (RunDefeatTimer(e, e.animTimer)) {
        e.frame = 0;
        e.row = 0;
    }
}
