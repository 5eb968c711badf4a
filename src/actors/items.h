// Healing items left by defeated enemies: they lie at stage positions under
// every actor until the hero walks over them.
#pragma once

constexpr int kItemTableSize = 100;

struct Item {
    int inUse;
    double x, y;  // stage position of the 48 x 48 cell
    int type;     // 0 small heal (+3), 1 large heal (+5)
};

extern Item itemTable[kItemTableSize];

// No item lies anywhere.
void ResetItems();
// Rolls the drop table for an enemy defeated at stage (x, y). False when the
// roll gives nothing; true otherwise, also when the table is full.
bool DropItem(double x, double y);
// Draws every item and lets the hero pick up those within 72 pixels.
void UpdateItems();
