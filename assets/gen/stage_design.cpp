/*
 * Turns the text map of a stage into a ground grid and lists of props and actors, and answers
 * which ground lies at a cell. The loader takes settings line by line until the word "map", then
 * handles each row in two passes: one sorts the characters through the tables below, the other
 * fills in the ground beneath props and actors. Faults it detects end the load with an exception,
 * so a caller never receives a half-read design.
 */
#include "stage_design.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace gen {
namespace {

struct GroundChar {
    char c;
    Ground ground;
};
// Ground is looked up first, then props, then actors, so a character must appear in only one of
// the three tables. '|' cannot be used, as it is dropped from rows, and neither can '-', which
// marks a line to skip when it comes first.
constexpr GroundChar kGroundChars[] = {
    {'.', Ground::Grass}, {',', Ground::Flowers}, {'=', Ground::Path},   {'~', Ground::Water},
    {'#', Ground::Rock},  {'B', Ground::Bridge},  {'_', Ground::Floor},  {'W', Ground::Wall},
    {'%', Ground::Lair},  {'^', Ground::Forest},  {':', Ground::Carpet}, {'"', Ground::Moss},
};

struct PropChar {
    char c;
    Prop prop;
};
constexpr PropChar kPropChars[] = {
    {'T', Prop::Tree},      {'t', Prop::SmallTree},   {'P', Prop::Pine},    {'o', Prop::Boulder},
    {'r', Prop::Rock},      {'*', Prop::Bush},        {'s', Prop::Stump},   {'I', Prop::Pillar},
    {'F', Prop::Brazier},   {'!', Prop::Sign},        {'v', Prop::Reeds},   {'x', Prop::Skull},
    {'A', Prop::FruitTree}, {'Y', Prop::BlossomTree}, {'O', Prop::OldTree}, {'h', Prop::Cottage},
};

struct ActorChar {
    char c;
    int code;
};
constexpr ActorChar kActorChars[] = {
    {'H', 1}, {'0', 2}, {'1', 3}, {'2', 4}, {'a', 5}, {'b', 6}, {'c', 7}, {'d', 8},
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

// Clamping lets callers ask about neighbours beyond the border: cell -3, 200 gives the ground at
// 0, 107. The grid must already be filled.
Ground StageDesign::At(int cellX, int cellY) const {
    cellX = std::clamp(cellX, 0, kWorldCellsX - 1);
    cellY = std::clamp(cellY, 0, kWorldCellsY - 1);
    return ground[size_t(cellY) * kWorldCellsX + cellX];
}

// The file: "start X Y" and "boss N" lines, then "map" and the 108 rows of the
// world. In the rows, '|' between screens and lines of '-' are only there to
// be read by people.
StageDesign LoadStageDesign(const std::string& stageDir) {
    const std::string file = stageDir + "/world.txt";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    StageDesign design;
    design.ground.assign(size_t(kWorldCellsX) * kWorldCellsY, Ground::Grass);
    std::string line;
    int lineNumber = 0, row = 0;
    bool inMap = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Drops the carriage return of files with Windows line ends, which would otherwise spoil
        // the match with "map" and count as a cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inMap) {
            if (line.empty() || line[0] == ';') continue;
            if (line == "map") {
                inMap = true;
            } else if (line.rfind("start ", 0) == 0) {
                if (std::sscanf(line.c_str(), "start %d %d", &design.startX, &design.startY) != 2)
                    Fail(file, lineNumber, "start needs a column and a row");
            } else if (line.rfind("boss ", 0) == 0) {
                if (std::sscanf(line.c_str(), "boss %d", &design.bossScreen) != 1)
                    Fail(file, lineNumber, "boss needs a screen index");
            } else {
                Fail(file, lineNumber, "unknown setting: " + line);
            }
            continue;
        }
        // Skipped lines do not advance row, but they do count in lineNumber, so messages still
        // point to the right place in the file.
        if (line.empty() || line[0] == '-') continue;
        std::string cells;
        for (char c : line)
            if (c != '|') cells += c;
        if (int(cells.size()) != kWorldCellsX)
            Fail(file, lineNumber, "a map row needs " + std::to_string(kWorldCellsX) + " cells");
        // Must come before the row is stored, since row is used as an index into the grid.
        if (row >= kWorldCellsY) Fail(file, lineNumber, "too many map rows");
        // Ground under props and actors: the nearest ground to the left, or
        // to the right at the start of a row.
        std::vector<int> groundAt(size_t(kWorldCellsX), -1);
        // The first pass only records ground where the map states it and leaves -1 under props and
        // actors, because the ground they need may lie further to the right.
        for (int x = 0; x < kWorldCellsX; ++x) {
            const char c = cells[size_t(x)];
            auto ground = std::find_if(std::begin(kGroundChars), std::end(kGroundChars),
                                       [c](const GroundChar& g) { return g.c == c; });
            if (ground != std::end(kGroundChars)) {
                groundAt[size_t(x)] = int(ground->ground);
                continue;
            }
            auto prop = std::find_if(std::begin(kPropChars), std::end(kPropChars),
                                     [c](const PropChar& p) { return p.c == c; });
            auto actor = std::find_if(std::begin(kActorChars), std::end(kActorChars),
                                      [c](const ActorChar& a) { return a.c == c; });
            if (prop != std::end(kPropChars)) {
                design.props.push_back({prop->prop, x, row});
            } else if (actor != std::end(kActorChars)) {
                design.actors.push_back({actor->code, x, row});
            } else {
                Fail(file, lineNumber, std::string("unknown map character '") + c + "'");
            }
        }
        int left = -1;
        for (int x = 0; x < kWorldCellsX; ++x) {
            if (groundAt[size_t(x)] >= 0) left = groundAt[size_t(x)];
            int under = left;
            // Searches to the right only while no ground has been seen yet. A row beginning "T.=o"
            // becomes grass, grass, path, path.
            for (int k = x; under < 0 && k < kWorldCellsX; ++k) under = groundAt[size_t(k)];
            // A row with no ground character at all stays at -1 and is raised to 0, which is
            // Grass.
            design.ground[size_t(row) * kWorldCellsX + x] = Ground(std::max(under, 0));
        }
        ++row;
    }
    // Also catches a file without a "map" line, where row is still 0.
    if (row != kWorldCellsY)
        Fail(file, lineNumber, "the map needs " + std::to_string(kWorldCellsY) + " rows");
    return design;
}

}  // namespace gen
