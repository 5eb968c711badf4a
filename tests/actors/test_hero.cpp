#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/hero.h"
#include "draw/draw.h"
#include "fixtures/stage_display.h"
#include "fixtures/stage_fixture.h"
#include "text/fonts.h"

TEST_F(StageTest, WalksInEightDirectionsAtOneHundredPixelsPerSecond) {
    struct Case {
        std::vector<int> keys;
        float angle;  // degrees
        int facing;
    };
    const Case cases[] = {
        {{VK_DOWN}, 90, 0},           {{VK_RIGHT}, 0, 1},           {{VK_UP}, 270, 2},
        {{VK_LEFT}, 180, 3},          {{VK_DOWN, VK_RIGHT}, 45, 4}, {{VK_UP, VK_RIGHT}, 315, 5},
        {{VK_DOWN, VK_LEFT}, 135, 6}, {{VK_UP, VK_LEFT}, 225, 7},
    };
    for (const Case& c : cases) {
        SetUpStage();
        hero.x = 300;
        hero.y = 250;
        for (int key : c.keys) PressKey(key);
        RunFrames(1);  // pushed: the walk starts with the next frame
        float x0 = hero.x, y0 = hero.y;
        RunFrames(60);
        float a = c.angle * 3.141592f / 180;
        EXPECT_NEAR(hero.x - x0, 100 * std::cos(a), 0.01) << c.angle;
        EXPECT_NEAR(hero.y - y0, 100 * std::sin(a), 0.01) << c.angle;
        EXPECT_EQ(hero.facing, c.facing);
        EXPECT_GE(hero.spriteColumn, 2);  // walking columns
        EXPECT_LE(hero.spriteColumn, 5);
    }
}

TEST_F(StageTest, OppositeKeysWalkOnTheSpot) {
    hero.x = 300;
    hero.y = 250;
    hero.facing = 2;
    PressKey(VK_LEFT);
    PressKey(VK_RIGHT);
    RunFrames(25);
    EXPECT_EQ(hero.keyCode, 1010);
    EXPECT_FLOAT_EQ(hero.x, 300);
    EXPECT_FLOAT_EQ(hero.y, 250);
    EXPECT_EQ(hero.facing, 2);
    EXPECT_EQ(hero.spriteColumn, 3);  // the walk animation ran one step
}

TEST_F(StageTest, AnArrowRestartsTheSwing) {
    hero.x = 300;
    hero.y = 250;
    PressKey('C');
    RunFrames(1);
    EXPECT_TRUE(hero.attacking);
    EXPECT_EQ(hero.spriteColumn, 6);
    RunFrames(13);  // past 0.2 s: the second swing frame
    EXPECT_EQ(hero.spriteColumn, 7);
    PressKey(VK_RIGHT);
    RunFrames(1);
    EXPECT_EQ(hero.spriteColumn, 6);
    EXPECT_FLOAT_EQ(hero.x, 300);  // no walking while swinging
    // Three frames of more than 0.2 s, then standing again.
    RunFrames(40);
    EXPECT_FALSE(hero.attacking);
}

TEST_F(StageTest, KeysPressedBeforeALockDoNotRepeatDuringIt) {
    hero.x = 300;
    hero.y = 250;
    PressKey('C');
    PressKey('V');
    hero.transitionLock = 1;
    hero.latchC = 1;  // pushed in the frame before the lock
    hero.latchV = 1;
    hero.latchRight = 2;
    RunFrames(1);
    EXPECT_EQ(hero.latchC, 3);
    EXPECT_EQ(hero.latchV, 3);
    EXPECT_EQ(hero.latchRight, 0);
    RunFrames(1);
    EXPECT_EQ(hero.latchC, 3);
    EXPECT_EQ(hero.attacking, 0);  // the push was had before the lock
    hero.transitionLock = 0;
    RunFrames(40);
    EXPECT_EQ(hero.latchC, 3);  // still held: no second swing
    EXPECT_EQ(hero.attacking, 0);
}

