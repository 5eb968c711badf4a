// The stage's number files as the world holds them: the three map layers
// over the whole world, the start and boss screens, the reader of the files
// and the one terrain test.
#pragma once

constexpr int kMapRows = 216;     // 3 screens of 72 tile rows
constexpr int kMapColumns = 288;  // 3 screens of 96 tile columns
constexpr int kScreenTileRows = 72;
constexpr int kScreenTileColumns = 96;
constexpr int kTileSize = 8;

// Row-major layers, zero until loaded; a missing file leaves its layer zero.
extern int tileLayer[kMapRows][kMapColumns];       // index into BMP\m_cp.bmp
extern int terrainLayer[kMapRows][kMapColumns];    // 0 open, anything else blocked
extern int placementLayer[kMapRows][kMapColumns];  // codes 0 to 8

// Start column, start row, boss screen index, and an unused fourth value.
extern int stageData[4];

// The boss fight takes place on screen (BossScreen(), BossScreen()).
inline int BossScreen() {
    return stageData[2];
}

// The one terrain reader. (px, py) is a pixel of the map (stage pixel minus
// the play field's (16, 12) offset). Outside the map the answer is
// outsideBlocked: true for the hero and enemy kinds A and C, false for party
// members and projectiles.
bool TerrainBlocked(int px, int py, bool outsideBlocked);

// Reads up to count whitespace-separated decimal integers from the file into
// cells, calling onValue(cellIndex, value) after each one is stored (may be
// null). A conversion that fails (end of file, a stray character) stores the
// last value read, or 0, in that cell and every later one. A missing file
// leaves the cells as they are and gives false.
bool ReadNumberFile(const char* name, int* cells, int count,
                    void (*onValue)(int cellIndex, int value));

// Every layer and the stage data back to zero, as before loading.
void ResetStageFiles();
