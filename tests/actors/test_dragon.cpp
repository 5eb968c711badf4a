// The dragon: its entrance, the attack cycle, hits, rage and the scroll
// added to what it launches.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actors/dragon.h"
#include "actors/enemy_world.h"

namespace {

class DragonFight : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEnemyWorld();
        hero.x = 100;  // left of the middle: the first sweep goes left
        hero.y = 400;
    }

    // Runs frames until done() or max frames; gives the frames run.
    int RunUntil(const std::function<bool()>& done, int max = 20000) {
        int frames = 0;
        while (!done() && frames < max) {
            RunDragon();
            ++frames;
        }
        return frames;
    }

    void FinishEntrance() {
        RunUntil([] { return dragon.phase == 2; });
    }

    // Member 1 flung into the middle of the body's hit box.
    void Fling() {
        FlyMemberTo(1, dragon.wingsX + 300, dragon.wingsY + 125);
        RunDragon();
    }

    int Count(int kind) {
        int n = 0;
        for (const Projectile& p : projectileTable) n += p.inUse && p.kind == kind;
        return n;
    }
};

TEST_F(DragonFight, EntranceTakesItsTimeWithTheHeroHeld) {
    RunDragon();
    EXPECT_EQ(dragon.phase, 1);
    EXPECT_EQ(dragon.dragonHp, 12);
    EXPECT_EQ(hero.transitionLock, 1);
    struct Step {
        int step, frames;
    };
    // Descent of 240 pixels at 40, the wait, the head's rise after a second,
    // its fall at 80, the roar, its rise at 30.
    const Step steps[] = {{1, 360}, {2, 120}, {3, 211}, {4, 45}, {5, 180}};
    for (const Step& s : steps) {
        const int frames = RunUntil([&] { return dragon.step == s.step; });
        EXPECT_NEAR(frames, s.frames, 3) << s.step;
        EXPECT_EQ(hero.transitionLock, 1) << s.step;
    }
    EXPECT_NEAR(RunUntil([] { return dragon.phase == 2; }), 20, 2);
    EXPECT_EQ(hero.transitionLock, 0);
    EXPECT_EQ(dragon.wingsY, 0);
    EXPECT_EQ(dragon.headY, -46);
    EXPECT_EQ(hero.x, 100);
    EXPECT_EQ(hero.y, 400);
}

TEST_F(DragonFight, SweepsAreGuardedAndAHitFlashShieldsIt) {
    FinishEntrance();
    RunUntil([] { return dragon.step == 3; });
    Fling();
    EXPECT_EQ(dragon.dragonHp, 12);
    EXPECT_EQ(memberState[1], kMemberStunned);  // stopped all the same
    RunUntil([] { return dragon.phase == 3; });
    Fling();
    EXPECT_EQ(dragon.dragonHp, 11);
    EXPECT_EQ(dragon.flashing, 1);
    Fling();
    EXPECT_EQ(dragon.dragonHp, 11);
    RunUntil([] { return !dragon.flashing; });
    EXPECT_EQ(dragon.blinkOff, 0);
    Fling();
    EXPECT_EQ(dragon.dragonHp, 10);
}

TEST_F(DragonFight, AttacksInAFixedOrder) {
    std::vector<int> phases;
    std::vector<float> sweepEnds;
    RunUntil([&] {
        if (phases.empty() || phases.back() != dragon.phase) phases.push_back(dragon.phase);
        if (dragon.phase == 2 && dragon.step == 5 && dragon.stepTimer == 0)
            sweepEnds.push_back(dragon.wingsX);
        return phases.size() == 10;
    });
    const std::vector<int> order = {0, 1, 2, 3, 2, 3, 2, 3, 4, 2};
    EXPECT_EQ(phases, order);
    // Out to the side nearer the hero, back to the middle, and out again.
    const std::vector<float> ends = {0, 100, 0};
    EXPECT_EQ(sweepEnds, ends);
    EXPECT_EQ(Count(kFireball), 3);
    EXPECT_EQ(Count(kBreath), 1);
}

TEST_F(DragonFight, RagesAtSixHitPoints) {
    FinishEntrance();
    dragon.dragonHp = 7;
    Fling();
    EXPECT_EQ(dragon.dragonHp, 6);
    RunDragon();
    EXPECT_EQ(dragon.rage, 2);
    EXPECT_FLOAT_EQ(dragon.sweepSpeed, 90);
    EXPECT_FLOAT_EQ(dragon.fireDelay, 0.75f);
    EXPECT_FLOAT_EQ(dragon.breathDelay, 1.5f);
    RunUntil([] { return dragon.step == 3; });
    RunDragon();
    EXPECT_FLOAT_EQ(std::fabs(dragon.wingsVX), 90);
    RunUntil([] { return dragon.phase == 3; });
    RunUntil([] { return dragon.phase != 3; });
    EXPECT_EQ(Count(kFireball), 3);
}

TEST_F(DragonFight, HitPointsGoBelowZeroAndTheFightGoesOn) {
    FinishEntrance();
    for (int hit = 1; hit <= 13; ++hit) {
        RunUntil([] { return !dragon.guarded && !dragon.flashing; });
        Fling();
        EXPECT_EQ(dragon.dragonHp, 12 - hit);
    }
    EXPECT_EQ(dragon.dragonHp, -1);
    const int phase = dragon.phase;
    EXPECT_LT(RunUntil([&] { return dragon.phase != phase; }), 20000);
}

// On a boss screen other than (0, 0) what the dragon launches lands where
// it aims: the scroll is added to every position.
TEST_F(DragonFight, LaunchesInStagePixelsOnAnyScreen) {
    scrollX = 1536;
    scrollY = 1152;
    RunUntil([] { return dragon.phase == 3 && dragon.step == 4; });
    ASSERT_EQ(Count(kFireball), 1);
    const Projectile& p = projectileTable[0];
    EXPECT_FLOAT_EQ(p.x - scrollX, dragon.headX + 62);
    EXPECT_FLOAT_EQ(p.y - scrollY, dragon.headY + 144);
    // Toward the hero's kept window position, 48 into its cell.
    const float dx = (hero.x + 48) - (p.x - scrollX + 28);
    const float dy = (hero.y + 48) - (p.y - scrollY + 28);
    EXPECT_NEAR(p.angle, std::atan2(dy, dx) * 180 / 3.14159265, 1.5);
}

}  // namespace
