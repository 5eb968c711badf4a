#include "stage/stage_files.h"

#include <climits>
#include <cstdio>
#include <initializer_list>

#include "platform/files.h"

int tileLayer[kMapRows][kMapColumns];
int terrainLayer[kMapRows][kMapColumns];
int placementLayer[kMapRows][kMapColumns];
int stageData[4];

namespace {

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
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (c - '0');
        c = std::fgetc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) signedValue = INT_MAX;
    if (signedValue < INT_MIN) signedValue = INT_MIN;
    *value = static_cast<int>(signedValue);
    return true;
}

}  // namespace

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

bool TerrainBlocked(int px, int py, bool outsideBlocked) {
    if (px < 0 || py < 0 || px >= kMapColumns * kTileSize || py >= kMapRows * kTileSize) {
        return outsideBlocked;
    }
    return terrainLayer[py / kTileSize][px / kTileSize] != 0;
}

void ResetStageFiles() {
    for (auto* layer : {tileLayer, terrainLayer, placementLayer}) {
        for (int r = 0; r < kMapRows; ++r) {
            for (int& cell : layer[r]) cell = 0;
        }
    }
    for (int& value : stageData) value = 0;
}
