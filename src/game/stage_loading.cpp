/*
 * Reads the stage's number files into the shared layers and turns placement codes into actors.
 * LoadStageData picks the start screen and LoadStageMaps fills the layers, each guarded by a flag
 * so that later calls return at once. PrepareStageMaps may do the slow part of LoadStageMaps
 * beforehand. SpawnScreenEnemies reads the placement layer, so it needs LoadStageMaps to have run.
 */
#include "game/stage_loading.h"

#include <cstdio>

#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "actors/party.h"
#include "stage/camera.h"
#include "stage/stage_files.h"
#include "system/error_box.h"

namespace {

constexpr int kMapCells = kMapRows * kMapColumns;
constexpr int kMaxEnemiesPerKind = 100;
constexpr char kStageDataFile[] = "stagedata.txt";
constexpr char kTileFile[] = "map01_data.txt";
constexpr char kTerrainFile[] = "map01_zk.txt";
constexpr char kPlacementFile[] = "map01_teki.txt";
constexpr char kOutOfRange[] =
    "\x94\xcd\x88\xcd\x8a\x4f\x82\xcc\x92\x6c\x82\xc5\x82\xb7";  // 範囲外の値です

// Spawners for placement codes 5 to 8: record index and the placement's
// (8 * column, 8 * row).
using EnemySpawner = void (*)(int index, float x, float y);
// Indexed by code - 5, so the order must stay A, B, C, D.
constexpr EnemySpawner kEnemySpawners[4] = {SpawnEnemyA, SpawnEnemyB, SpawnEnemyC, SpawnEnemyD};

bool stageDataLoaded = false;
bool stageMapsLoaded = false;
bool stageMapsPrepared = false;
// Kept outside PlaceFromCode, which runs once per cell, so that a file with many bad codes opens
// one error box.
bool placementReported = false;

void ReportOutOfRange(const char* file, int value) {
    char message[64];
    std::snprintf(message, sizeof message, "%s: %d", kOutOfRange, value);
    voSystem::ErrorBox(file, message);
}

// Placement codes 1 to 4 place the hero and the members as they are read;
// codes outside 0 to 8 are reported once and read as 0.
void PlaceFromCode(int cellIndex, int value) {
    // Cells are numbered row by row: index kMapColumns + 3 is row 1, column 3.
    int row = cellIndex / kMapColumns;
    int column = cellIndex % kMapColumns;
    if (value < 0 || value > 8) {
        if (!placementReported) ReportOutOfRange(kPlacementFile, value);
        placementReported = true;
        placementLayer[row][column] = 0;
        return;
    }
    float x = static_cast<float>(kTileSize * column);
    float y = static_cast<float>(kTileSize * row);
    if (value == 1) PlaceHero(x, y);
    // Codes 2, 3 and 4 are members 0, 1 and 2. Codes 5 to 8 place nothing yet; they wait in the
    // layer for SpawnScreenEnemies.
    if (value >= 2 && value <= 4) PlaceMember(value - 2, x, y);
}

}  // namespace

void LoadStageData() {
    if (stageDataLoaded) return;
    stageDataLoaded = true;
    ReadNumberFile(kStageDataFile, stageData, 4, nullptr);
    bool reported = false;
    // The first three numbers must lie in 0 to 2, and a bad one becomes 0. Screen 1 then puts the
    // scroll one screen width or height in.
    for (int i = 0; i < 3; ++i) {
        if (stageData[i] >= 0 && stageData[i] <= 2) continue;
        if (!reported) ReportOutOfRange(kStageDataFile, stageData[i]);
        reported = true;
        stageData[i] = 0;
    }
    pi_x = stageData[0];
    pi_y = stageData[1];
    scrollX = static_cast<float>(pi_x * kScreenWidth);
    scrollY = static_cast<float>(pi_y * kScreenHeight);
}

void PrepareStageMaps() {
    if (stageMapsLoaded) return;
    ReadNumberFile(kTileFile, &tileLayer[0][0], kMapCells, nullptr);
    ReadNumberFile(kTerrainFile, &terrainLayer[0][0], kMapCells, nullptr);
    PrerenderBackground();
    stageMapsPrepared = true;
}

void LoadStageMaps() {
    if (stageMapsLoaded) return;
    stageMapsLoaded = true;
    hero.hitPoints = kMaxHitPoints;
    if (!stageMapsPrepared) {
        ReadNumberFile(kTileFile, &tileLayer[0][0], kMapCells, nullptr);
        ReadNumberFile(kTerrainFile, &terrainLayer[0][0], kMapCells, nullptr);
    }
    // The placements are read here even after PrepareStageMaps, since reading them places the hero
    // and the members.
    ReadNumberFile(kPlacementFile, &placementLayer[0][0], kMapCells, PlaceFromCode);
    if (stageMapsPrepared) {
        RedrawLastPrerenderedScreen();
    } else {
        PrerenderBackground();
    }
    stageMapsPrepared = false;
}

void SpawnScreenEnemies() {
    int count[4] = {0, 0, 0, 0};
    for (int r = kScreenTileRows * pi_y; r < kScreenTileRows * (pi_y + 1); ++r) {
        for (int c = kScreenTileColumns * pi_x; c < kScreenTileColumns * (pi_x + 1); ++c) {
            int code = placementLayer[r][c];
            if (code <= 4) continue;
            int kind = code - 5;
            // Records are numbered per kind in reading order. From the 101st enemy of a kind on,
            // the cell is counted but nothing is spawned. The index needs codes of at most 8.
            if (count[kind] < kMaxEnemiesPerKind) {
                kEnemySpawners[kind](count[kind], static_cast<float>(kTileSize * c),
                                     static_cast<float>(kTileSize * r));
            }
            ++count[kind];
        }
    }
}

void ResetStageLoading() {
    stageDataLoaded = false;
    stageMapsLoaded = false;
    stageMapsPrepared = false;
    placementReported = false;
}
