#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "actors/hero.h"
#include "actors/party.h"
#include "fixtures/stage_fixture.h"
#include "stage/camera.h"
#include "stage/stage_files.h"

namespace {

// The hero's centre is (148, 148) with the hero at (100, 100); a member whose
// centre lies `distance` pixels to the right of it.
void PutMemberAtDistance(int i, int state, float distance) {
    hero.x = 100;
    hero.y = 100;
    PutMember(i, state, 148 + distance - 28, 148 - 28);
}

// Strikes member 0 with the hammer facing `facing`, its centre `offset`
// pixels from the sweet spot along x; the swing ends right after.
void Strike(int facing, float sweetX, float sweetY) {
    hero.attacking = 1;
    hero.animFrame = 2;
    hero.animTimer = 0.19f;
    hero.facing = facing;
    PutMember(0, kMemberResting, hero.x + sweetX - 28, hero.y + sweetY - 28);
}

int FramesUntilStunned(int i) {
    int frames = 0;
    while (memberState[i] != kMemberStunned && frames < 300) {
        RunFrames(1);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST_F(StageTest, AWaitingMemberJoinsWithinSeventySixPixels) {
    struct Case {
        float distance;
        int expected;
    };
    const Case cases[] = {{77, kMemberWaiting}, {76, kMemberWaiting}, {75.5f, kMemberResting}};
    for (const Case& c : cases) {
        SetUpStage();
        PutMemberAtDistance(0, kMemberWaiting, c.distance);
        RunFrames(30);
        EXPECT_EQ(memberState[0], c.expected) << c.distance;
    }
}

TEST_F(StageTest, VCallsMembersWithin174Pixels) {
    struct Case {
        float distance;
        int expected;
    };
    const Case cases[] = {{173, kMemberFollowing}, {174, kMemberWaiting}};
    for (const Case& c : cases) {
        SetUpStage();
        PutMemberAtDistance(1, kMemberWaiting, c.distance);
        PressKey('V');
        RunFrames(1);
        EXPECT_EQ(memberState[1], c.expected) << c.distance;
        if (c.expected == kMemberFollowing) {
            EXPECT_EQ(formationSlot[1], 1);  // the place on the right is nearest
        }
    }
}

TEST_F(StageTest, TheNearestFreePlaceWithTiesToTheLower) {
    hero.x = 100;
    hero.y = 100;
    // Places: 0 (148, 76), 1 (220, 148), 2 (148, 220), 3 (76, 148). A corner
    // whose centre (184, 112) lies as far from place 0 as from place 1:
    const float x = 184 - 28, y = 112 - 28;
    EXPECT_EQ(ChooseFormationSlot(-1, -1, 0, x, y), 0);
    EXPECT_EQ(ChooseFormationSlot(-1, -1, 1, x, y), 0);  // -1 excludes nothing
    EXPECT_EQ(ChooseFormationSlot(0, -1, 1, x, y), 1);
    EXPECT_EQ(ChooseFormationSlot(0, 1, 2, x, y), 2);          // 2 and 3 tie as well
    EXPECT_EQ(ChooseFormationSlot(0, 1, 1, x, y), 1);          // n = 1 looks at the first only
    EXPECT_EQ(ChooseFormationSlot(-1, -1, 0, 5000, 5000), 0);  // nothing nearer than 800
    // Through the call: two following members hold 0 and 1; a resting one holds nothing.
    PutMember(0, kMemberFollowing, 0, 0);
    formationSlot[0] = 0;
    PutMember(1, kMemberFollowing, 0, 0);
    formationSlot[1] = 1;
    PutMember(2, kMemberWaiting, x, y);
    RecruitMember(2);
    EXPECT_EQ(formationSlot[2], 2);
    memberState[1] = kMemberResting;
    formationSlot[1] = -1;
    RecruitMember(2);
    EXPECT_EQ(formationSlot[2], 1);
}

TEST_F(StageTest, AFlightCoversThreeHundredPixels) {
    struct Case {
        float offset;  // from the sweet spot
        int frames;    // 1.5 s, or 1 s after a sweet-spot hit
        bool powered;
    };
    const Case cases[] = {{40, 90, false}, {20, 60, true}};
    for (const Case& c : cases) {
        SetUpStage();
        hero.x = 0;
        hero.y = 100;
        Strike(1, 48 + c.offset, 84);  // facing right: flies right
        float x0 = members[0].x;
        RunFrames(1);
        ASSERT_EQ(memberState[0], kMemberFlying);
        EXPECT_EQ(members[0].powered, c.powered);
        int frames = 1 + FramesUntilStunned(0);
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_GE(members[0].flightDistance, 300);
        // It moves from the frame after the hit, at 200 or 300 pixels per second.
        float speed = c.powered ? 300 : 200;
        EXPECT_NEAR(members[0].x - x0, (frames - 1) * speed / 60, 0.01);
        EXPECT_NEAR(members[0].y, 100 + 84 - 28, 0.01);
    }
}

TEST_F(StageTest, AFlightEndsStunnedAtTheWindowEdge) {
    struct Case {
        int facing;
        float sweetX, sweetY;  // of that facing
        float edgeX, edgeY;
    };
    hero.x = 650;
    hero.y = 250;
    Strike(1, 48, 84 + 20);
    int frames = FramesUntilStunned(0);
    EXPECT_LT(frames, 40);
    EXPECT_FLOAT_EQ(members[0].x, 748);
    hero.x = 300;
    hero.y = 40;
    Strike(2, 84, 48 - 20);  // facing up
    FramesUntilStunned(0);
    EXPECT_FLOAT_EQ(members[0].y, -4);
    // Stunned for a second, then waiting where it lies.
    hero.x = 600;
    RunFrames(62);
    EXPECT_EQ(memberState[0], kMemberWaiting);
}

TEST_F(StageTest, AxisAlignedFlightsKeepATinyCrossComponent) {
    struct Case {
        int launchIndex;
        int blockedRow, blockedColumn;  // a tile beside the member
        bool stops;
    };
    // Member at window (200, 200): probes right at x 240 (column 30), left at
    // x 192 (column 24), down at y 244 (row 30), up at y 220 (row 27).
    const Case cases[] = {
        {2, 29, 30, true},   // straight down: vx slightly positive, right blocked
        {4, 30, 26, true},   // straight left: vy slightly positive, below blocked
        {6, 29, 24, true},   // straight up: vx slightly negative, left blocked
        {0, 30, 26, false},  // straight right: no cross component
    };
    for (const Case& c : cases) {
        SetUpStage();
        terrainLayer[c.blockedRow][c.blockedColumn] = 1;
        PutMember(1, kMemberFlying, 200, 200);
        members[1].launchIndex = c.launchIndex;
        UpdateMember(1);
        EXPECT_EQ(memberState[1] == kMemberStunned, c.stops) << c.launchIndex;
    }
    SetUpStage();
    PutMember(1, kMemberFlying, 200, 200);
    members[1].launchIndex = 2;
    UpdateMember(1);
    EXPECT_GT(members[1].vx, 0);
    EXPECT_LT(members[1].vx, 1e-3);
}

TEST_F(StageTest, ThePartyScattersAfterTheHerosDeath) {
    std::srand(7);
    hero.hitPoints = 0;
    hero.x = 300;
    hero.y = 250;
    PutMember(0, kMemberFollowing, 300, 300);
    PutMember(1, kMemberResting, 400, 300);
    PutMember(2, kMemberWaiting, 200, 200);
    members[0].animStep = 4;  // left over from walking
    RunFrames(59);
    EXPECT_FLOAT_EQ(members[0].x, 300);  // panic in place
    EXPECT_GE(members[0].frameColumn, 9);
    EXPECT_LE(members[0].frameColumn, 10);
    RunFrames(2);
    float x = members[0].x, y = members[0].y;
    RunFrames(1);
    EXPECT_NEAR(std::hypot(members[0].x - x, members[0].y - y), 400.0f / 60, 0.01);
    EXPECT_GE(members[0].frameColumn, 11);
    RunFrames(200);  // at 400 pixels per second everyone is gone
    for (int m = 0; m < kPartySize; ++m) EXPECT_EQ(memberState[m], kMemberGone) << m;
}

TEST_F(StageTest, MemberHitsCostTheHeroAndIgnoreFlyingAndBlinkingMembers) {
    PutMember(0, kMemberFollowing, 300, 300);
    MemberTakeHit(0, 0);
    EXPECT_EQ(hero.hitPoints, 17);
    MemberTakeHit(0, 0);  // blinking
    EXPECT_EQ(hero.hitPoints, 17);
    PutMember(1, kMemberFlying, 300, 300);
    MemberTakeHit(1, 0);
    PutMember(2, kMemberGathering, 300, 300);
    MemberTakeHit(2, 0);
    EXPECT_EQ(hero.hitPoints, 17);
}
