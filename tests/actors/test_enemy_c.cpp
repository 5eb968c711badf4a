// Kind C: kind A's fighter that senses deeper into its targets' cells and
// gives up a chase as soon as nobody is in range.
#include <gtest/gtest.h>

#include "actors/enemy_world.h"

namespace {

class EnemyC_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEnemyWorld();
        SpawnEnemyA(0, 400, 300);
        SpawnEnemyC(0, 400, 300);
        for (EnemyA* e : {&enemyTableA[0], &enemyTableC[0]}) {
            e->state = kEnemyActive;  // past its appearance, standing
            e->row = 0;
            e->wanderStep = 1;
            e->wanderTimer = 2.1f;
        }
    }
};

TEST_F(EnemyC_, ReturnsToWanderingWhenTheHeroLeavesRange) {
    EnemyA& c = enemyTableC[0];
    // The hero's centre 149 pixels right of the fighter's centre (424, 324).
    hero.x = 424 + 149 - 48;
    hero.y = 324 - 48;
    UpdateEnemyKindC();
    EXPECT_EQ(c.state, 2);
    hero.x += 200;
    UpdateEnemyKindC();
    EXPECT_EQ(c.state, kEnemyActive);
    hero.x -= 200;
    UpdateEnemyKindC();
    EXPECT_EQ(c.state, 2);
}

TEST_F(EnemyC_, MeasuresFortyEightPixelsIntoAMembersCell) {
    // Member 0's corner 130 pixels right of the centre: in range for kind A
    // (24 pixels in), beyond it for kind C (48 in).
    memberState[0] = kMemberResting;
    members[0].x = 424 + 130 - 24;
    members[0].y = 324 - 24;
    UpdateEnemyKindA();
    UpdateEnemyKindC();
    EXPECT_EQ(enemyTableA[0].state, 2);
    EXPECT_EQ(enemyTableC[0].state, kEnemyActive);
    EXPECT_EQ(enemyTableC[0].targetInRange[1], 0);
}

}  // namespace
