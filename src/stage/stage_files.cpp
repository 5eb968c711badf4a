/*
 * Parses number files into integer arrays and answers terrain queries from the terrain layer.
 * ReadNumberFile pulls decimals through a buffered reader and fills the caller's cells, so the
 * same routine serves any int array.
 */
#include "stage/stage_files.h"

#include <array>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "platform/files.h"

int tileLayer[kMapRows][kMapColumns];
int terrainLayer[kMapRows][kMapColumns];
int placementLayer[kMapRows][kMapColumns];
int stageData[4];

namespace {

// The file through one buffer: a map file arrives in a single read instead
// of a library call per character.
class NumberText {
public:
    explicit NumberText(std::FILE* file) : file(file) {}
    int Get() {
        if (next == end && !Refill()) return EOF;
        // Without the cast, a byte of 0xFF could come out as -1 and pass for EOF.
        return static_cast<unsigned char>(block[next++]);
    }
    // Gives back the character Get has just returned.
    void Unget() { --next; }

private:
    bool Refill() {
        end = std::fread(block.data(), 1, block.size(), file);
        next = 0;
        return end > 0;
    }
    std::FILE* file;
    std::array<char, 65536> block;
    size_t next = 0;
    size_t end = 0;
};

// One "%d" conversion: white space, an optional sign, at least one digit.
// Values beyond 32 bits saturate instead of overflowing.
bool ReadDecimal(NumberText* text, int* value) {
    int c = text->Get();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        c = text->Get();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = text->Get();
    }
    if (c < '0' || c > '9') return false;
    long long magnitude = 0;
    while (c >= '0' && c <= '9') {
        // Growth stops once the magnitude passes 2147483648, so it stays below 10 times that and
        // fits a long long. The remaining digits are still consumed, or they would be read as the
        // next number.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (c - '0');
        c = text->Get();
    }
    // The character that ended the number belongs to the next conversion. At EOF nothing was taken
    // and next is 0, so stepping back would wrap it around.
    if (c != EOF) text->Unget();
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
    // On the heap because the object carries its 64 KB block inside.
    auto text = std::make_unique<NumberText>(file);
    int last = 0;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!failed && ReadDecimal(text.get(), &value)) {
            last = value;
        } else {
            // Failure is final, so the rest of the file is not looked at: "3 7 x 9" with count 5
            // gives 3, 7, 7, 7, 7.
            failed = true;
        }
        cells[i] = last;
        // Also called for cells filled by repetition after a failure.
        if (onValue != nullptr) onValue(i, last);
    }
    std::fclose(file);
    return true;
}

bool TerrainBlocked(int px, int py, bool outsideBlocked) {
    // Tested in pixels, before dividing: -3 / 8 is 0 in C++ and would wrongly pick column 0. The
    // map measures 2304 by 1728 pixels.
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
