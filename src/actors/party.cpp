/*
 * Runs each party member as a state machine: memberState holds the state, members the motion and
 * formationSlot the place around the hero, all under the same index. UpdateParty tests enemy
 * contact, updates the member, then decides whether it should rest or follow. In the normal branch
 * a member first moves with the velocity its state chose last time, then the hammer may launch it,
 * and the state's own function sets the next velocity. The hero record is shared: its position
 * anchors the formation, its hit points pay for members' hits, and running out of them scatters
 * the party.
 */
#include "actors/party.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "draw/draw.h"
#include "stage/camera.h"
#include "stage/heading.h"
#include "stage/sprite_list.h"
#include "stage/stage_assets.h"
#include "stage/stage_files.h"
#include "stage/stage_sound.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"
#include "text/fonts.h"

PartyMember members[kPartySize];
int memberState[kPartySize];
// -1 stands for no place, as with a resting, flying or stunned member, which leaves the place to
// the others.
int formationSlot[kPartySize];

namespace {

constexpr int kCell = 56;
constexpr int kHalfCell = 28;
constexpr float kWalkSpeed = 80;
constexpr float kFlightSpeed = 200;
constexpr float kPoweredFactor = 1.5f;
constexpr float kFlightLength = 300;
constexpr float kScatterSpeed = 400;
constexpr float kJoinDistance = 76;
constexpr float kCallDistance = 174;
constexpr int kBlinkRows = 10;
constexpr int kStunnedColumn = 8;
constexpr int kHitReactionColumn = 6;

struct Place {
    int x, y;
};
// Offsets from the hero's centre: up, right, down, left. Their 72 pixels lie just inside
// kJoinDistance, so a member arriving at its place counts as joined.
constexpr Place kFormationPlaces[4] = {{0, -72}, {72, 0}, {0, 72}, {-72, 0}};

// Launch tables by the hero's facing when the hammer struck.
struct Launch {
    int launchIndex, facing, effectOffsetX, effectOffsetY, hitboxOffsetX, hitboxOffsetY;
};
// launchIndex counts eighths of a turn clockwise from right, so 2 * 45 = 90 degrees is straight
// down and 7 * 45 = 315 is up-right.
constexpr Launch kLaunches[8] = {
    {2, 0, -28, 0, 0, 52},       // down
    {0, 1, 0, -28, 52, 0},       // right
    {6, 2, -28, -56, 0, -52},    // up
    {4, 3, -56, -28, -52, 0},    // left
    {1, 1, 0, 0, 52, 52},        // down-right
    {7, 1, 0, -56, 52, -52},     // up-right
    {3, 3, -56, 0, -52, 52},     // down-left
    {5, 3, -56, -56, -52, -52},  // up-left
};

constexpr int kWalkCycle[6] = {2, 3, 4, 5, 4, 3};
// FacingQuadrant's right, down, left, up as member facings.
constexpr int kMemberFacing[4] = {1, 0, 3, 2};

struct Blocked {
    bool up, down, left, right;
};

Blocked ProbeTerrain(const PartyMember& m) {
    int sx = Truncate(m.x + scrollX - kFieldLeft);
    int sy = Truncate(m.y + scrollY - kFieldTop);
    auto blocked = [&](int dx, int dy) { return TerrainBlocked(sx + dx, sy + dy, false); };
    Blocked b = {false, false, false, false};
    for (int dx : {12, 20, 28, 36, 44, 52}) {
        if (blocked(dx, 32)) b.up = true;
        if (blocked(dx, 56)) b.down = true;
    }
    for (int dy : {36, 44, 52}) {
        if (blocked(8, dy)) b.left = true;
        if (blocked(56, dy)) b.right = true;
    }
    return b;
}

bool MovingIntoWall(const PartyMember& m, const Blocked& b) {
    return (m.vx > 0 && b.right) || (m.vx < 0 && b.left) || (m.vy > 0 && b.down) ||
           (m.vy < 0 && b.up);
}

float HeroCentreX() {
    return hero.x + 48;
}
float HeroCentreY() {
    return hero.y + 48;
}

float DistanceToHero(const PartyMember& m) {
    float dx = HeroCentreX() - (m.x + kHalfCell);
    float dy = HeroCentreY() - (m.y + kHalfCell);
    return std::sqrt(dx * dx + dy * dy);
}

void Stun(int i) {
    memberState[i] = kMemberStunned;
    members[i].stunTimer = 0;
}

// The walk cycle 2, 3, 4, 5, 4, 3, one step each time animTimer passes `step`.
void AnimateWalk(PartyMember& m, float step) {
    m.animTimer += voSystem::frameTime;
    if (m.animTimer > step) {
        m.animTimer = 0;
        if (++m.animStep >= 6) m.animStep = 0;
    }
    if (m.animStep < 0 || m.animStep >= 6) m.animStep = 0;
    m.frameColumn = kWalkCycle[m.animStep];
    m.frameRow = m.facing;
}

// The two-frame toggle of resting, panic and running off.
void AnimateToggle(PartyMember& m) {
    m.animTimer += voSystem::frameTime;
    if (m.animTimer > 0.3f) {
        m.animTimer = 0;
        if (++m.animStep > 1) m.animStep = 0;
    }
}

// Heads for formation place formationSlot[i] at walking speed; gives the
// distance to it.
float WalkToPlace(int i) {
    PartyMember& m = members[i];
    int place = formationSlot[i];
    // A slot outside 0 to 3 aims at the hero's own centre. The code below only aims and animates;
    // the step itself is taken by Walk on the next update.
    Place offset = place >= 0 && place < 4 ? kFormationPlaces[place] : Place{0, 0};
    m.slotOffsetX = offset.x;
    m.slotOffsetY = offset.y;
    float dx = (HeroCentreX() + m.slotOffsetX) - (m.x + kHalfCell);
    float dy = (HeroCentreY() + m.slotOffsetY) - (m.y + kHalfCell);
    m.heading = HeadingTo(dx, dy);
    m.vx = kWalkSpeed * std::cos(m.heading);
    m.vy = kWalkSpeed * std::sin(m.heading);
    m.facing = kMemberFacing[FacingQuadrant(m.heading)];
    AnimateWalk(m, 0.3f);
    return std::sqrt(dx * dx + dy * dy);
}

void Rest(int i) {
    PartyMember& m = members[i];
    m.vx = m.vy = 0;
    formationSlot[i] = -1;
    AnimateToggle(m);
    m.frameColumn = m.animStep;
    m.frameRow = m.facing;
}

void Fly(int i, const Blocked& b) {
    PartyMember& m = members[i];
    float theta = static_cast<float>(m.launchIndex * 45 * kGamePiDouble / 180);
    m.vx = kFlightSpeed * std::cos(theta);
    m.vy = kFlightSpeed * std::sin(theta);
    if (m.powered) {
        m.vx *= kPoweredFactor;
        m.vy *= kPoweredFactor;
        m.flightDistance += voSystem::frameTime * kFlightSpeed * kPoweredFactor;
    } else {
        m.flightDistance += voSystem::frameTime * kFlightSpeed;
    }
    formationSlot[i] = -1;
    m.animTimer += voSystem::frameTime;
    if (m.animTimer > 0.3f) {
        m.animTimer = 0;
        if (++m.flightStep > 1) m.flightStep = 0;
    }
    m.frameColumn = m.hammerDir;
    m.frameRow = 4 + m.flightStep;
    if (i == 0) {
        int left = m.hammerDir * kCell;
        int top = m.flightStep * kCell;
        voDraw::Draw(Truncate(m.x) + m.effectOffsetX + kHalfCell,
                     Truncate(m.y) + m.effectOffsetY + kHalfCell, sheets.memberEffect, left, top,
                     left + kCell, top + kCell);
    }
    if (m.flightDistance >= kFlightLength) {
        Stun(i);
        m.animTimer = 0;
    }
    // b was probed before this update's step, while vx and vy are the fresh flight velocity, so a
    // member launched straight at a wall is stunned at once.
    if (MovingIntoWall(m, b)) {
        Stun(i);
        m.animTimer = 0;
    }
}

void StayStunned(int i) {
    PartyMember& m = members[i];
    m.vx = m.vy = 0;
    formationSlot[i] = -1;
    m.stunTimer += voSystem::frameTime;
    if (m.stunTimer > 1.0f) {
        memberState[i] = kMemberWaiting;
        m.stunTimer = 0;
    }
    m.frameColumn = kStunnedColumn;
    m.frameRow = m.facing;
}

void Gather(int i) {
    PartyMember& m = members[i];
    float dx = HeroCentreX() - (m.x + kHalfCell);
    float dy = HeroCentreY() - (m.y + kHalfCell);
    m.heading = HeadingTo(dx, dy);
    m.vx = std::cos(m.heading) * m.catchUpSpeedX;
    m.vy = std::sin(m.heading) * m.catchUpSpeedY;
    m.facing = kMemberFacing[FacingQuadrant(m.heading)];
    AnimateWalk(m, 0.6f);
    if (std::fabs(dx) < 8 && std::fabs(dy) < 8) memberState[i] = kMemberCarried;
}

void BeCarried(int i) {
    PartyMember& m = members[i];
    m.x = hero.x + 24;
    m.y = hero.y + 24;
    AnimateWalk(m, 0.6f);
    if (hero.transitionLock == 0) memberState[i] = kMemberRegrouping;
}

void Regroup(int i, const Blocked& b) {
    float distance = WalkToPlace(i);
    // An enemy or wall in the way ends the walk too, so a member does not keep pushing against it.
    if (distance < 2 || members[i].touchingEnemy) memberState[i] = kMemberResting;
    if (MovingIntoWall(members[i], b)) memberState[i] = kMemberResting;
}

// A gathering step is capped at what is left on its axis, so a member far
// from the hero cannot jump over the 8-pixel window again and again.
float GatherStep(float step, float remaining) {
    return std::fabs(step) > std::fabs(remaining) ? remaining : step;
}

void Walk(int i, const Blocked& b) {
    PartyMember& m = members[i];
    // UpdateParty set this for the position about to be stepped to, so the member halts before the
    // contact instead of inside it.
    if (m.touchingEnemy) return;
    bool gathering = memberState[i] == kMemberGathering;
    float stepX = voSystem::frameTime * m.vx;
    float stepY = voSystem::frameTime * m.vy;
    if (gathering) {
        stepX = GatherStep(stepX, HeroCentreX() - (m.x + kHalfCell));
        stepY = GatherStep(stepY, HeroCentreY() - (m.y + kHalfCell));
    }
    // Gathering passes through terrain; the other states lose only the blocked axis and slide
    // along the wall.
    if ((m.vx > 0 && !b.right) || (m.vx < 0 && !b.left) || gathering) m.x += stepX;
    if ((m.vy > 0 && !b.down) || (m.vy < 0 && !b.up) || gathering) m.y += stepY;
}

void KeepInsideWindow(int i) {
    PartyMember& m = members[i];
    // Relies on the enum's order: states above kMemberStunned may lie outside the window. Of the
    // others, a flight that reaches the edge ends in a stun.
    if (memberState[i] > kMemberStunned) return;
    bool corrected = false;
    if (m.x < -4) {
        m.x = -4;
        corrected = true;
    }
    if (m.x > 748) {
        m.x = 748;
        corrected = true;
    }
    if (m.y < -4) {
        m.y = -4;
        corrected = true;
    }
    if (m.y > 548) {
        m.y = 548;
        corrected = true;
    }
    if (corrected && memberState[i] == kMemberFlying) Stun(i);
}

// Runs in every state of the normal branch, so a member already in flight can be struck again,
// which restarts its distance and may change its direction.
void TakeHammer(int i) {
    PartyMember& m = members[i];
    HammerResult hit = HammerHit(Truncate(m.x), Truncate(m.y), kCell, kCell, 48, 48);
    m.hammerResult = hit.result;
    if (hit.result != kHammerHit && hit.result != kHammerSweetSpot) return;
    DebugPrint(Truncate(m.x), Truncate(m.y) - 10,
               "\x82\xa0\x82\xbd\x82\xc1\x82\xbd\x81\x49\x81\x49");  // あたった！！
    int d = hit.facing < 0 || hit.facing > 7 ? 0 : hit.facing;
    m.hammerDir = d;
    m.animStep = 0;
    m.flightDistance = 0;
    memberState[i] = kMemberFlying;
    PlayStageSound(StageSound::kLaunch, m.x + kHalfCell);
    // Only set here, not cleared: NormalBranch drops the power once flight and stun are over, so a
    // second, ordinary hit in the air keeps it.
    if (hit.result == kHammerSweetSpot) m.powered = 1;
    m.hammerResult = kHammerMissed;
    const Launch& launch = kLaunches[d];
    m.launchIndex = launch.launchIndex;
    m.facing = launch.facing;
    m.effectOffsetX = launch.effectOffsetX;
    m.effectOffsetY = launch.effectOffsetY;
    m.hitboxOffsetX = launch.hitboxOffsetX;
    m.hitboxOffsetY = launch.hitboxOffsetY;
}

// The checks are separate ifs that read memberState anew, so a change takes effect further down in
// the same update: a struck member flies at once, and a flight that ends goes straight into
// StayStunned. Regroup comes after Rest, so a member it sends to rest starts resting on the next
// update. Reordering shifts these by a frame.
void NormalBranch(int i, const Blocked& b) {
    PartyMember& m = members[i];
    Walk(i, b);
    KeepInsideWindow(i);
    TakeHammer(i);
    if (memberState[i] != kMemberFlying && memberState[i] != kMemberStunned) m.powered = 0;
    if (memberState[i] == kMemberFollowing) WalkToPlace(i);
    if (memberState[i] == kMemberResting) Rest(i);
    if (memberState[i] == kMemberWaiting) Rest(i);
    if (memberState[i] == kMemberFlying) Fly(i, b);
    if (memberState[i] == kMemberStunned) StayStunned(i);
    if (memberState[i] == kMemberGathering) Gather(i);
    if (memberState[i] == kMemberCarried) BeCarried(i);
    if (memberState[i] == kMemberRegrouping) Regroup(i, b);
    if (m.blinkTimer > 0) {
        m.blinkTimer -= voSystem::frameTime;
        // frameRow was written afresh by the state above, so the offset does not pile up. At 3.95
        // seconds the tenths are 39, odd, and the blink row shows; at 3.85 they are 38 and it does
        // not.
        if (Truncate(m.blinkTimer * 10) % 2 != 0) m.frameRow += kBlinkRows;
    } else {
        m.hitFlag = 0;
    }
}

// Steps 0 and 1 show columns 6 and 7 for up to about 0.3 seconds each; step 2 returns the member
// to NormalBranch. Movement, hammer and blink timer stand still meanwhile.
void HitReactionBranch(PartyMember& m) {
    m.animTimer += voSystem::frameTime;
    if (m.animTimer > 0.3f) {
        ++m.hitReactionStep;
        m.animTimer = 0;
    }
    m.frameColumn = m.hitReactionStep + kHitReactionColumn;
    m.frameRow = kMemberFacing[FacingQuadrant(WrapHeading(m.knockAngle))];
}

void ScatterBranch(int i) {
    PartyMember& m = members[i];
    m.scatterTimer += voSystem::frameTime;
    // The toggle runs from whatever step the walk left behind.
    if (m.animStep > 1 || m.animStep < 0) m.animStep = 0;
    if (m.scatterTimer < 1.0f) {
        AnimateToggle(m);
        m.frameColumn = m.animStep + 9;
        // Rolled anew on each frame of the first second, so the last roll decides where the member
        // runs.
        m.scatterAngle = std::rand() % 360;
        return;
    }
    float a = m.scatterAngle * kGamePi / 180;
    m.x += std::cos(a) * voSystem::frameTime * kScatterSpeed;
    m.y += std::sin(a) * voSystem::frameTime * kScatterSpeed;
    AnimateToggle(m);
    m.frameColumn = m.animStep + 11;
    if (m.x < -60 || m.x > 804 || m.y < -60 || m.y > 604) memberState[i] = kMemberGone;
}

// The nearest formation place not held by another member still with the party.
void TakeNearestFreePlace(int i) {
    // Room for two suits a party of three, as i itself is skipped. A slot of -1 is copied too and
    // matches no place.
    int taken[2] = {-1, -1};
    int n = 0;
    for (int j = 0; j < kPartySize; ++j) {
        if (j == i || memberState[j] == kMemberGone) continue;
        taken[n++] = formationSlot[j];
    }
    formationSlot[i] = ChooseFormationSlot(taken[0], taken[1], n, members[i].x, members[i].y);
}

// How many enemies touch member m at window position (x, y): kinds A, B, C, D.
int EnemyContactSum(float x, float y, int m) {
    return EnemyTouchesMemberA(x, y, m) + EnemyTouchesMemberB(x, y, m) +
           EnemyTouchesMemberC(x, y, m) + EnemyTouchesMemberD(x, y, m);
}

template <int I>
bool MemberHitTestOf(int w, int h, float x, float y, std::uint8_t boxMode, std::uint8_t mode) {
    return MemberHitTest(I, w, h, x, y, boxMode, mode);
}

}  // namespace

