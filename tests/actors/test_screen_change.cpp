#include <gtest/gtest.h>

#include <cmath>

#include "actors/hero.h"
#include "actors/party.h"
#include "actors/screen_change.h"
#include "fixtures/stage_fixture.h"
#include "stage/camera.h"

namespace {

void PutParty() {
    PutMember(0, kMemberWaiting, 100, 200);
    PutMember(1, kMemberFollowing, 300, 300);
    PutMember(2, kMemberResting, 500, 100);
}

// Runs frames until the change has ended; gives the number of frames.
int RunUntilTheChangeEnds() {
    int frames = 0;
    while (transitionDir != 0 && frames < 600) {
        RunFrames(1);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST_F(StageTest, LeavingTheTopGathersThePartyThenSlidesOneScreen) {
    pi_x = 1;
    pi_y = 1;
    scrollX = 768;
    scrollY = 576;
    hero.x = 300;
    hero.y = -37;
    PutParty();
    RunFrames(1);
    EXPECT_EQ(transitionDir, 3);
    EXPECT_EQ(pi_y, 0);  // at once
    EXPECT_FLOAT_EQ(heroAutoSpeed, 545);
    EXPECT_EQ(hero.transitionLock, 1);
    EXPECT_EQ(scrollY, 576);  // the view waits for the party
    // Nobody moves the view until all three are carried.
    int gathering = 0;
    while (scrollVelY == 0 && gathering < 300) {
        EXPECT_FLOAT_EQ(hero.y, -37);
        EXPECT_EQ(scrollY, 576);
        RunFrames(1);
        ++gathering;
    }
    for (int m = 0; m < kPartySize; ++m) EXPECT_EQ(memberState[m], kMemberCarried);
    int sliding = RunUntilTheChangeEnds();
    EXPECT_GE(sliding, 59);
    EXPECT_LE(sliding, 61);
    EXPECT_NEAR(hero.y, 508, 10);
    EXPECT_EQ(scrollY, pi_y * 576.0f);
    EXPECT_EQ(scrollX, 768);
    EXPECT_EQ(hero.transitionLock, 0);
    for (int m = 0; m < kPartySize; ++m) EXPECT_NE(memberState[m], kMemberCarried);
}

TEST_F(StageTest, EachEdgeEndsExactlyOnTheNextScreen) {
    struct Case {
        float x, y;
        int direction;
        float autoSpeed;
        int pi_x, pi_y;
        float endX, endY;  // where the hero is walked to
    };
    const Case cases[] = {
        {740, 200, 1, -740, 2, 1, 0, 200},   // right
        {-33, 200, 2, 737, 0, 1, 704, 200},  // left
        {300, 541, 4, -541, 1, 2, 300, 0},   // down
        {300, -40, 3, 548, 1, 0, 300, 508},  // up
    };
    for (const Case& c : cases) {
        SetUpStage();
        pi_x = pi_y = 1;
        scrollX = 768;
        scrollY = 576;
        hero.x = c.x;
        hero.y = c.y;
        PutParty();
        RunFrames(1);
        EXPECT_EQ(transitionDir, c.direction);
        EXPECT_FLOAT_EQ(heroAutoSpeed, c.autoSpeed);
        RunUntilTheChangeEnds();
        // On its arrival place even when the slide takes a frame more than a
        // second: one step further would put her under the frame's edge.
        EXPECT_NEAR(hero.x, c.endX, 0.01) << c.direction;
        EXPECT_NEAR(hero.y, c.endY, 0.01) << c.direction;
        EXPECT_EQ(pi_x, c.pi_x);
        EXPECT_EQ(pi_y, c.pi_y);
        EXPECT_EQ(scrollX, c.pi_x * 768.0f);  // snapped, even if the sum overshot
        EXPECT_EQ(scrollY, c.pi_y * 576.0f);
    }
}

TEST_F(StageTest, AFarMemberGathersWithoutOvershootingTheHero) {
    pi_x = 1;
    scrollX = 768;
    hero.x = 740;
    hero.y = 300;
    // Its centre 737 pixels left of and 14 above hers: uncapped, its steps of
    // about 24 pixels would jump over the 16-pixel window for ever.
    PutMember(0, kMemberWaiting, 788 - 737 - 28, 348 - 14 - 28);
    PutMember(1, kMemberWaiting, 700, 320);
    PutMember(2, kMemberWaiting, 650, 280);
    int frames = 0;
    while (scrollVelX == 0 && frames < 600) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60);  // about half a second, as the speeds are made for
    EXPECT_EQ(memberState[0], kMemberCarried);
}

TEST_F(StageTest, NoChangeAtTheEdgeOfTheWorld) {
    hero.x = 300;
    hero.y = -37;
    PutParty();
    RunFrames(1);
    EXPECT_EQ(transitionDir, 0);
    EXPECT_EQ(pi_y, 0);
    EXPECT_EQ(hero.transitionLock, 0);
    EXPECT_EQ(memberState[0], kMemberWaiting);
    // The up test falls through to the others.
    pi_x = 1;
    scrollX = 768;
    hero.x = 740;
    RunFrames(1);
    EXPECT_EQ(transitionDir, 1);
    EXPECT_EQ(pi_x, 2);
}

TEST_F(StageTest, FormationSlotsByPositionAcrossTheDirection) {
    struct Case {
        int dir;
        float value[3];
        int expected[3];
    };
    const Case cases[] = {
        {0, {100, 300, 200}, {3, 1, 0}},  // up: greatest x takes the right
        {1, {200, 200, 200}, {1, 3, 2}},  // ties go to the lower index
        {1, {300, 100, 100}, {1, 3, 2}}, {2, {50, 400, 10}, {1, 2, 0}},  // right: y compared
        {3, {10, 10, 30}, {0, 3, 2}},
    };
    for (const Case& c : cases) {
        for (int m = 0; m < kPartySize; ++m) {
            members[m].x = c.dir <= 1 ? c.value[m] : 0;
            members[m].y = c.dir <= 1 ? 0 : c.value[m];
        }
        AssignFormationSlots(c.dir);
        for (int m = 0; m < kPartySize; ++m) {
            EXPECT_EQ(formationSlot[m], c.expected[m]) << "dir " << c.dir << " member " << m;
        }
    }
}
