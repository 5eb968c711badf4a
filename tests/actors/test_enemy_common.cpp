// The rules every enemy kind shares, shown on the kinds that add the least
// of their own (the guard D stands still and ignores terrain).
#include <gtest/gtest.h>

#include "actors/enemy_world.h"

namespace {

class EnemyRules : public ::testing::Test {
protected:
    void SetUp() override { ResetEnemyWorld(); }
};

// Two guards on one spot, window (400, 300), and member m flying into them.
TEST_F(EnemyRules, FlyingMemberZeroFliesOnTheOthersStop) {
    struct Case {
        int member;
        int stateAfter;    // the member's
        bool secondFalls;  // the guard after the first in the table
    };
    const Case cases[] = {
        {0, kMemberFlying, true}, {1, kMemberStunned, false}, {2, kMemberStunned, false}};
    for (const Case& c : cases) {
        ResetEnemyWorld();
        SpawnEnemyD(0, 400, 300);
        SpawnEnemyD(1, 400, 300);
        FlyMemberTo(c.member, 424, 324);
        UpdateEnemyKindD();
        EXPECT_EQ(enemyTableD[0].state, kEnemyDefeated) << c.member;
        EXPECT_EQ(enemyTableD[1].state == kEnemyDefeated, c.secondFalls) << c.member;
        EXPECT_EQ(memberState[c.member], c.stateAfter) << c.member;
    }
}

TEST_F(EnemyRules, DefeatedEnemyDropsAfterTwoSecondsAndIsFree) {
    srand(1);
    SpawnEnemyD(0, 400, 300);
    FlyMemberTo(1, 424, 324);
    UpdateEnemyKindD();
    int frames = 0;
    while (enemyTableD[0].state == kEnemyDefeated && frames < 1000) {
        UpdateEnemyKindD();
        ++frames;
    }
    EXPECT_EQ(enemyTableD[0].state, kEnemyFree);
    EXPECT_NEAR(frames, 120, 1);
}

// A record freed by its own step (here: it left the view) is not defeated by
// a member touching it in the same frame, though the member is stopped.
TEST_F(EnemyRules, RecordFreedInTheFrameStaysFree) {
    SpawnEnemyD(0, -33, 300);
    FlyMemberTo(1, 24, 324);
    members[1].x = -4;
    UpdateEnemyKindD();
    EXPECT_EQ(enemyTableD[0].state, kEnemyFree);
    EXPECT_EQ(memberState[1], kMemberStunned);
    for (int f = 0; f < 200; ++f) UpdateEnemyKindD();
    for (const Item& i : itemTable) EXPECT_EQ(i.inUse, 0);
}

TEST_F(EnemyRules, ContactIsWithin39PixelsOfTheCentres) {
    SpawnEnemyD(0, 400, 300);  // centre (424, 324)
    memberState[0] = kMemberFollowing;
    // A member's centre is 28 pixels into its cell.
    EXPECT_EQ(EnemyTouchesMemberD(424 + 38.9f - 28, 324 - 28, 0), 1);
    EXPECT_EQ(EnemyTouchesMemberD(424 + 39 - 28, 324 - 28, 0), 0);
    EXPECT_EQ(EnemyTouchesMemberD(424 - 28, 324 + 38.9f - 28, 0), 1);
    memberState[0] = kMemberGone;
    EXPECT_EQ(EnemyTouchesMemberD(424 - 28, 324 - 28, 0), 0);
    memberState[0] = kMemberFollowing;
    enemyTableD[0].state = kEnemyFree;
    EXPECT_EQ(EnemyTouchesMemberD(424 - 28, 324 - 28, 0), 0);
    // The other kinds answer from their own tables.
    SpawnEnemyB(5, 400, 300);
    EXPECT_EQ(EnemyTouchesMemberB(424 - 28, 324 - 28, 0), 1);
    EXPECT_EQ(EnemyTouchesMemberA(424 - 28, 324 - 28, 0), 0);
}

TEST_F(EnemyRules, LeavesTheTableBeyondTheViewLimits) {
    struct Case {
        float wx, wy;
        bool stays;
    };
    const Case cases[] = {
        {-32, 300, true}, {-32.5f, 300, false}, {816, 300, true}, {816.5f, 300, false},
        {400, -36, true}, {400, -36.5f, false}, {400, 612, true}, {400, 612.5f, false},
    };
    for (const Case& c : cases) {
        ResetEnemyWorld();
        scrollX = 768;  // screen (1, 1): stage is window plus the scroll
        scrollY = 576;
        SpawnEnemyD(0, c.wx + scrollX, c.wy + scrollY);
        SpawnEnemyB(0, c.wx + scrollX, c.wy + scrollY);
        UpdateEnemyKindD();
        UpdateEnemyKindB();
        EXPECT_EQ(enemyTableD[0].state != kEnemyFree, c.stays) << c.wx << "," << c.wy;
        EXPECT_EQ(enemyTableB[0].state != kEnemyFree, c.stays) << c.wx << "," << c.wy;
    }
}

// Member 2 lands at window (300, 300); the decoy point is 24 pixels in.
class Decoy : public EnemyRules {
protected:
    void Land(bool powered) {
        memberState[2] = kMemberStunned;
        members[2].x = 300;
        members[2].y = 300;
        members[2].powered = powered;
    }
};

TEST_F(Decoy, HoldsWithinHalfItsRangeForItsTime) {
    struct Case {
        bool powered;
        float heldAt, freeAt;  // distances from the decoy point
        int frames;            // of holding
    };
    const Case cases[] = {{false, 124.9f, 125, 240}, {true, 187.4f, 187.5f, 360}};
    for (const Case& c : cases) {
        ResetEnemyWorld();
        Land(c.powered);
        SpawnEnemyD(0, 300 + c.heldAt, 300);  // to the right of the point
        SpawnEnemyD(1, 300, 300 + c.freeAt);  // below it
        // A fighter chasing far away is flagged too and wanders at the end.
        enemyTableA[0].state = 2;
        enemyTableA[0].x = 650;
        enemyTableA[0].y = 40;
        hero.x = 0;
        hero.y = 500;
        UpdateEnemyKindD();
        UpdateEnemyKindA();
        memberState[2] = kMemberWaiting;  // its stun ends; the decoy goes on
        EXPECT_EQ(enemyTableD[0].state, kEnemyHeld) << c.powered;
        EXPECT_EQ(enemyTableD[1].state, kEnemyActive) << c.powered;
        int held = 1;
        while (enemyTableD[0].state == kEnemyHeld && held < 1000) {
            UpdateEnemyKindD();
            UpdateEnemyKindA();
            if (enemyTableD[0].state != kEnemyHeld) break;
            ++held;
            EXPECT_EQ(enemyTableA[0].state, 2);
        }
        EXPECT_NEAR(held, c.frames, 1) << c.powered;
        EXPECT_EQ(enemyTableD[0].state, kEnemyActive);
        EXPECT_EQ(enemyTableA[0].state, kEnemyActive);
        EXPECT_EQ(enemyTableA[0].row, 0);
        EXPECT_EQ(enemyTableD[0].decoyFlag, 0);
    }
}

TEST_F(Decoy, DefeatedWhileHeldIsHeldAgainThenWanders) {
    Land(false);
    SpawnEnemyD(0, 350, 300);
    UpdateEnemyKindD();
    memberState[2] = kMemberWaiting;
    ASSERT_EQ(enemyTableD[0].state, kEnemyHeld);
    FlyMemberTo(1, 374, 324);
    UpdateEnemyKindD();
    EXPECT_EQ(enemyTableD[0].state, kEnemyDefeated);
    EXPECT_EQ(memberState[1], kMemberStunned);
    UpdateEnemyKindD();
    EXPECT_EQ(enemyTableD[0].state, kEnemyHeld);
    for (int f = 0; f < 240; ++f) UpdateEnemyKindD();
    EXPECT_EQ(enemyTableD[0].state, kEnemyActive);
    for (const Item& i : itemTable) EXPECT_EQ(i.inUse, 0);
}

}  // namespace
