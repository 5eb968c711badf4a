/*
 * Keeps healing items in a fixed table that DropItem fills and UpdateItems draws and empties.
 * Positions stay in stage pixels so that items scroll with the ground, and the current scroll is
 * subtracted whenever they are drawn, measured or heard.
 */
#include "actors/items.h"

#include <cmath>
#include <cstdlib>

#include "actors/hero.h"
#include "draw/draw.h"
#include "stage/camera.h"
#include "stage/stage_assets.h"
#include "stage/stage_sound.h"
#include "stage/truncate.h"

Item itemTable[kItemTableSize];

namespace {

constexpr int kNoItem = -1;
// Item type by roll (row, column); -1 no item.
constexpr int kItemDropTable[10][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},            // row 0
    {0, 0, 0, 0, 0, -1, -1, -1, -1, -1},       // row 1
    {1, 1, 1, 1, 1, -1, -1, -1, -1, -1},       // row 2
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 3
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 4
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 5
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 6
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 7
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 8
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // row 9
};
constexpr int kItemCell = 48;
constexpr double kPickUpDistance = 72;
constexpr int kHeal[2] = {3, 5};
// Healing sounds apart from anything else picked up.
constexpr StageSound kPickUpSounds[3] = {StageSound::kHealSmall, StageSound::kHealBig,
                                         StageSound::kPickUp};

}  // namespace

void ResetItems() {
    for (Item& item : itemTable) item = Item{};
}

bool DropItem(double x, double y) {
    // Of the 100 cells 15 hold type 0 and 5 hold type 1, so about one roll in five leaves an item:
    // row 1, column 4 gives a small heal, row 1, column 5 nothing.
    int row = std::rand() % 10;
    int column = std::rand() % 10;
    int type = kItemDropTable[row][column];
    if (type == kNoItem) return false;
    for (Item& item : itemTable) {
        if (item.inUse) continue;
        item = {1, x, y, type};
        PlayStageSound(StageSound::kDrop, static_cast<float>(x - scrollX + 24));
        break;
    }
    return true;
}

void UpdateItems() {
    for (Item& item : itemTable) {
        if (!item.inUse) continue;
        int left = kItemCell * item.type;
        voDraw::Draw(Truncate(item.x - scrollX), Truncate(item.y - scrollY), sheets.items, left, 0,
                     left + kItemCell, kItemCell);
        // Death is final: nothing heals a hero whose hit points ran out.
        if (hero.hitPoints <= 0) continue;
        // Distance runs between centres: 48 is half the hero's cell, 24 half the item's, and
        // exactly 72 pixels is still too far.
        double dx = (hero.x + 48) - (item.x - scrollX + 24);
        double dy = (hero.y + 48) - (item.y - scrollY + 24);
        if (std::sqrt(dx * dx + dy * dy) >= kPickUpDistance) continue;
        item.inUse = 0;
        PlayStageSound(kPickUpSounds[item.type == 0 || item.type == 1 ? item.type : 2],
                       static_cast<float>(item.x - scrollX + 24));
        if (item.type == 0 || item.type == 1) hero.hitPoints += kHeal[item.type];
        // At 17 points a large heal gives 22, cut to 18; a hero at full health still uses the item
        // up.
        if (hero.hitPoints > kMaxHitPoints) hero.hitPoints = kMaxHitPoints;
    }
}
