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
#include "stage/stage_sound.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"
#include "system/shell.h"

int bossActive;
const voSystem::Game stageGame = {LoadStageAssets, StageFrame, nullptr};

namespace {

constexpr int kVideoMemory = 1;
constexpr int kSystemMemory = 2;

// The boss waits for a screen change into its screen to end; the previous
// frame's direction tells when one just did.
int previousTransitionDir = 0;
bool bossScreenEntered = false;
// The next picture whose keyed spans are cached after a frame, 0 once done.
int nextKeyedObject = 1;

int Load(const char* name) {
    return voDraw::LoadObject(name, kSystemMemory);
}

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
    if (previousTransitionDir != kChangeNone && transitionDir == kChangeNone) {
        bossScreenEntered = pi_x == BossScreen() && pi_y == BossScreen();
    }
    previousTransitionDir = transitionDir;
    if (!bossScreenEntered || bossActive) return;
    for (int state : memberState) {
        if (state == kMemberGathering || state == kMemberCarried) return;
    }
    bossActive = 1;
    StartBossMusic();
}

}  // namespace

void ResetStage() {
    ResetStageFiles();
    ResetCamera();
    ResetSpriteList();
    ResetStageSheets();
    ResetHero();
    ResetParty();
    ResetEnemyKindA();
    ResetEnemyKindB();
    ResetEnemyKindC();
    ResetEnemyKindD();
    ResetDragon();
    ResetItems();
    ResetProjectiles();
    ResetScreenChange();
    ResetStageLoading();
    ResetStageSound();
    bossActive = 0;
    previousTransitionDir = kChangeNone;
    bossScreenEntered = false;
    nextKeyedObject = 1;
}

void LoadStageAssets() {
    ResetStage();
    // The soundfont is read meanwhile: it needs no display and no device.
    PrepareStageMusic();
    voDraw::Screen(800, 600, kVideoMemory);
    mapChipSheet = Load("BMP\\m_cp.bmp");
    for (auto& column : backgroundScreens) {
        for (int& screen : column)
            screen = voDraw::CreateObject(kScreenWidth, kScreenHeight, kSystemMemory);
    }
    sheets.arrows = Load("bmp\\Ya.bmp");
    sheets.fireball = Load("BMP\\boss01\\dragon_fireball.BMP");
    sheets.breath = Load("BMP\\boss01\\dragon_breath.BMP");
    sheets.hudFrame = Load("BMP\\sys_frame.bmp");
    sheets.hudBar = Load("BMP\\sys_hp.bmp");
    sheets.hudDigits = Load("BMP\\sys_item_num.bmp");
    sheets.hudIcons[0] = Load("BMP\\sys_item_0.bmp");
    sheets.hudIcons[1] = Load("BMP\\sys_item_1.bmp");
    sheets.hudIcons[2] = Load("BMP\\sys_item_2.bmp");
    sheets.shadow = Load("BMP\\kake.bmp");
    sheets.items = Load("BMP\\item.bmp");
    // From here on every picture takes its key from its top-left pixel.
    voDraw::SetKeyFromPixel();
    sheets.enemies[0] = Load("bmp\\enemy00_00.bmp");
    sheets.enemies[1] = Load("bmp\\atya.bmp");
    sheets.enemies[2] = Load("bmp\\enemy00_01.bmp");
    sheets.enemies[3] = Load("bmp\\tate1.bmp");
    sheets.roar = Load("bmp\\boss01\\sakebi.bmp");
    sheets.dragonShadow = Load("bmp\\boss01\\d_kage.bmp");
    sheets.dragonHead = Load("bmp\\boss01\\dragon_head.bmp");
    sheets.dragonWings[0] = Load("bmp\\boss01\\dragon_haba00.bmp");
    sheets.hero = Load("BMP\\princess.bmp");
    sheets.members[0] = Load("BMP\\damenzu_00.bmp");
    sheets.members[1] = Load("BMP\\damenzu_01.bmp");
    sheets.members[2] = Load("BMP\\damenzu_02.bmp");
    sheets.memberEffect = Load("BMP\\damenzu_ef00.bmp");
    // The other wing frames stay loaded instead of being read again each frame.
    sheets.dragonWings[1] = Load("bmp\\boss01\\dragon_haba01.bmp");
    sheets.dragonWings[2] = Load("bmp\\boss01\\dragon_haba02.bmp");
    sheets.dragonWings[3] = Load("bmp\\boss01\\dragon_haba03.bmp");
    sheets.dragonWings[4] = Load("bmp\\boss01\\dragon_haba04.bmp");
    PrepareStageMaps();
    LoadStageSounds();
    voSystem::SetFrameRate(75);
    voSystem::Scene = 1;
    voSystem::previousScene = 0;
}

void StageFrame() {
    voSystem::frameTime = 1.0f / 60;
    voDraw::Clear();
    UpdateStageSound();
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
    // Once the frame is shown, one keyed picture a frame caches its spans:
    // play then allocates none of them, and the start waits for none.
    if (nextKeyedObject > 0) nextKeyedObject = voDraw::PrepareKeyedObjectFrom(nextKeyedObject);
}
