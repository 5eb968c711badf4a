// The stage as the game reads it: the design, painted into the world once per
// run and shared by the generators that write the map and the review screens.
#pragma once

#include "stage_design.h"
#include "world_tiles.h"

namespace gen {

const StageDesign& CurrentStageDesign();
const WorldMap& CurrentWorld();

}  // namespace gen
