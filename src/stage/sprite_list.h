// The depth-sorted sprite list: every actor adds one entry per frame and the
// stage frame draws them all at once, nearer ones (larger depth) last.
#pragma once

constexpr int kSpriteListSize = 100;
// The last entries are kept for the hero and the party: enemies are not
// added once only this many are free.
constexpr int kSpriteReserve = 4;

enum SpriteKind {
    kSpriteFree = 0,
    kSpriteHero = 1,
    kSpriteMember0 = 2,  // members 0, 1, 2 are kinds 2, 3, 4
    kSpriteEnemyA = 10,  // enemy kinds A, B, C, D are kinds 10, 11, 12, 13
    kSpriteEnemyB = 11,
    kSpriteEnemyC = 12,
    kSpriteEnemyD = 13,
};

struct SpriteEntry {
    int kind;
    float x, y;   // window position (kinds 1 to 9) or stage position (10 to 19)
    float depth;  // window y of the feet: larger is drawn later
    int column, row;
};

extern SpriteEntry spriteList[kSpriteListSize];

// Adds an entry in the first free place; a full list ignores it.
void AddSprite(int kind, float x, float y, float depth, int column, int row);
// Selection sort of the used entries by depth, as DrawSpriteList does it.
void SortSpriteList();
// Sorts the entries, draws them and empties the list.
void DrawSpriteList();

// An empty list.
void ResetSpriteList();