TEST_F(StageTest, TheHammersSweetSpotReachesThirtyTwoPixels) {
    hero.attacking = 1;
    hero.animFrame = 2;
    hero.facing = 1;  // right: the sweet spot is below her, at (48, 84)
    struct Case {
        int centreX, centreY, expected;
    };
    const Case cases[] = {
        {48 + 20, 84, 2},  // 20 < 32
        {48, 84 + 31, 2},
        {48 + 32, 84, 1},  // not the sweet spot, still inside the box
        {48 + 200, 84, 0},
    };
    for (const Case& c : cases) {
        HammerResult r = HammerHit(c.centreX - 28, c.centreY - 28, 56, 56, 48, 48);
        EXPECT_EQ(r.result, c.expected) << c.centreX << "," << c.centreY;
        EXPECT_EQ(r.facing, 1);
    }
    hero.animFrame = 1;  // only the striking frame hits
    EXPECT_EQ(HammerHit(48 + 20 - 28, 84 - 28, 56, 56, 48, 48).result, 0);
}

TEST_F(StageTest, HitsWhileBlinkingAreIgnored) {
    hero.x = 300;
    hero.y = 250;
    HeroTakeHit(0);
    EXPECT_EQ(hero.hitPoints, 17);
    EXPECT_EQ(hero.control, 0);
    HeroTakeHit(1);
    EXPECT_EQ(hero.hitPoints, 17);
    EXPECT_FLOAT_EQ(hero.knockAngle, 0);
    RunFrames(31);  // knocked back for just over 0.5 s, away from the hit
    EXPECT_EQ(hero.control, 1);
    EXPECT_LT(hero.x, 300);
    EXPECT_EQ(hero.facing, 1);  // facing where the hit came from
    HeroTakeHit(0);
    EXPECT_EQ(hero.hitPoints, 17);  // still blinking
    RunFrames(61);
    EXPECT_FALSE(hero.hitFlag);
    HeroTakeHit(0);
    EXPECT_EQ(hero.hitPoints, 16);
}

TEST_F(StageTest, AHitLateInTheAnimationStepKnocksBackBriefly) {
    hero.x = 300;
    hero.y = 250;
    hero.animTimer = 0.3f;
    HeroTakeHit(3.141592f);
    int frames = 0;
    while (hero.control == 0 && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1);
}

namespace {

bool SameArea(const Screenshot& a, const Screenshot& b, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (a.At(x, y) != b.At(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(StageDisplayTest, DeathPlaysForElevenSecondsThenGameOverStays) {
    // What the words look like, and the empty screen.
    voDraw::Clear();
    Screenshot blank = Shoot();
    DebugPrint(400, 350, "GAME_OVER");
    Screenshot words = Shoot();
    constexpr int kLeft = 400, kTop = 350, kRight = 480, kBottom = 366;
    ASSERT_FALSE(SameArea(blank, words, kLeft, kTop, kRight, kBottom));

    hero.x = 300;
    hero.y = 200;
    hero.hitPoints = 0;
    PressKey(VK_RIGHT);  // keys do nothing any more
    RunFrames(30);
    EXPECT_EQ(hero.facing, 8);
    EXPECT_LE(hero.spriteColumn, 1);
    RunFrames(624);  // 10.9 s
    EXPECT_EQ(hero.facing, 8);
    EXPECT_GE(hero.spriteColumn, 3);
    EXPECT_LE(hero.spriteColumn, 5);
    EXPECT_FLOAT_EQ(hero.x, 300);
    voDraw::Clear();
    RunFrames(1);
    EXPECT_TRUE(SameArea(Shoot(), blank, kLeft, kTop, kRight, kBottom));
    RunFrames(10);  // past 11 s: the words, every frame from now on
    for (int frame = 0; frame < 2; ++frame) {
        voDraw::Clear();
        RunFrames(1);
        EXPECT_TRUE(SameArea(Shoot(), words, kLeft, kTop, kRight, kBottom));
    }
}
