// Kind D, the guard: it turns to the hero and idles.
#include <gtest/gtest.h>

#include "actors/enemy_world.h"

namespace {

TEST(Guard, TurnsToFaceTheHeroAndIdlesOneSecondAPicture) {
    struct Case {
        float heroX, heroY;  // the hero's corner; its centre is 48 in
        int row;
    };
    // The guard looks from 12 pixels into its cell at window (400, 300).
    const Case cases[] = {{600, 264, 2}, {364, 500, 0}, {100, 264, 1}, {364, 50, 3}};
    for (const Case& c : cases) {
        ResetEnemyWorld();
        SpawnEnemyD(0, 400, 300);
        hero.x = c.heroX;
        hero.y = c.heroY;
        int changes = 0, lastColumn = 0;
        for (int f = 0; f < 190; ++f) {
            ClearSprites();
            UpdateEnemyKindD();
            EXPECT_EQ(spriteList[0].row, c.row) << c.heroX << "," << c.heroY;
            if (spriteList[0].column != lastColumn) ++changes;
            lastColumn = spriteList[0].column;
        }
        EXPECT_EQ(changes, 3);  // at about 1, 2 and 3 seconds
        EXPECT_EQ(enemyTableD[0].x, 400);
        EXPECT_EQ(enemyTableD[0].y, 300);
    }
}

}  // namespace
