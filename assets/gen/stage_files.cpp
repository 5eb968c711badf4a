/*
 * Turns the stage design and the world painted from it into a bitmap sheet and text grids of
 * numbers. Both are built on first request and kept in function-local statics, so the tile numbers
 * and the sheet they index come from one build. A failed number file throws, leaving those written
 * before it in place.
 */
#include "stage_files.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "picture.h"

namespace gen {
namespace {

void WriteNumbers(const std::string& name, const std::vector<int>& values, int perLine) {
    const std::string path = CurrentOutput().gameDir + "/" + name;
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) throw std::runtime_error("cannot write " + path);
    // perLine must not be zero; with 4, the values at indexes 3, 7 and so on end their line.
    for (size_t i = 0; i < values.size(); ++i)
        std::fprintf(out, "%d%c", values[i], (i + 1) % size_t(perLine) == 0 ? '\n' : ' ');
    // Output is buffered, so a full disk may show only when closing flushes it.
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
}

// The map sheet and the four number files: tiles, terrain, placements, and
// the start and boss screens.
void WriteStage() {
    const StageDesign& design = CurrentStageDesign();
    const WorldMap& world = CurrentWorld();
    SaveFinished("BMP/m_cp.bmp", kTilesPerSheetRow * kTile, world.sheetHeight, world.sheet,
                 Key::Black, kTile, kTile);
    WriteNumbers("map01_data.txt", world.tiles, kTilesX);
    WriteNumbers("map01_zk.txt", std::vector<int>(world.blocked.begin(), world.blocked.end()),
                 kTilesX);
    std::vector<int> placements(size_t(kTilesX) * kTilesY, 0);
    // A cell spans two tiles each way, so an actor at cell (3, 2) lands in column 6 of row 4; a
    // later actor on the same cell replaces the earlier one.
    for (const ActorPlacement& actor : design.actors)
        placements[size_t(actor.cellY * 2) * kTilesX + actor.cellX * 2] = actor.code;
    WriteNumbers("map01_teki.txt", placements, kTilesX);
    WriteNumbers("stagedata.txt", {design.startX, design.startY, design.bossScreen, 0}, 4);
}

const GeneratorRegistration registration("stage", WriteStage);

}  // namespace

const StageDesign& CurrentStageDesign() {
    static const StageDesign design = LoadStageDesign(CurrentOutput().stageDir);
    return design;
}

const WorldMap& CurrentWorld() {
    static const WorldMap world = BuildWorld(CurrentStageDesign());
    return world;
}

}  // namespace gen
