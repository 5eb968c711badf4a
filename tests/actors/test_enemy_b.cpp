// Kind B, the archer: its range, its shooting rhythm, its shake while held
// and its defeat picture.
#include <gtest/gtest.h>

#include "actors/enemy_world.h"

namespace {

class Archer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEnemyWorld();
        SpawnEnemyB(0, 400, 300);  // centre (424, 324)
    }
    // The hero's centre at distance d to the archer's left.
    void HeroAt(float d) {
        hero.x = 424 - d - 48;
        hero.y = 324 - 48;
    }
};

TEST_F(Archer, Aims272PixelsAwayNot273ButFinishesAStartedAim) {
    HeroAt(273);
    for (int f = 0; f < 300; ++f) UpdateEnemyKindB();
    EXPECT_EQ(enemyTableB[0].aiming, 0);
    EXPECT_EQ(CountProjectiles(), 0);
    HeroAt(272);
    UpdateEnemyKindB();
    EXPECT_EQ(enemyTableB[0].aiming, 1);
    HeroAt(273);
    for (int f = 0; f < 150; ++f) UpdateEnemyKindB();
    EXPECT_EQ(CountProjectiles(), 1);
    EXPECT_EQ(projectileTable[0].kind, kArrow);
    // From the archer's centre, in stage pixels, toward the hero on the left.
    EXPECT_FLOAT_EQ(projectileTable[0].x, 424);
    EXPECT_FLOAT_EQ(projectileTable[0].y, 324);
    EXPECT_GT(projectileTable[0].angle, 170);
    EXPECT_LT(projectileTable[0].angle, 190);
    EXPECT_EQ(enemyTableB[0].row, 1);  // turned left
    for (int f = 0; f < 300; ++f) UpdateEnemyKindB();
    EXPECT_EQ(CountProjectiles(), 1);
}

TEST_F(Archer, ShootsEveryTwoAndAHalfSecondsInRange) {
    HeroAt(200);
    int last = -1, shots = 0;
    for (int f = 0; f < 60 * 12; ++f) {
        const int before = CountProjectiles();
        UpdateEnemyKindB();
        if (CountProjectiles() == before) continue;
        if (last < 0) {
            EXPECT_LE(f, 4 * 31);  // three or four steps from standing
        } else {
            EXPECT_NEAR(f - last, 150, 5);
        }
        last = f;
        ++shots;
    }
    EXPECT_EQ(shots, 4);
}

TEST_F(Archer, ShakesTwoPixelsWhileHeld) {
    memberState[2] = kMemberStunned;
    members[2].x = 350;
    members[2].y = 300;
    HeroAt(600);
    float lastX = 400;
    int shakes = 0;
    for (int f = 0; f < 200; ++f) {
        UpdateEnemyKindB();
        const EnemyB& e = enemyTableB[0];
        ASSERT_EQ(e.state, kEnemyHeld);
        ASSERT_EQ(e.row, 4);
        if (e.x == lastX) continue;
        ++shakes;
        // Left first, then back, and the column shows which.
        EXPECT_FLOAT_EQ(e.x, shakes % 2 ? 398 : 400);
        EXPECT_EQ(e.frame, shakes % 2);
        lastX = e.x;
    }
    EXPECT_EQ(shakes, 6);
}

TEST_F(Archer, DefeatPictureFollowsTheLastFacing) {
    const int columnByRow[4] = {0, 0, 1, 1};  // down, left: 0; right, up: 1
    for (int row = 0; row < 4; ++row) {
        ResetEnemyWorld();
        SpawnEnemyB(0, 400, 300);
        enemyTableB[0].row = row;
        FlyMemberTo(1, 424, 324);
        UpdateEnemyKindB();
        memberState[1] = kMemberWaiting;
        for (int f = 0; f < 110; ++f) {
            ClearSprites();
            UpdateEnemyKindB();
            ASSERT_EQ(spriteList[0].kind, kSpriteEnemyB);
            ASSERT_EQ(spriteList[0].row, 4);
            ASSERT_EQ(spriteList[0].column, columnByRow[row]) << row;
        }
    }
}

}  // namespace
