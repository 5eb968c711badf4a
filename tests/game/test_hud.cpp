/*
 * Takes screenshots of the empty and the full hit point bar as references, then draws the HUD for
 * several hit point values and compares it with them column by column. Columns left of the
 * expected width must match the full bar, the rest the empty one.
 */
#include <gtest/gtest.h>

#include "actors/hero.h"
#include "draw/draw.h"
#include "fixtures/stage_display.h"
#include "game/hud.h"
#include "stage/stage_assets.h"

namespace {

constexpr int kBarX = 14, kBarY = 8, kBarWidth = 320, kBarHeight = 16;

// Column counts from the bar's left edge, not the screen's.
bool ColumnMatches(const Screenshot& a, const Screenshot& b, int column) {
    for (int y = kBarY; y < kBarY + kBarHeight; ++y) {
        if (a.At(kBarX + column, y) != b.At(kBarX + column, y)) return false;
    }
    return true;
}

}  // namespace

TEST_F(StageDisplayTest, TheHitPointBarShowsItsShareOf320Pixels) {
    sheets.hudFrame = LoadGamePicture("BMP/sys_frame.bmp");
    sheets.hudBar = LoadGamePicture("BMP/sys_hp.bmp");
    sheets.hudDigits = LoadGamePicture("BMP/sys_item_num.bmp");
    for (int i = 0; i < 3; ++i) {
        sheets.hudIcons[i] = LoadGamePicture("BMP/sys_item_" + std::to_string(i) + ".bmp");
    }
    // The two bars drawn straight from their picture, over the frame.
    voDraw::Clear();
    voDraw::Draw(0, 0, sheets.hudFrame, 0, 0, 800, 600);
    voDraw::Draw(kBarX, kBarY, sheets.hudBar, 0, 0, kBarWidth, kBarHeight);
    Screenshot empty = Shoot();
    // The full bar lies 16 rows below the empty one in the picture.
    voDraw::Draw(kBarX, kBarY, sheets.hudBar, 0, kBarHeight, kBarWidth, 2 * kBarHeight);
    Screenshot full = Shoot();
    // The bar's end columns look the same full and empty; every other one differs.
    int telling = 0;
    for (int c = 0; c < kBarWidth; ++c) telling += !ColumnMatches(empty, full, c);
    // Columns alike in both references are skipped below, so too many of them would leave the
    // cases checking nothing.
    ASSERT_GE(telling, kBarWidth - 2);

    struct Case {
        int hitPoints, width;
    };
    // 18 points fill the bar; 1 gives 320 / 18 = 17.8, cut to 17, and negative values show it
    // empty.
    const Case cases[] = {{18, 320}, {9, 160}, {1, 17}, {0, 0}, {-2, 0}};
    for (const Case& c : cases) {
        hero.hitPoints = c.hitPoints;
        voDraw::Clear();
        DrawHud();
        Screenshot shot = Shoot();
        for (int column = 0; column < kBarWidth; ++column) {
            if (ColumnMatches(empty, full, column)) continue;
            bool filled = column < c.width;
            EXPECT_TRUE(ColumnMatches(shot, filled ? full : empty, column))
                << c.hitPoints << " hit points, column " << column;
        }
    }
}
