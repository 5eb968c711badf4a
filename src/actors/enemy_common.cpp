/*
 * Turns an enemy's stage position into what the kinds need each frame: the sides blocked by
 * terrain, whether it has left the view, and its sprite entry. It keeps no state of its own.
 */
#include "actors/enemy_common.h"

#include "stage/heading.h"
#include "stage/stage_files.h"
#include "stage/truncate.h"

namespace {

// Terrain under one probe: (dx, dy) from the top-left corner of the cell,
// counted in map pixels (stage minus the play field's offset).
bool ProbeBlocked(int sx, int sy, int dx, int dy) {
    return TerrainBlocked(sx + dx, sy + dy, true);
}

}  // namespace

EnemyBlocks ProbeEnemyTerrain(float x, float y) {
    const int sx = Truncate(x - kFieldLeft);
    const int sy = Truncate(y - kFieldTop);
    EnemyBlocks b{};
    for (int dx = 0; dx <= 48; dx += 12) {
        b.up = b.up || ProbeBlocked(sx, sy, dx, 0);
        b.down = b.down || ProbeBlocked(sx, sy, dx, 48);
    }
    // The corners count for up and down alone, so the sides are probed only at 12, 24 and 36.
    for (int dy = 12; dy <= 36; dy += 12) {
        b.left = b.left || ProbeBlocked(sx, sy, 0, dy);
        b.right = b.right || ProbeBlocked(sx, sy, 48, dy);
    }
    return b;
}

bool EnemyLeftView(float x, float y) {
    const float wx = x - scrollX;
    const float wy = y - scrollY;
    return wx + 48 - 16 < 0 || wx - 16 > 800 || wy + 48 - 12 < 0 || wy - 12 > 600;
}

void AddEnemySprite(int kind, float x, float y, int column, int row) {
    // Depth is the window y of the cell's bottom edge: stage y 500 with scrollY 300 gives 248.
    AddSprite(kind, x, y, y + 48 - scrollY, column, row);
}

int EnemyRowFacing(float heading) {
    switch (FacingQuadrant(heading)) {
        case kQuadrantRight:
            return 2;
        case kQuadrantDown:
            return 0;
        case kQuadrantLeft:
            return 1;
        case kQuadrantUp:
            return 3;
    }
    return 0;
}