const MemberHitTestFn memberHitTests[kPartySize] = {MemberHitTestOf<0>, MemberHitTestOf<1>,
                                                    MemberHitTestOf<2>};

void ResetParty() {
    for (int i = 0; i < kPartySize; ++i) {
        members[i] = PartyMember{};
        memberState[i] = kMemberGone;
        formationSlot[i] = 0;
    }
}

void UpdateParty() {
    for (int i = 0; i < kPartySize; ++i) {
        PartyMember& m = members[i];
        if (memberState[i] == kMemberGathering || memberState[i] == kMemberCarried) {
            for (PartyMember& other : members) other.touchingEnemy = 0;
        } else {
            // Tests where the velocity chosen last update would lead, the same step Walk is about
            // to take.
            int sum = EnemyContactSum(m.x + voSystem::frameTime * m.vx,
                                      m.y + voSystem::frameTime * m.vy, i);
            m.touchingEnemy = sum > 0 && !(i == 0 && memberState[i] == kMemberFlying);
        }
        UpdateMember(i);
        CheckRegroup(i);
    }
}

void UpdateMember(int i) {
    if (i < 0 || i >= kPartySize || memberState[i] == kMemberGone) return;
    PartyMember& m = members[i];
    Blocked b = ProbeTerrain(m);
    // Comes before the other branches, so with the hero dead even a member in mid-flight or
    // mid-reaction scatters.
    if (hero.hitPoints <= 0) {
        ScatterBranch(i);
    } else if (m.hitReactionStep == 2) {
        NormalBranch(i, b);
    } else {
        HitReactionBranch(m);
    }
    AddSprite(kSpriteMember0 + i, m.x, m.y, m.y + kCell, m.frameColumn, m.frameRow);
}

