/*
 * Puts the stage's globals into a known state and drives them from tests without a game loop. Key
 * helpers post a message and drain the queue at once, so a press counts from the next RunFrames
 * call. Tests place the hero and members after ResetStage, since it wipes both.
 */
#include "stage/stage_fixture.h"

#include "actors/party.h"
#include "platform/events.h"
#include "stage/camera.h"
#include "stage/hero.h"
#include "stage/items.h"
#include "stage/sprite_list.h"
#include "stage/stage_files.h"
#include "system/frame_clock.h"

namespace {

constexpr unsigned kKeyDownMessage = 0x0100;
constexpr unsigned kKeyUpMessage = 0x0101;

void TakeAllMessages() {
    platform::Message message;
    while (platform::TakeMessage(&message)) {
    }
}

}  // namespace

void ResetStage() {
    platform::ClearMessages();
    // The whole struct is cleared first; the fields set after it are those whose start value is
    // not the default.
    hero = Hero{};
    hero.hitPoints = kMaxHitPoints;
    hero.control = 1;
    hero.animStep = 1;
    for (int i = 0; i < kPartySize; ++i) {
        members[i] = PartyMember{};
        memberState[i] = kMemberGone;
        formationSlot[i] = -1;
    }
    for (Item& item : itemTable) item = Item{};
    for (SpriteEntry& entry : spriteList) entry = SpriteEntry{};
    for (auto& row : terrainLayer) {
        for (int& cell : row) cell = 0;
    }
    pi_x = pi_y = 0;
    scrollX = scrollY = scrollVelX = scrollVelY = 0;
    transitionDir = 0;
    transitionProgressX = transitionProgressY = 0;
    heroAutoSpeed = heroAutoVelX = heroAutoVelY = 0;
    voSystem::frameTime = 1.0f / 60;
}

void PressKey(int virtualKey) {
    platform::PostMessage(kKeyDownMessage, virtualKey, 0);
    TakeAllMessages();
}

void ReleaseKey(int virtualKey) {
    platform::PostMessage(kKeyUpMessage, virtualKey, 0);
    TakeAllMessages();
}

void RunFrames(int n) {
    for (int k = 0; k < n; ++k) {
        // Set anew for each frame, so 60 frames are one second of game time whatever changed it
        // before.
        voSystem::frameTime = 1.0f / 60;
        UpdateScreenChange();
        UpdateParty();
        UpdateHero();
        // Nothing draws the list here, so its entries are freed by hand before the next frame.
        for (SpriteEntry& entry : spriteList) entry.kind = kSpriteFree;
    }
}

void PutMember(int i, int state, float x, float y) {
    members[i] = PartyMember{};
    members[i].x = x;
    members[i].y = y;
    members[i].hitReactionStep = 2;
    memberState[i] = state;
}
