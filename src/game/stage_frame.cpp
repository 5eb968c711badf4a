#include "game/stage_frame.h"

#include "actors/dragon.h"
#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "actors/items.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "actors/screen_change.h"
#include "draw/draw.h"
#include "game/hud.h"
#include "game/stage_loading.h"
#include "stage/camera.h"
#include "stage/sprite_list.h"
#include "stage/stage_assets.h"
#include "stage/stage_files.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"
#include "system/shell.h"

int bossActive;
const voSystem::Game stageGame = {StartStage, StageFrame, nullptr};

namespace {

// The boss waits for a screen change into its screen to end; the previous
// frame's direction tells when one just did.
int previousTransitionDir = 0;
bool bossScreenEntered = false;

void DrawShadows() {
    voDraw::Draw(Truncate(hero.x + 24), Truncate(hero.y + 60), sheets.shadow, 0, 0, 48, 16);
    for (const PartyMember& m : members) {
        voDraw::Draw(Truncate(m.x + 4), Truncate(m.y + 40), sheets.shadow, 0, 0, 48, 16);
    }
}

// The dragon starts in the first frame after the change into its screen has
// ended in which nobody is still gathering or carried (normally the frame in
// which all three have just begun to regroup).
void CheckBossTrigger() {
    if (previousTransitionDir != 0 && transitionDir == 0) {
        bossScreenEntered = pi_x == BossScreen() && pi_y == BossScreen();
    }
    previousTransitionDir = transitionDir;
    if (!bossScreenEntered || bossActive) return;
    for (int state : memberState) {
        if (state == kMemberGathering || state == kMemberCarried) return;
    }
    bossActive = 1;
}

}  // namespace

void StartStage() {
    LoadStageAssets();
    voSystem::SetFrameRate(75);
    voSystem::Scene = 1;
    voSystem::previousScene = 0;
}

void StageFrame() {
    voSystem::frameTime = 1.0f / 60;
    voDraw::Clear();
    LoadStageData();
    LoadStageMaps();
    if (UpdateScreenChange()) SpawnScreenEnemies();
    UpdateCamera();
    UpdateEnemyKindB();
    UpdateEnemyKindD();
    UpdateEnemyKindA();
    UpdateEnemyKindC();
    DrawShadows();
    UpdateItems();
    CheckBossTrigger();
    if (bossActive) RunDragon();
    UpdateParty();
    UpdateHero();
    DrawDragonRear();
    DrawSpriteList();
    // Missiles fly over every actor, under the dragon's head.
    UpdateProjectiles();
    DrawDragonFront();
    DrawHud();
    voDraw::Present();
}
