/*
 * Composes each of the nine screens from tiles once, keeps it as a picture, and from then on draws
 * just those pictures, shifted by the scroll. The tile layer and the tile sheet have to be in
 * place before the prerendering. The scroll is shared state: the sprite list subtracts the same
 * values from enemy positions.
 */
#include "stage/camera.h"

#include "draw/draw.h"
#include "stage/stage_files.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"
#include "text/fonts.h"

int pi_x, pi_y;
float scrollX, scrollY;
float scrollVelX, scrollVelY;
int backgroundScreens[3][3];
int mapChipSheet;

namespace {

constexpr int kChipsPerRow = 80;

void DrawBackground() {
    // Truncated once for the nine pictures, so they share one offset and stay edge to edge. With
    // scrollX 100, column 1 lands at -100 + 768 + 16 = 684.
    int originX = Truncate(-scrollX);
    int originY = Truncate(-scrollY);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            voDraw::Draw(originX + kScreenWidth * i + kFieldLeft,
                         originY + kScreenHeight * j + kFieldTop, backgroundScreens[i][j], 0, 0,
                         kScreenWidth, kScreenHeight);
        }
    }
}

// Screen (i, j)'s tiles over a cleared back buffer.
void DrawScreenTiles(int i, int j) {
    voDraw::Clear();
    for (int k = 0; k < kScreenTileColumns; ++k) {
        for (int l = 0; l < kScreenTileRows; ++l) {
            // The layer is indexed row first: screen (1, 2), k = 5, l = 3 reads row 147, column
            // 101.
            int t = tileLayer[kScreenTileRows * j + l][kScreenTileColumns * i + k];
            if (t < 0) continue;  // no such tile in the sheet
            int left = (t % kChipsPerRow) * kTileSize;
            int top = (t / kChipsPerRow) * kTileSize;
            voDraw::Draw(kTileSize * k, kTileSize * l, mapChipSheet, left, top, left + kTileSize,
                         top + kTileSize);
        }
    }
}

}  // namespace

void PrerenderBackground() {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            DrawScreenTiles(i, j);
            voDraw::GrabScreen(backgroundScreens[i][j], 0, 0, kScreenWidth, kScreenHeight);
        }
    }
}

void RedrawLastPrerenderedScreen() {
    DrawScreenTiles(2, 2);
}

void UpdateCamera() {
    // The scroll moves before the background is drawn, so the picture shows this frame's position.
    scrollX += voSystem::frameTime * scrollVelX;
    scrollY += voSystem::frameTime * scrollVelY;
    DrawBackground();
    DebugPrint(200, 200, "pi_x=%d", pi_x);
    DebugPrint(200, 250, "pi_y=%d", pi_y);
}

void ResetCamera() {
    pi_x = pi_y = 0;
    scrollX = scrollY = scrollVelX = scrollVelY = 0;
    for (auto& column : backgroundScreens) {
        for (int& screen : column) screen = 0;
    }
    mapChipSheet = 0;
}
