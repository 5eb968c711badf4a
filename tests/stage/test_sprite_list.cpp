/*
 * Fills the global sprite list through AddSprite and checks which entry ends up where. The fixture
 * empties the list around each test, so entries count from 0.
 */
#include <gtest/gtest.h>

#include "stage/sprite_list.h"
#include "stage/world_fixture.h"

TEST_F(WorldTest, EqualDepthsKeepTheOrderTheSelectionSortLeaves) {
    AddSprite(kSpriteEnemyA, 0, 0, 5, 0, 0);  // entry 0
    AddSprite(kSpriteEnemyB, 1, 0, 5, 0, 0);  // entry 1
    AddSprite(kSpriteEnemyC, 2, 0, 3, 0, 0);  // entry 2
    SortSpriteList();
    // Drawn as entry 2, then entry 1, then entry 0.
    EXPECT_EQ(spriteList[0].kind, kSpriteEnemyC);
    // The sort swaps the depth-3 entry with entry 0, which moves A behind B; the equal depths are
    // then left alone.
    EXPECT_EQ(spriteList[1].kind, kSpriteEnemyB);
    EXPECT_EQ(spriteList[2].kind, kSpriteEnemyA);
    EXPECT_EQ(spriteList[3].kind, kSpriteFree);
}

TEST_F(WorldTest, TheHeroAndThePartyAlwaysFindAPlace) {
    for (int k = 0; k < 200; ++k) AddSprite(kSpriteEnemyA, 0, 0, k, 0, 0);
    // Enemies stop short of the reserve, whose four places go to three members and the hero.
    EXPECT_EQ(spriteList[kSpriteListSize - kSpriteReserve - 1].kind, kSpriteEnemyA);
    EXPECT_EQ(spriteList[kSpriteListSize - kSpriteReserve].kind, kSpriteFree);
    for (int i = 0; i < 3; ++i) AddSprite(kSpriteMember0 + i, 0, 0, 0, 0, 0);
    AddSprite(kSpriteHero, 0, 0, 0, 0, 0);
    AddSprite(kSpriteHero, 0, 0, 0, 0, 0);  // a full list ignores it
    EXPECT_EQ(spriteList[kSpriteListSize - 1].kind, kSpriteHero);
    EXPECT_EQ(spriteList[kSpriteListSize - 4].kind, kSpriteMember0);
}
