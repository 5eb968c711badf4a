// The stage as designed: ground kinds, props and actor placements on a grid
// of 16-pixel cells, read from the readable text in assets/stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

constexpr int kCell = 16;  // pixels per design cell
constexpr int kScreenCellsX = 48, kScreenCellsY = 36;
constexpr int kWorldCellsX = 3 * kScreenCellsX, kWorldCellsY = 3 * kScreenCellsY;
constexpr int kTile = 8;                     // pixels per map tile
constexpr int kTilesX = 288, kTilesY = 216;  // the whole map in tiles
constexpr int kWorldWidth = kTilesX * kTile, kWorldHeight = kTilesY * kTile;

enum class Ground : uint8_t {
    Grass,
    Flowers,
    Path,
    Water,
    Rock,
    Bridge,
    Floor,
    Wall,
    Lair,
    Forest,
    Carpet,
    Moss
};

// Things standing on the ground, each drawn from its own sprite.
enum class Prop : uint8_t {
    Tree,
    FruitTree,
    BlossomTree,
    OldTree,
    SmallTree,
    Pine,
    Boulder,
    Rock,
    Bush,
    Stump,
    Pillar,
    Brazier,
    Sign,
    Reeds,
    Skull,
    Cottage
};

struct PropPlacement {
    Prop prop;
    int cellX, cellY;  // the prop's top-left cell
};

// Placement codes of the map: 1 hero, 2 to 4 companions, 5 to 8 enemies A to D.
struct ActorPlacement {
    int code;
    int cellX, cellY;
};

struct StageDesign {
    std::vector<Ground> ground;  // kWorldCellsY rows of kWorldCellsX
    std::vector<PropPlacement> props;
    std::vector<ActorPlacement> actors;
    int startX = 0, startY = 0, bossScreen = 2;

    Ground At(int cellX, int cellY) const;  // outside the world: the nearest cell
};

// Reads assets/stage/world.txt; throws with the line number on any fault.
StageDesign LoadStageDesign(const std::string& stageDir);

}  // namespace gen
