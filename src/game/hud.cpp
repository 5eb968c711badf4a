/*
 * Paints the display in a fixed order, later pictures over earlier ones: the frame, then for each
 * slot its icon, a sign and two digits, and last the hit point bar. The slots come from a constant
 * table, while the bar follows hero.hitPoints.
 */
#include "game/hud.h"

#include "actors/hero.h"
#include "draw/draw.h"
#include "stage/stage_assets.h"
#include "stage/truncate.h"

namespace {

struct HudSlot {
    int icon;
    int count;
};
// Nothing in the stage changes the slots.
constexpr HudSlot kHudSlots[3] = {{1, 1}, {2, 15}, {1, 2}};
// Digits 0 to 9 fill the sheet from x 0 to 119, so the sign's cell begins at 120.
constexpr int kDigitWidth = 12;
constexpr int kDigitHeight = 16;
constexpr int kSignCell = 120;
constexpr int kBarWidth = 320;
constexpr int kBarHeight = 16;

void DrawDigit(int x, int digit) {
    int left = digit * kDigitWidth;
    voDraw::Draw(x, 32, sheets.hudDigits, left, 0, left + kDigitWidth, kDigitHeight);
}

// The full part of the bar, worked out in floating point: 17 pixels for 1.
int HitPointBarWidth(int hitPoints) {
    return Truncate(static_cast<float>(hitPoints) / kMaxHitPoints * kBarWidth);
}

}  // namespace

void DrawHud() {
    voDraw::Draw(0, 0, sheets.hudFrame, 0, 0, 800, 600);
    for (int i = 0; i < 3; ++i) {
        const HudSlot& slot = kHudSlots[i];
        int left = 96 * i;
        voDraw::Draw(left + 48, 24, sheets.hudIcons[slot.icon], 0, 0, 48, 24);
        voDraw::Draw(left + 80, 32, sheets.hudDigits, kSignCell, 0, kSignCell + kDigitWidth,
                     kDigitHeight);
        // Two digits are shown: 15 gives 1 and 5, 137 would give 37.
        DrawDigit(left + 92, slot.count / 10 % 10);
        DrawDigit(left + 104, slot.count % 10);
    }
    voDraw::Draw(14, 8, sheets.hudBar, 0, 0, kBarWidth, kBarHeight);
    int width = HitPointBarWidth(hero.hitPoints);
    if (width > 0) voDraw::Draw(14, 8, sheets.hudBar, 0, kBarHeight, width, 2 * kBarHeight);
}