// A resting member more than 76 pixels away sets off only after half a second, so small steps of
// the hero do not stir the party. A following member that comes within 76 rests, while a waiting
// one must be approached or called.
void CheckRegroup(int i) {
    if (i < 0 || i >= kPartySize) return;
    int state = memberState[i];
    if (state != kMemberFollowing && state != kMemberResting && state != kMemberWaiting) return;
    PartyMember& m = members[i];
    float d = DistanceToHero(m);
    if (d < kJoinDistance) {
        if (state == kMemberWaiting) PlayStageSound(StageSound::kRejoin, m.x + kHalfCell);
        memberState[i] = kMemberResting;
        m.regroupTimer = 0;
    } else if (d > kJoinDistance && m.regroupTimer > 0.5f && state == kMemberResting) {
        TakeNearestFreePlace(i);
        memberState[i] = kMemberFollowing;
    } else {
        m.regroupTimer += voSystem::frameTime;
    }
}

void RecruitMember(int i) {
    if (i < 0 || i >= kPartySize) return;
    if (DistanceToHero(members[i]) >= kCallDistance) return;
    if (memberState[i] == kMemberWaiting)
        PlayStageSound(StageSound::kRejoin, members[i].x + kHalfCell);
    memberState[i] = kMemberFollowing;
    TakeNearestFreePlace(i);
}

