// Kind A, the walking fighter: its appearance, wandering, sensing, chase and
// attack. Kind C shares the steps; its differences are in test_enemy_c.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "actors/enemy_world.h"

namespace {

class EnemyA_ : public ::testing::Test {
protected:
    void SetUp() override { ResetEnemyWorld(); }

    // One frame of kind A; gives the sprite entry it added.
    SpriteEntry Frame() {
        ClearSprites();
        UpdateEnemyKindA();
        return spriteList[0];
    }

    // A wandering fighter at window (400, 300), standing at the end of a cycle.
    EnemyA& Wanderer() {
        SpawnEnemyA(0, 400, 300);
        EnemyA& e = enemyTableA[0];
        e.state = kEnemyActive;
        e.row = 0;
        e.act = 0;
        e.animIndex = 0;
        return e;
    }
};

TEST_F(EnemyA_, AppearsWithThreeHalfSecondPicturesThenWanders) {
    SpawnEnemyA(0, 400, 300);
    int frames[3] = {};
    for (int f = 0; f < 200 && enemyTableA[0].state == 80; ++f) {
        const SpriteEntry s = Frame();
        if (enemyTableA[0].state != 80) break;
        ASSERT_EQ(s.kind, kSpriteEnemyA);
        ASSERT_EQ(s.row, 4);
        ASSERT_GE(s.column, 4);
        ASSERT_LE(s.column, 6);
        ++frames[s.column - 4];
    }
    for (int n : frames) EXPECT_NEAR(n, 30, 1);
    EXPECT_EQ(enemyTableA[0].state, kEnemyActive);
    EXPECT_EQ(enemyTableA[0].row, 0);
}

TEST_F(EnemyA_, NeitherSensesNorMovesWhileAppearing) {
    SpawnEnemyA(0, 400, 300);
    hero.x = 400;  // on top of it
    hero.y = 300;
    for (int f = 0; f < 80; ++f) {
        Frame();
        ASSERT_EQ(enemyTableA[0].state, 80);
        ASSERT_EQ(enemyTableA[0].x, 400);
        ASSERT_EQ(hero.hitPoints, kMaxHitPoints);
    }
}

// The first draw of a cycle picks the direction; index = rand() % 100.
TEST_F(EnemyA_, WanderTableGivesEightDirectionsAndStanding) {
    struct Direction {
        int moveCode, row, sx, sy;  // signs of the walk
    };
    const Direction byBucket[9] = {
        {10, 2, 1, 0},  {1000, 1, -1, 0},  {1, 3, 0, -1},    {100, 0, 0, 1}, {11, 2, 1, -1},
        {110, 2, 1, 1}, {1001, 1, -1, -1}, {1100, 1, -1, 1}, {0, 0, 0, 0},
    };
    bool seen[9] = {};
    for (unsigned seed = 1; seed < 400; ++seed) {
        srand(seed);
        const int index = rand() % 100;
        const int bucket = index < 96 ? index / 12 : 8;
        if (seen[bucket]) continue;
        seen[bucket] = true;
        ResetEnemyWorld();
        EnemyA& e = Wanderer();
        srand(seed);
        Frame();
        const Direction& d = byBucket[bucket];
        EXPECT_EQ(e.wanderIndex, index);
        EXPECT_EQ(e.moveCode, d.moveCode) << index;
        EXPECT_EQ(e.row, d.row) << index;
        for (int f = 0; f < 59; ++f) Frame();
        const float dx = e.x - 400, dy = e.y - 300;
        EXPECT_EQ((dx > 0.5f) - (dx < -0.5f), d.sx) << index;
        EXPECT_EQ((dy > 0.5f) - (dy < -0.5f), d.sy) << index;
        if (d.sx != 0 && d.sy == 0) {
            EXPECT_NEAR(dx, 50 * d.sx, 1) << index;
        }
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(EnemyA_, BlockedSideVetoesTheWholeStep) {
    // A wall just right of the cell: tiles under the right probes.
    for (int row = 37; row <= 40; ++row) terrainLayer[row][54] = 1;
    for (int wanderCode : {1, 5, 6, 3}) {
        EnemyA& e = Wanderer();
        e.wanderStep = 1;  // in mid-cycle with this direction
        e.wanderTimer = 0.5f;
        e.wanderCode = wanderCode;
        Frame();
        const bool movesRight = wanderCode != 3;
        EXPECT_EQ(e.moveCode == 0, movesRight) << wanderCode;
        EXPECT_NEAR(e.x, 400, 0.01) << wanderCode;
        EXPECT_EQ(e.y == 300, movesRight) << wanderCode;
    }
}

TEST_F(EnemyA_, SensesTheHeroFirstAndNeverGivesUp) {
    struct Case {
        float heroDistance;
        int row;  // 2: toward the hero on the right; 0: toward member 0 below
    };
    for (const Case& c : {Case{140, 2}, Case{160, 0}}) {
        ResetEnemyWorld();
        EnemyA& e = Wanderer();
        // Corners are measured from the fighter's centre (424, 324), 24 in.
        hero.x = 400 + c.heroDistance;
        hero.y = 300;
        memberState[0] = kMemberResting;
        members[0].x = 400;
        members[0].y = 330;
        Frame();
        EXPECT_EQ(e.state, 2) << c.heroDistance;
        Frame();
        EXPECT_EQ(e.row, c.row) << c.heroDistance;
        EXPECT_EQ(e.act, 1);
        hero.x = members[0].x = 2000;  // everyone out of range
        for (int f = 0; f < 300; ++f) Frame();
        EXPECT_EQ(e.state, 2) << c.heroDistance;
    }
}

// A new wander cycle sets the velocity from the heading of the last step,
// kept in degrees but taken as radians; a chase begun in that frame moves
// by it once before aiming at its target.
TEST_F(EnemyA_, FirstChaseStepUsesTheWanderHeadingAsRadians) {
    EnemyA& e = Wanderer();
    e.heading = 90;  // the last step went down
    hero.x = 500;    // in range, to the right
    hero.y = 300;
    Frame();
    ASSERT_EQ(e.state, 2);
    EXPECT_FLOAT_EQ(e.vx, 50 * std::cos(90.0f));
    EXPECT_FLOAT_EQ(e.vy, 50 * std::sin(90.0f));
    const float x = e.x, y = e.y;
    Frame();
    EXPECT_NEAR(e.x - x, voSystem::frameTime * 50 * std::cos(90.0f), 1e-4);
    EXPECT_NEAR(e.y - y, voSystem::frameTime * 50 * std::sin(90.0f), 1e-4);
    EXPECT_GT(e.vx, 0);  // now aimed at the hero
}

TEST_F(EnemyA_, GoneMembersAreNoOnesTarget) {
    EnemyA& e = Wanderer();
    members[1].x = 400;  // a gone member still has a position
    members[1].y = 300;
    for (int f = 0; f < 60; ++f) Frame();
    EXPECT_EQ(e.state, kEnemyActive);
}

TEST_F(EnemyA_, AttackCycleStrikesOnItsLastTwoPictures) {
    EnemyA& e = Wanderer();
    e.wanderStep = 1;
    e.wanderTimer = 2.1f;  // standing
    hero.x = 410;          // its corner 10 pixels from the fighter's centre
    hero.y = 300;
    memberState[1] = kMemberResting;  // inside the attack box too
    members[1].x = 380;
    members[1].y = 320;
    memberState[2] = kMemberResting;  // outside it
    members[2].x = 300;
    members[2].y = 300;
    int columnsSeen[8] = {};
    int hitColumn = -1;
    for (int f = 0; f < 125; ++f) {
        const SpriteEntry s = Frame();
        ++columnsSeen[s.column];
        if (hitColumn < 0 && hero.hitPoints < kMaxHitPoints) hitColumn = s.column;
    }
    EXPECT_EQ(e.state, 2);
    EXPECT_EQ(hitColumn, 5);  // the first striking picture
    EXPECT_NEAR(columnsSeen[4], 30, 1);
    EXPECT_GE(columnsSeen[5], 29);
    // One hit each on the hero and member 1 (their hit flags stay set).
    EXPECT_EQ(hero.hitPoints, kMaxHitPoints - 2);
    EXPECT_FLOAT_EQ(hero.knockAngle, 4.712388f);  // the fighter faces down
    EXPECT_TRUE(members[1].hitFlag);
    EXPECT_FALSE(members[2].hitFlag);
}

}  // namespace
