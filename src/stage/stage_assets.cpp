#include "stage/stage_assets.h"

#include "draw/draw.h"
#include "stage/camera.h"

StageSheets sheets;

namespace {

constexpr int kVideoMemory = 1;
constexpr int kSystemMemory = 2;

int Load(const char* name) {
    return voDraw::LoadObject(name, kSystemMemory);
}

}  // namespace

void LoadStageAssets() {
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
}
