// The world's ground: the stage design painted pixel by pixel (ground kinds
// with their edges and corners, then the props), cut into 8 x 8 map tiles
// that are shared wherever they repeat, with the terrain that matches them.
#pragma once

#include <cstdint>
#include <vector>

#include "stage_design.h"

namespace gen {

constexpr int kTilesPerSheetRow = 80;

struct WorldMap {
    std::vector<uint32_t> pixels;  // kWorldWidth x kWorldHeight, 0xRRGGBB
    std::vector<int> tiles;        // kTilesY rows of kTilesX tile indices
    std::vector<uint8_t> blocked;  // the same shape: 1 where nothing may stand
    std::vector<uint32_t> sheet;   // 640 pixels wide, tiles 80 a row
    int sheetHeight = 0;
};

WorldMap BuildWorld(const StageDesign& design);

}  // namespace gen
