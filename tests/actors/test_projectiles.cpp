// Arrows, fireballs and breath: launching, columns, flight, terrain and hits.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/enemy_world.h"
#include "actors/projectiles.h"

namespace {

class Projectiles : public ::testing::Test {
protected:
    void SetUp() override { ResetEnemyWorld(); }
};

TEST_F(Projectiles, ArrowColumnFollowsItsAngle) {
    struct Case {
        int angle, column;
    };
    const Case cases[] = {{-90, 0}, {-45, 0}, {-44, 1}, {0, 1},   {45, 1}, {46, 2},
                          {135, 2}, {136, 3}, {225, 3}, {226, 0}, {270, 0}};
    for (const Case& c : cases) {
        ResetEnemyWorld();
        ASSERT_EQ(LaunchProjectile(0, 300, 300, c.angle, 12, kArrow), 1);
        UpdateProjectiles();
        EXPECT_EQ(projectileTable[0].column, c.column) << c.angle;
    }
}

TEST_F(Projectiles, FireballColumnIsFixedAtLaunch) {
    struct Case {
        int angle, column;
    };
    // Straight up (-90) turns by pi to the same column as straight down.
    const Case cases[] = {{-90, 2}, {90, 2}, {0, 0}, {45, 1}, {135, 3}, {180, 4}, {-45, 3}};
    for (const Case& c : cases) {
        ResetEnemyWorld();
        ASSERT_EQ(LaunchProjectile(3, 300, 300, c.angle, 56, kFireball), 1);
        EXPECT_EQ(projectileTable[3].column, c.column) << c.angle;
        EXPECT_EQ(projectileTable[3].hitMode, 0);
    }
}

TEST_F(Projectiles, ArrowFliesAtAHundredAndVanishesOnTheFirstHit) {
    // Aimed by the hero's position: hero straight to the right.
    hero.x = 500;
    hero.y = 300 - 43;
    FireProjectile(100, 300, kArrow, 0, 0);
    ASSERT_EQ(CountProjectiles(), 1);
    const Projectile& p = projectileTable[0];
    EXPECT_EQ(p.angle, 0);
    for (int f = 0; f < 60; ++f) UpdateProjectiles();
    EXPECT_NEAR(p.x, 200, 0.1);
    EXPECT_EQ(p.column, 1);
    int frames = 60;
    while (p.inUse && frames < 600) {
        UpdateProjectiles();
        ++frames;
    }
    EXPECT_EQ(hero.hitPoints, kMaxHitPoints - 1);
    // A second arrow reaches the hero while its hit flag is set: it passes.
    FireProjectile(100, 300, kArrow, 0, 0);
    for (int f = 0; f < 400; ++f) UpdateProjectiles();
    EXPECT_EQ(hero.hitPoints, kMaxHitPoints - 1);
}

TEST_F(Projectiles, WallsStopArrowsAndFireballsOutsideTheMapIsOpen) {
    terrainLayer[30][40] = 1;  // stage pixels (336..343, 252..259)
    // Walls along the right edge of the map: a reader that divided pixels
    // left of the map would find them one row up, at column -1.
    for (int row = 0; row < kMapRows; ++row) terrainLayer[row][kMapColumns - 1] = 1;
    ASSERT_EQ(LaunchProjectile(0, 300, 250, 0, 12, kArrow), 1);
    ASSERT_EQ(LaunchProjectile(1, 260, 230, 0, 56, kFireball), 1);
    ASSERT_EQ(LaunchProjectile(2, 4, 100, 90, 12, kArrow), 1);  // left of the map
    for (int f = 0; f < 60; ++f) UpdateProjectiles();
    EXPECT_EQ(projectileTable[0].inUse, 0);
    EXPECT_EQ(projectileTable[1].inUse, 0);
    EXPECT_EQ(projectileTable[2].inUse, 1);
    EXPECT_NEAR(projectileTable[2].y, 200, 0.1);
}

TEST_F(Projectiles, FreezeWhileThePartyGathers) {
    for (int& s : memberState) s = kMemberGathering;
    LaunchProjectile(0, 300, 300, 0, 12, kArrow);
    for (int f = 0; f < 30; ++f) UpdateProjectiles();
    EXPECT_EQ(projectileTable[0].x, 300);
    memberState[1] = kMemberFollowing;
    UpdateProjectiles();
    EXPECT_GT(projectileTable[0].x, 300);
}

// The breath lasts just over two seconds. The hero, knocked back and
// blinking for about 1.5 seconds, is struck again if it stays inside; a
// member blinks for 4 seconds and is struck once; a gone member not at all.
TEST_F(Projectiles, BreathStrikesAsOftenAsTheHitFlagsAllow) {
    FireProjectile(200, 100, kBreath, 0, 0);  // covers (200..549, 100..449)
    ASSERT_EQ(projectileTable[0].angle, 90);
    hero.x = 375 - 48;
    hero.y = 215 - 48;  // 60 above the centre: knock-back pushes down
    memberState[0] = kMemberResting;
    members[0].x = 450 - 28;
    members[0].y = 275 - 28;
    members[1].x = 300 - 28;  // gone
    members[1].y = 275 - 28;
    int frames = 0;
    while (projectileTable[0].inUse && frames < 400) {
        UpdateProjectiles();
        UpdateHero();
        ++frames;
    }
    EXPECT_NEAR(frames, 121, 1);
    EXPECT_EQ(hero.hitPoints, kMaxHitPoints - 3);  // hero twice, member 0 once
    EXPECT_TRUE(members[0].hitFlag);
    EXPECT_FALSE(members[1].hitFlag);
    EXPECT_EQ(projectileTable[0].x, 200);  // breath stays where it fell
}

TEST_F(Projectiles, FullTableLaunchesNothingAndFlightsStayUntouched) {
    for (int i = 0; i < kProjectileRecords; ++i)
        ASSERT_EQ(LaunchProjectile(i, 10.0f + i, 20, i % 360, 12, kArrow), 1);
    // Untouched means the same bytes: the copy is byte-wise, and so is the comparison.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
    static Projectile before[kProjectileRecords];
    std::memcpy(before, projectileTable, sizeof before);
    FireProjectile(100, 100, kFireball, 300, 300);
    FireProjectile(100, 100, kArrow, 0, 0);
    EXPECT_EQ(std::memcmp(before, projectileTable, sizeof before), 0);
    EXPECT_EQ(LaunchProjectile(5, 0, 0, 0, 12, kArrow), 0);
    // Launching beside flying records leaves them as they are.
    projectileTable[7].inUse = 0;
    FireProjectile(100, 100, kBreath, 0, 0);
    EXPECT_EQ(projectileTable[7].kind, kBreath);
    EXPECT_EQ(std::memcmp(before, projectileTable, sizeof(Projectile) * 7), 0);
    EXPECT_EQ(std::memcmp(before + 8, projectileTable + 8, sizeof(Projectile) * 992), 0);
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    // An unknown kind launches nothing.
    projectileTable[7].inUse = 0;
    FireProjectile(100, 100, 500, 0, 0);
    EXPECT_EQ(projectileTable[7].inUse, 0);
}

}  // namespace
