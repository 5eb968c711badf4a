/*
 * Checks item drops and pick-ups by calling DropItem and UpdateItems directly on the shared
 * itemTable and hero, without running whole frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/hero.h"
#include "actors/items.h"
#include "fixtures/stage_fixture.h"

TEST_F(StageTest, TheDropTableGivesFifteenSmallAndFiveLargeInAHundred) {
    std::srand(12345);
    int counts[3] = {0, 0, 0};  // none, small, large
    constexpr int kRolls = 20000;
    for (int k = 0; k < kRolls; ++k) {
        // Freeing record 0 before each roll lets the check below find the drop there.
        itemTable[0] = Item{};
        bool dropped = DropItem(10, 20);
        EXPECT_EQ(dropped, itemTable[0].inUse == 1);
        // Type 0 counts as small in counts[1], type 1 as large in counts[2].
        ++counts[dropped ? 1 + itemTable[0].type : 0];
    }
    // Five standard deviations either side.
    EXPECT_NEAR(counts[0], kRolls * 0.80, 5 * 57);
    // For example, sqrt(20000 * 0.15 * 0.85) is about 50.5, rounded up to 51.
    EXPECT_NEAR(counts[1], kRolls * 0.15, 5 * 51);
    EXPECT_NEAR(counts[2], kRolls * 0.05, 5 * 31);
}

TEST_F(StageTest, AFullItemTableLosesTheDrop) {
    // Every record is in use with x = 1, so an overwritten one would show 99.
    for (Item& item : itemTable) item = {1, 1, 2, 1};
    std::srand(1);
    int dropped = 0;
    for (int k = 0; k < 50; ++k) dropped += DropItem(99, 99);
    EXPECT_GT(dropped, 0);  // still reported as dropped
    for (const Item& item : itemTable) EXPECT_EQ(item.x, 1);
}

TEST_F(StageTest, ItemsArePickedUpWithinSeventyTwoPixels) {
    // Item at stage (400, 300) on screen (0, 0): centre (424, 324).
    struct Case {
        float heroCentreX;
        int hitPoints, type;
        bool picked;
        int expected;
    };
    const Case cases[] = {
        {424 - 71.9f, 10, 0, true, 13},
        {424 - 72, 10, 0, false, 10},
        {424 + 10, 16, 1, true, 18},  // capped
        {424, 0, 1, false, 0},        // death is final
    };
    for (const Case& c : cases) {
        SetUpStage();
        itemTable[3] = {1, 400, 300, c.type};
        hero.hitPoints = c.hitPoints;
        // Both centres share y = 324, so the distance is purely horizontal; exactly 72 is already
        // too far.
        hero.x = c.heroCentreX - 48;
        hero.y = 324 - 48;
        UpdateItems();
        EXPECT_EQ(itemTable[3].inUse == 0, c.picked) << c.heroCentreX;
        EXPECT_EQ(hero.hitPoints, c.expected);
    }
}
