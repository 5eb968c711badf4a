// The hero's three companions: they wait where the map puts them, follow the
// hero to their formation places, fly when the hammer strikes them, gather
// and cross at screen changes, and run off when the hero dies.
// Window coordinates; each is a 56 x 56 cell whose centre is (x + 28, y + 28).
#pragma once

#include <cstdint>

constexpr int kPartySize = 3;

struct PartyMember {
    float x, y;
    float vx, vy;
    float heading;  // radians
    int frameColumn, frameRow;
    float animTimer;
    int animStep;
    int facing;  // 0 down, 1 right, 2 up, 3 left
    int flightStep;
    int hitReactionStep;  // 0 and 1 while a hit reaction plays, 2 when none
    float stunTimer;
    int effectOffsetX, effectOffsetY;
    float regroupTimer;
    int slotOffsetX, slotOffsetY;
    int launchIndex;  // flight direction in 45-degree steps from the right
    int hammerDir;    // the hero's facing when the hammer struck
    int hammerResult;
    float flightDistance;
    int hitboxOffsetX, hitboxOffsetY;
    std::uint8_t touchingEnemy;
    float catchUpSpeedX, catchUpSpeedY;  // written when a screen change starts
    std::uint8_t powered;                // the last hammer hit was on the sweet spot
    float knockAngle;                    // radians
    std::uint8_t hitFlag;
    float blinkTimer;
    float scatterTimer;
    int scatterAngle;  // degrees
};

// 0 gone, 1 following, 2 resting, 3 waiting, 4 flying, 5 stunned,
// 6 gathering, 7 carried, 8 regrouping.
enum MemberStateNumber {
    kMemberGone = 0,
    kMemberFollowing = 1,
    kMemberResting = 2,
    kMemberWaiting = 3,
    kMemberFlying = 4,
    kMemberStunned = 5,
    kMemberGathering = 6,
    kMemberCarried = 7,
    kMemberRegrouping = 8,
};

extern PartyMember members[kPartySize];
extern int memberState[kPartySize];
// Formation place 0 above, 1 right, 2 below, 3 left of the hero; -1 none.
extern int formationSlot[kPartySize];

// The decoy: enemies near member 2 stand still while it is stunned; the
// point is members[2]'s window position, the strength members[2].powered.
constexpr int kDecoyMember = 2;

// Every member gone, every field zero.
void ResetParty();
// Once per stage frame, after the enemies, items and dragon, before the hero.
void UpdateParty();
void UpdateMember(int i);
void CheckRegroup(int i);
// The hero's call: member i joins when its centre is within 174 pixels.
void RecruitMember(int i);
int ChooseFormationSlot(int taken1, int taken2, int n, float x, float y);
// Placement spawner for codes 2, 3, 4.
void PlaceMember(int i, float x, float y);

// Does flying member i touch the area (x, y, w, h) (window pixels)? boxMode 0
// tests a circle, otherwise a box; a hit with mode 1 (or mode 0 for members 1
// and 2) stuns the member.
bool MemberHitTest(int i, int w, int h, float x, float y, std::uint8_t boxMode, std::uint8_t mode);
using MemberHitTestFn = bool (*)(int w, int h, float x, float y, std::uint8_t boxMode,
                                 std::uint8_t mode);
// MemberHitTest with the member bound in, one entry per member, for callers
// that loop over the party.
extern const MemberHitTestFn memberHitTests[kPartySize];

// An enemy attack or projectile on member i from direction angle (radians,
// from the member toward the attacker); costs the hero one hit point.
void MemberTakeHit(int i, float angle);
