/*
 * Reads the stage's number files into the shared layers and answers questions about them.
 * LoadStageData sets the starting screen and the scroll and must run before LoadStageMaps, since
 * placing the hero subtracts that scroll. LoadStageMaps fills the three layers, placing the hero
 * and the members while the placement layer is read, and prerenders the background last.
 * SpawnScreenEnemies then reads that layer for the current screen, and TerrainBlocked looks up
 * single map pixels.
 */
#include "stage/stage_files.h"

#include <climits>
#include <cstdio>

#include "actors/party.h"
#include "platform/files.h"
#include "stage/camera.h"
#include "stage/hero.h"
#include "system/error_box.h"

int tileLayer[kMapRows][kMapColumns];
int terrainLayer[kMapRows][kMapColumns];
int placementLayer[kMapRows][kMapColumns];
int stageData[4];
EnemySpawner enemySpawners[4];

namespace {

constexpr int kMapCells = kMapRows * kMapColumns;
constexpr int kMaxEnemiesPerKind = 100;
constexpr char kStageDataFile[] = "stagedata.txt";
constexpr char kPlacementFile[] = "map01_teki.txt";
constexpr char kOutOfRange[] =
    "\x94\xcd\x88\xcd\x8a\x4f\x82\xcc\x92\x6c\x82\xc5\x82\xb7";  // 範囲外の値です

bool stageDataLoaded = false;
bool stageMapsLoaded = false;
bool placementReported = false;

// One "%d" conversion: white space, an optional sign, at least one digit.
// Values beyond 32 bits saturate instead of overflowing.
bool ReadDecimal(std::FILE* file, int* value) {
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        c = std::fgetc(file);
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c < '0' || c > '9') return false;
    long long magnitude = 0;
    while (c >= '0' && c <= '9') {
        // Growth stops once the value is past the 32 bit range, so the 64 bit number cannot
        // overflow, yet the remaining digits are still consumed. 99999999999 ends as 2147483647.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (c - '0');
        c = std::fgetc(file);
    }
    // The character after the number goes back, so the next call starts with it.
    if (c != EOF) std::ungetc(c, file);
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) signedValue = INT_MAX;
    if (signedValue < INT_MIN) signedValue = INT_MIN;
    *value = static_cast<int>(signedValue);
    return true;
}

void ReportOutOfRange(const char* file, int value) {
    char message[64];
    std::snprintf(message, sizeof message, "%s: %d", kOutOfRange, value);
    voSystem::ErrorBox(file, message);
}

// Placement codes 1 to 4 place the hero and the members as they are read;
// codes outside 0 to 8 are reported once and read as 0.
void PlaceFromCode(int cellIndex, int value) {
    int row = cellIndex / kMapColumns;
    int column = cellIndex % kMapColumns;
    if (value < 0 || value > 8) {
        if (!placementReported) ReportOutOfRange(kPlacementFile, value);
        placementReported = true;
        // The layer already holds the bad value when this runs, so the 0 replaces it.
        // SpawnScreenEnemies relies on this, as it uses the code to index its counters.
        placementLayer[row][column] = 0;
        return;
    }
    float x = static_cast<float>(kTileSize * column);
    float y = static_cast<float>(kTileSize * row);
    if (value == 1) PlaceHero(x, y);
    if (value >= 2 && value <= 4) PlaceMember(value - 2, x, y);
}

}  // namespace

// After the first failed conversion nothing more is read and the last good value fills the rest:
// "7 8 x" with count 5 gives 7, 8, 8, 8, 8, and an empty file gives zeros. The callback runs for
// the repeated cells too. If the file cannot be opened, the cells keep what they held.
bool ReadNumberFile(const char* name, int* cells, int count,
                    void (*onValue)(int cellIndex, int value)) {
    std::FILE* file = platform::OpenFile(name, "r");
    if (file == nullptr) return false;
    int last = 0;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!failed && ReadDecimal(file, &value)) {
            last = value;
        } else {
            failed = true;
        }
        cells[i] = last;
        if (onValue != nullptr) onValue(i, last);
    }
    std::fclose(file);
    return true;
}

void LoadStageData() {
    if (stageDataLoaded) return;
    stageDataLoaded = true;
    ReadNumberFile(kStageDataFile, stageData, 4, nullptr);
    bool reported = false;
    // The first three values must be 0 to 2; the first bad one is reported and each bad one
    // becomes 0. The fourth is kept as read. The check comes before the first two choose the
    // screen and the scroll.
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

void LoadStageMaps() {
    if (stageMapsLoaded) return;
    stageMapsLoaded = true;
    hero.hitPoints = kMaxHitPoints;
    ReadNumberFile("map01_data.txt", &tileLayer[0][0], kMapCells, nullptr);
    ReadNumberFile("map01_zk.txt", &terrainLayer[0][0], kMapCells, nullptr);
    ReadNumberFile(kPlacementFile, &placementLayer[0][0], kMapCells, PlaceFromCode);
    PrerenderBackground();
}

// Codes 5 to 8 become kinds 0 to 3, and each kind numbers its enemies from 0 in reading order, row
// by row. Beyond 100 of a kind, or without a spawner, cells are counted but nothing is spawned.
void SpawnScreenEnemies() {
    int count[4] = {0, 0, 0, 0};
    for (int r = kScreenTileRows * pi_y; r < kScreenTileRows * (pi_y + 1); ++r) {
        for (int c = kScreenTileColumns * pi_x; c < kScreenTileColumns * (pi_x + 1); ++c) {
            int code = placementLayer[r][c];
            if (code <= 4) continue;
            int kind = code - 5;
            if (count[kind] < kMaxEnemiesPerKind && enemySpawners[kind] != nullptr) {
                enemySpawners[kind](count[kind], static_cast<float>(kTileSize * c),
                                    static_cast<float>(kTileSize * r));
            }
            ++count[kind];
        }
    }
}

bool TerrainBlocked(int px, int py, bool outsideBlocked) {
    // Negative pixels must be caught before the division, which rounds towards zero: -3 would land
    // in cell 0. The hero passes true, so the map's edge stops it; missiles pass false and fly on.
    if (px < 0 || py < 0 || px >= kMapColumns * kTileSize || py >= kMapRows * kTileSize) {
        return outsideBlocked;
    }
    return terrainLayer[py / kTileSize][px / kTileSize] != 0;
}