// Example with hero centre (400, 300) and member centre (500, 300): the right place at (472, 300)
// is 28 pixels off and wins. If it is taken, up and down both lie about 123 off, and the strict
// comparison keeps up, the lower index. 0 is also the answer when no free place lies within 800.
int ChooseFormationSlot(int taken1, int taken2, int n, float x, float y) {
    int best = 0;
    float bestDistance = 800;
    for (int p = 0; p < 4; ++p) {
        if (n == 2 && (p == taken1 || p == taken2)) continue;
        if (n == 1 && p == taken1) continue;
        float dx = (x + kHalfCell) - (HeroCentreX() + kFormationPlaces[p].x);
        float dy = (y + kHalfCell) - (HeroCentreY() + kFormationPlaces[p].y);
        float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

void PlaceMember(int i, float x, float y) {
    if (i < 0 || i >= kPartySize) return;
    members[i].x = x - scrollX;
    members[i].y = y - scrollY;
    formationSlot[i] = -1;
    memberState[i] = kMemberWaiting;
    // 2 is the value that lets UpdateMember run the normal branch; 0 or 1 would play a hit
    // reaction first.
    members[i].hitReactionStep = 2;
}

bool MemberHitTest(int i, int w, int h, float x, float y, std::uint8_t boxMode, std::uint8_t mode) {
    if (i < 0 || i >= kPartySize) return false;
    PartyMember& m = members[i];
    int margin = 24;
    if (i == 0) {
        margin = m.powered ? 8 : 4;
    } else {
        // Only member 0 keeps the launch offset, which moves its hit area 52 pixels ahead; the
        // others hit with their own centre.
        m.hitboxOffsetX = 0;
        m.hitboxOffsetY = 0;
    }
    if (memberState[i] != kMemberFlying) return false;
    int hw = w / 2;
    int hh = h / 2;
    float dx = (hw + x) - (m.x + kHalfCell + m.hitboxOffsetX);
    float dy = (hh + y) - (m.y + kHalfCell + m.hitboxOffsetY);
    // boxMode 0 is a circle that ignores h: with w = 48 and member 0 unpowered, the reach is 24 +
    // 4 = 28. Other values test a box, with h counted separately.
    bool hit = boxMode == 0 ? std::sqrt(dx * dx + dy * dy) < hw + margin
                            : std::fabs(dx) < hw + margin && std::fabs(dy) < hh + margin;
    if (!hit) return false;
    // Mode 1 stops whoever hits, mode 0 lets member 0 fly on, and other values stop no one.
    if (mode == 1 || (mode == 0 && i != 0)) Stun(i);
    return true;
}

// The hit is paid from the hero's points. The 4-second blink timer runs only in NormalBranch,
// which clears hitFlag at its end, so protection covers the hit reaction as well.
void MemberTakeHit(int i, float angle) {
    if (i < 0 || i >= kPartySize) return;
    PartyMember& m = members[i];
    int state = memberState[i];
    // A gone member is no one's target.
    if (m.hitFlag || state == kMemberFlying || state == kMemberGathering || state == kMemberGone) {
        return;
    }
    PlayStageSound(StageSound::kHurt, m.x + kHalfCell);
    m.hitFlag = 1;
    m.knockAngle = angle;
    m.blinkTimer = 4.0f;
    m.hitReactionStep = 0;
    hero.hitPoints -= 1;
}
