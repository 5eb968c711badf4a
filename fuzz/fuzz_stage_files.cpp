// The stage's number files through ReadNumberFile: the four values of
// stagedata.txt and a whole map layer, each value handed on as it is stored.
#include <vector>

#include "fuzz/fuzz.h"
#include "stage/stage_files.h"

namespace {

constexpr int kMapCells = kMapRows * kMapColumns;

const int* cellsBeingRead;
int nextCell;

// Values arrive in order, each already stored in its cell.
void OnValue(int cellIndex, int value) {
    if (cellIndex != nextCell || cellsBeingRead[cellIndex] != value) {
        fuzz::Fail("a value was handed on out of order or before it was stored");
    }
    ++nextCell;
}

bool Read(const std::string& path, int* cells, int count) {
    cellsBeingRead = cells;
    nextCell = 0;
    const bool read = ReadNumberFile(path.c_str(), cells, count, OnValue);
    if (read && nextCell != count) fuzz::Fail("not every cell was handed on");
    return read;
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    const auto text = [](const char* name, const std::string& value) {
        return Seed{name, Bytes(value.begin(), value.end()), {}};
    };
    std::string rows;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 20; ++column)
            rows += std::to_string((row * 7 + column) % 9) + " ";
        rows += "\r\n";
    }
    return {text("stage_data", "1 2 2 0\n"), text("map_rows", rows),
            text("signs_and_extremes", "-1 +8\t2147483647\n-2147483648 99999999999 7")};
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratch("map.txt", data, size);
    const std::string path = fuzz::ScratchPath("map.txt");
    int stage[4];
    static std::vector<int> layer(kMapCells);
    if (Read(path, stage, 4) && Read(path, layer.data(), kMapCells)) fuzz::Accepted();
    return 0;
}
