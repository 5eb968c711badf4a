/*
 * Collects a frame's sprites in a fixed array, then sorts, draws and clears them in one go. The
 * used entries are packed from index 0, and the first free kind marks their end; adding and
 * sorting both rely on this.
 */
#include "stage/sprite_list.h"

#include "draw/draw.h"
#include "stage/camera.h"
#include "stage/stage_assets.h"
#include "stage/truncate.h"

SpriteEntry spriteList[kSpriteListSize];

namespace {

int UsedEntries() {
    int n = 0;
    while (n < kSpriteListSize && spriteList[n].kind != kSpriteFree) ++n;
    return n;
}

void DrawEntry(const SpriteEntry& entry) {
    int sheet = 0;
    int cell = 0;
    float x = entry.x;
    float y = entry.y;
    if (entry.kind == kSpriteHero) {
        sheet = sheets.hero;
        cell = 96;
    } else if (entry.kind >= kSpriteMember0 && entry.kind < kSpriteMember0 + 3) {
        sheet = sheets.members[entry.kind - kSpriteMember0];
        cell = 56;
    } else if (entry.kind >= kSpriteEnemyA && entry.kind <= kSpriteEnemyD) {
        sheet = sheets.enemies[entry.kind - kSpriteEnemyA];
        cell = 48;
        // Enemies are stored at stage positions, so the scroll comes off here: x 1000 with scrollX
        // 768 is drawn at 232.
        x -= scrollX;
        y -= scrollY;
    } else {
        return;  // kinds without a sheet in this stage
    }
    int left = entry.column * cell;
    int top = entry.row * cell;
    voDraw::Draw(Truncate(x), Truncate(y), sheet, left, top, left + cell, top + cell);
}

}  // namespace

void AddSprite(int kind, float x, float y, float depth, int column, int row) {
    int n = UsedEntries();
    bool partyOrHero = kind >= kSpriteHero && kind < kSpriteMember0 + 3;
    // With a reserve of 4, other kinds are turned away from 96 used entries on, while kinds 1 to 4
    // may fill the list to 100.
    if (n >= kSpriteListSize || (!partyOrHero && n >= kSpriteListSize - kSpriteReserve)) return;
    spriteList[n] = {kind, x, y, depth, column, row};
}

void SortSpriteList() {
    int n = UsedEntries();
    for (int p = 0; p + 1 < n; ++p) {
        int smallest = p;
        for (int q = p + 1; q < n; ++q) {
            // Equal depths may still change order, because the swap moves entry p away: depths 5a,
            // 5b, 3 become 3, 5b, 5a.
            if (spriteList[q].depth < spriteList[smallest].depth) smallest = q;
        }
        SpriteEntry swapped = spriteList[p];
        spriteList[p] = spriteList[smallest];
        spriteList[smallest] = swapped;
    }
}

void DrawSpriteList() {
    SortSpriteList();
    for (const SpriteEntry& entry : spriteList) {
        if (entry.kind != kSpriteFree) DrawEntry(entry);
    }
    // Clearing the kind is enough to free a place, since AddSprite overwrites the whole entry.
    for (SpriteEntry& entry : spriteList) entry.kind = kSpriteFree;
}

void ResetSpriteList() {
    for (SpriteEntry& entry : spriteList) entry = SpriteEntry{};
}
