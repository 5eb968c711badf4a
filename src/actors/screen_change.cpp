#include "actors/screen_change.h"

#include <cmath>

#include "actors/hero.h"
#include "actors/party.h"
#include "stage/camera.h"
#include "stage/stage_sound.h"
#include "system/frame_clock.h"

int transitionDir;
float transitionProgressX, transitionProgressY;
float heroAutoSpeed, heroAutoVelX, heroAutoVelY;

namespace {

constexpr float kGatherTime = 0.5f;  // members reach the hero in about this long

// Where the slide walks the hero to on the new screen: after a left change
// x = 704, after an up change y = 508, otherwise 0 on the axis of travel.
constexpr float kArrivalLeftX = 704;
constexpr float kArrivalUpY = 508;

bool AllMembersIn(int state) {
    for (int m = 0; m < kPartySize; ++m) {
        if (memberState[m] != state) return false;
    }
    return true;
}

void StartScreenChange(int direction, float autoSpeed, int formationDir) {
    PlayStageSound(StageSound::kSlide, hero.x + 48);
    transitionDir = direction;
    heroAutoSpeed = autoSpeed;
    hero.transitionLock = 1;
    for (int m = 0; m < kPartySize; ++m) {
        memberState[m] = kMemberGathering;
        members[m].catchUpSpeedX = std::fabs((hero.x + 48) - (members[m].x + 28)) / kGatherTime;
        members[m].catchUpSpeedY = std::fabs((hero.y + 48) - (members[m].y + 28)) / kGatherTime;
    }
    AssignFormationSlots(formationDir);
}

// The first edge the hero's centre has crossed starts a change, unless the
// world ends there.
void TryStartScreenChange() {
    if (hero.y < -36 && pi_y != 0) {
        --pi_y;
        StartScreenChange(kChangeUp, kArrivalUpY - hero.y, 0);
    } else if (hero.y > 540 && pi_y != 2) {
        ++pi_y;
        StartScreenChange(kChangeDown, -hero.y, 1);
    } else if (hero.x < -32 && pi_x != 0) {
        --pi_x;
        StartScreenChange(kChangeLeft, kArrivalLeftX - hero.x, 3);
    } else if (hero.x > 736 && pi_x != 2) {
        ++pi_x;
        StartScreenChange(kChangeRight, -hero.x, 2);
    }
}

// The float sum of the slide may take one frame more than a second; that
// frame would carry the hero a sixtieth of the way past her arrival place,
// half under the frame's edge, so she ends on it like the view does.
void PutHeroOnArrival() {
    switch (transitionDir) {
        case kChangeRight:
            hero.x = 0;
            break;
        case kChangeLeft:
            hero.x = kArrivalLeftX;
            break;
        case kChangeUp:
            hero.y = kArrivalUpY;
            break;
        case kChangeDown:
            hero.y = 0;
            break;
    }
}

// True in the frame the change ends.
bool AdvanceScreenChange() {
    if (AllMembersIn(kMemberCarried)) {
        switch (transitionDir) {
            case kChangeRight:
                scrollVelX = kScreenWidth;
                heroAutoVelX = heroAutoSpeed;
                break;
            case kChangeLeft:
                scrollVelX = -kScreenWidth;
                heroAutoVelX = heroAutoSpeed;
                break;
            case kChangeUp:
                scrollVelY = -kScreenHeight;
                heroAutoVelY = heroAutoSpeed;
                break;
            case kChangeDown:
                scrollVelY = kScreenHeight;
                heroAutoVelY = heroAutoSpeed;
                break;
        }
    }
    transitionProgressX += voSystem::frameTime * scrollVelX;
    transitionProgressY += voSystem::frameTime * scrollVelY;
    hero.x += voSystem::frameTime * heroAutoVelX;
    hero.y += voSystem::frameTime * heroAutoVelY;
    if (transitionProgressX <= -kScreenWidth || transitionProgressX >= kScreenWidth ||
        transitionProgressY <= -kScreenHeight || transitionProgressY >= kScreenHeight) {
        PutHeroOnArrival();
        hero.transitionLock = 0;
        transitionProgressX = transitionProgressY = 0;
        transitionDir = kChangeNone;
        scrollVelX = scrollVelY = 0;
        heroAutoVelX = heroAutoVelY = 0;
        scrollX = static_cast<float>(pi_x * kScreenWidth);
        scrollY = static_cast<float>(pi_y * kScreenHeight);
        return true;
    }
    return false;
}

}  // namespace

void ResetScreenChange() {
    transitionDir = kChangeNone;
    transitionProgressX = transitionProgressY = 0;
    heroAutoSpeed = heroAutoVelX = heroAutoVelY = 0;
}

bool UpdateScreenChange() {
    if (transitionDir == kChangeNone) TryStartScreenChange();
    return transitionDir != kChangeNone && AdvanceScreenChange();
}

void AssignFormationSlots(int dir) {
    constexpr int kSlots[4][3] = {
        // greatest value, smaller of the other two, remaining member
        {1, 3, 0},  // up
        {1, 3, 2},  // down
        {2, 0, 1},  // right
        {2, 0, 3},  // left
    };
    if (dir < 0 || dir > 3) return;
    float value[kPartySize];
    for (int m = 0; m < kPartySize; ++m) value[m] = dir <= 1 ? members[m].x : members[m].y;
    int greatest = 0;
    for (int m = 1; m < kPartySize; ++m) {
        if (value[m] > value[greatest]) greatest = m;
    }
    int first = greatest == 0 ? 1 : 0;
    int second = 3 - greatest - first;
    int smaller = value[second] < value[first] ? second : first;
    int remaining = 3 - greatest - smaller;
    formationSlot[greatest] = kSlots[dir][0];
    formationSlot[smaller] = kSlots[dir][1];
    formationSlot[remaining] = kSlots[dir][2];
}
