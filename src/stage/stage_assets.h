// The pictures the stage loads once at start-up (ObjectIds), shared by the
// modules that draw them.
#pragma once

struct StageSheets {
    int arrows;          // bmp\Ya.bmp
    int fireball;        // BMP\boss01\dragon_fireball.BMP
    int breath;          // BMP\boss01\dragon_breath.BMP
    int hudFrame;        // BMP\sys_frame.bmp
    int hudBar;          // BMP\sys_hp.bmp
    int hudDigits;       // BMP\sys_item_num.bmp
    int hudIcons[3];     // BMP\sys_item_0.bmp to _2
    int shadow;          // BMP\kake.bmp
    int items;           // BMP\item.bmp
    int enemies[4];      // kinds A, B, C, D
    int roar;            // bmp\boss01\sakebi.bmp
    int dragonShadow;    // bmp\boss01\d_kage.bmp
    int dragonHead;      // bmp\boss01\dragon_head.bmp
    int dragonWings[5];  // dragon_haba00.bmp to dragon_haba04.bmp, all kept loaded
    int hero;            // BMP\princess.bmp
    int members[3];      // BMP\damenzu_00.bmp to _02
    int memberEffect;    // BMP\damenzu_ef00.bmp
};

extern StageSheets sheets;

// No picture loaded.
void ResetStageSheets();
