// A quiet stage for the enemy, projectile and dragon tests: every table
// empty, the view on screen (0, 0), the hero far away in the lower right
// corner, the party gone, open terrain and a fixed 1/60-second frame.
#pragma once

#include "actors/dragon.h"
#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "actors/items.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "fixtures/stage_fixture.h"
#include "stage/camera.h"
#include "stage/sprite_list.h"
#include "stage/stage_files.h"
#include "system/frame_clock.h"

inline void ResetEnemyWorld() {
    SetUpStage();
    for (PartyMember& m : members) m.hitReactionStep = 2;
    hero.x = 690;
    hero.y = 490;
}

// Empties the sprite list as the end of a stage frame does.
inline void ClearSprites() {
    for (SpriteEntry& s : spriteList) s.kind = kSpriteFree;
}

// Puts member m in flight with its hit centre on window point (cx, cy).
inline void FlyMemberTo(int m, float cx, float cy) {
    memberState[m] = kMemberFlying;
    members[m].hitboxOffsetX = members[m].hitboxOffsetY = 0;
    members[m].x = cx - 28;
    members[m].y = cy - 28;
}
