// The sprites of the things that stand on the ground (trees, rocks, bushes,
// pillars...), drawn once and stamped into the world where the design puts them.
#pragma once

#include <cstdint>
#include <vector>

#include "stage_design.h"

namespace gen {

struct PropSprite {
    static constexpr uint8_t kClear = 0, kSolid = 1, kShadow = 2;
    int width = 0, height = 0;
    bool blocks = true;         // small litter (skulls, reeds) can be walked over
    int baseFrom = 0;           // small props block only tiles from this sprite row down
    std::vector<uint8_t> mask;  // kClear, kSolid or kShadow per pixel
    std::vector<uint32_t> rgb;  // the colour of solid pixels
};

const PropSprite& GetPropSprite(Prop prop);

}  // namespace gen
