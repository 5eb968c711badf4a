// The stage as a whole, played headless through the frame runner.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/runner.h"

namespace {

constexpr int kRows = 216, kColumns = 288;

struct Placement {
    int row, column, code;
};

// A placement layer of zeros with the given codes.
std::string PlacementLayer(std::initializer_list<Placement> placements) {
    std::vector<int> cells(kRows * kColumns, 0);
    for (const Placement& p : placements) cells[p.row * kColumns + p.column] = p.code;
    std::string text;
    text.reserve(cells.size() * 2);
    for (size_t k = 0; k < cells.size(); ++k) {
        text += std::to_string(cells[k]);
        text += (k + 1) % kColumns != 0 ? ' ' : '\n';
    }
    return text;
}

std::string PlacementLayer(int row, int column, int code) {
    return PlacementLayer({{row, column, code}});
}

}  // namespace

TEST(StageFiles, MissingFilesStartOnTheFirstScreenWithNobodyPlaced) {
    std::string folder = MakeFolder("no_stage");
    RunResult run = RunGame(folder, "--frames 3 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Json& d = run.dump;
    EXPECT_EQ(d["frame"](), 3);
    EXPECT_EQ(d["hero"]["x"](), 0);
    EXPECT_EQ(d["hero"]["y"](), 0);
    EXPECT_EQ(d["hero"]["hitPoints"](), 18);
    EXPECT_EQ(d["pi_x"](), 0);
    EXPECT_EQ(d["pi_y"](), 0);
    for (size_t m = 0; m < 3; ++m) EXPECT_EQ(d["members"][m]["state"](), 0);
    EXPECT_EQ(d["errorFlag"](), 0);
}

TEST(StageFiles, PlacementsAndTheStartScreen) {
    struct Case {
        const char* name;
        const char* stageData;  // nullptr: no stagedata.txt
        std::string placements;
        double heroX, heroY, pi_x, pi_y, scrollY;
    };
    const Case cases[] = {
        {"first", nullptr, PlacementLayer(10, 20, 1), 136, 56, 0, 0, 0},
        // On screen row 1 the start screen's scroll is taken off.
        {"second_row", "0 1 2 0", PlacementLayer(82, 20, 1), 136, 56, 0, 1, 576},
        {"column_one", "1 0 2 2", PlacementLayer(10, 120, 1), 8 * 120 - 24 - 768, 56, 1, 0, 0},
        // A short stage data file repeats its last value.
        {"short_data", "2\n", PlacementLayer(144 + 10, 192 + 20, 1), 136, 56, 2, 2, 2 * 576},
    };
    for (const Case& c : cases) {
        std::string folder = MakeFolder(c.name);
        if (c.stageData) WriteText(folder, "stagedata.txt", c.stageData);
        WriteText(folder, "map01_teki.txt", c.placements);
        RunResult run = RunGame(folder, "--frames 1");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const Json& d = run.dump;
        EXPECT_EQ(d["hero"]["x"](), c.heroX) << c.name;
        EXPECT_EQ(d["hero"]["y"](), c.heroY) << c.name;
        EXPECT_EQ(d["pi_x"](), c.pi_x) << c.name;
        EXPECT_EQ(d["pi_y"](), c.pi_y) << c.name;
        EXPECT_EQ(d["scrollY"](), c.scrollY) << c.name;
        EXPECT_EQ(d["errorFlag"](), 0) << c.name;
    }
}

TEST(StageFiles, AShortPlacementLayerRepeatsItsLastCode) {
    std::string folder = MakeFolder("short_placements");
    std::string text;
    for (int k = 0; k < 99; ++k) text += "0 ";
    text += "1";  // the 100th number: the hero from here to the last cell
    WriteText(folder, "map01_teki.txt", text);
    RunResult run = RunGame(folder, "--frames 1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.dump["hero"]["x"](), 8 * 287 - 24);
    EXPECT_EQ(run.dump["hero"]["y"](), 8 * 215 - 24);
    // Far below the bottom edge: a change to the next screen down has begun.
    EXPECT_EQ(run.dump["transitionDir"](), 4);
}

TEST(StageFiles, ValuesOutOfRangeAreReportedAndReadAsZero) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* value;
    };
    const Case cases[] = {
        {"bad_start", "stagedata.txt", "5 1 2 0", "5"},
        {"bad_boss", "stagedata.txt", "0 1 -1 0", "-1"},
        {"bad_code", "map01_teki.txt", PlacementLayer(3, 3, 9), "9"},
    };
    for (const Case& c : cases) {
        std::string folder = MakeFolder(c.name);
        WriteText(folder, c.file, c.text);
        RunResult run = RunGame(folder, "--frames 2");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.dump["errorFlag"](), 1) << c.name;
        EXPECT_NE(run.errors.find(c.file), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.value), std::string::npos) << run.errors;
        EXPECT_EQ(run.dump["pi_x"](), 0) << c.name;
    }
}

// The generated stage: the princess calls the party, walks right off the
// first screen, and the party comes along.
TEST(StageWalk, ThroughAScreenChangeWithTheParty) {
    std::string folder = MakeFolder("walk");
    for (const char* file : {"map01_data.txt", "map01_zk.txt", "map01_teki.txt", "stagedata.txt"}) {
        std::filesystem::copy_file(GameFolder() + "/" + file, folder + "/" + file);
    }
    // Down onto the path, then right along it to the opening in the east.
    RunResult run = RunGame(folder, "--frames 760 --seed 3 --shot 760:walk.bmp",
                            "2 V down\n3 V up\n5 Down down\n50 Down up\n50 Right down\n"
                            "500 Right up\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Json& d = run.dump;
    EXPECT_EQ(d["pi_x"](), 1);
    EXPECT_EQ(d["pi_y"](), 0);
    EXPECT_EQ(d["scrollX"](), 768);
    EXPECT_EQ(d["transitionDir"](), 0);
    EXPECT_EQ(d["hero"]["x"](), 0);  // walked across onto the left edge, not past it
    for (size_t m = 0; m < 3; ++m) {
        const Json& member = d["members"][m];
        // Regrouped around her: resting at (or walking to) a formation place.
        EXPECT_TRUE(member["state"]() == 2 || member["state"]() == 8) << m;
        double dx = member["x"]() + 28 - (d["hero"]["x"]() + 48);
        double dy = member["y"]() + 28 - (d["hero"]["y"]() + 48);
        EXPECT_LT(std::hypot(dx, dy), 100) << m;
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/walk.bmp"));
}

// An open stage: the hero and the party on screen (0, 1), the boss on (1, 1).
TEST(StageBoss, StartsOnceThePartyHasCrossedIntoTheBossScreen) {
    std::string placements =
        PlacementLayer({{102, 80, 1}, {102, 66, 2}, {106, 70, 3}, {98, 70, 4}});
    struct Case {
        const char* name;
        const char* stageData;
        const char* keys;
        int bossActive, pi_x;
    };
    const Case cases[] = {
        {"to_boss", "0 1 1 0", "2 Right down\n100 Right up\n", 1, 1},
        {"stay", "0 1 1 0", "", 0, 0},
        {"elsewhere", "0 1 2 0", "2 Right down\n100 Right up\n", 0, 1},
    };
    for (const Case& c : cases) {
        std::string folder = MakeFolder(c.name);
        WriteText(folder, "stagedata.txt", c.stageData);
        WriteText(folder, "map01_teki.txt", placements);
        RunResult run = RunGame(folder, "--frames 400 --seed 5", c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.dump["pi_x"](), c.pi_x) << c.name;
        EXPECT_EQ(run.dump["transitionDir"](), 0) << c.name;
        EXPECT_EQ(run.dump["bossActive"](), c.bossActive) << c.name;
    }
}

TEST(StageBoss, DoesNotStartOnTheStartScreen) {
    std::string folder = MakeFolder("start_on_boss");
    WriteText(folder, "stagedata.txt", "1 1 1 0");
    WriteText(folder, "map01_teki.txt",
              PlacementLayer({{102, 180, 1}, {102, 166, 2}, {106, 170, 3}, {98, 170, 4}}));
    RunResult run = RunGame(folder, "--frames 200 --seed 5", "2 V down\n3 V up\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (size_t m = 0; m < 3; ++m) {
        double state = run.dump["members"][m]["state"]();
        EXPECT_TRUE(state == 1 || state == 2) << m;  // with the party, never regrouping
    }
    EXPECT_EQ(run.dump["bossActive"](), 0);
}

namespace {

struct Terrain {
    std::vector<int> cells;
    // The terrain under map pixel (px, py); outside the map counts as blocked.
    bool Blocked(int px, int py) const {
        if (px < 0 || py < 0 || px >= kColumns * 8 || py >= kRows * 8) return true;
        return cells[(py / 8) * kColumns + px / 8] != 0;
    }
};

// Is the side of the hero's foot box she walks toward open at window (x, y)
// on screen (i, j)? dir: 0 right, 1 left, 2 down, 3 up.
bool SideOpen(const Terrain& terrain, int i, int j, int x, int y, int dir) {
    int sx = x + 768 * i - 16;
    int sy = y + 576 * j - 12;
    if (dir <= 1) {
        int dx = dir == 0 ? 72 : 24;
        for (int dy : {52, 60, 68}) {
            if (terrain.Blocked(sx + dx, sy + dy)) return false;
        }
    } else {
        int dy = dir == 2 ? 72 : 48;
        for (int dx : {28, 36, 44, 52, 60, 68}) {
            if (terrain.Blocked(sx + dx, sy + dy)) return false;
        }
    }
    return true;
}

}  // namespace

// Wherever two neighbouring screens have an opening between them, the
// princess walks through it and the party is carried across; every screen
// is entered that way.
TEST(StageWalk, IntoEveryScreen) {
    Terrain terrain;
    std::ifstream zk(GameFolder() + "/map01_zk.txt");
    for (int value; terrain.cells.size() < size_t{kRows} * kColumns && zk >> value;) {
        terrain.cells.push_back(value);
    }
    ASSERT_EQ(terrain.cells.size(), size_t{kRows} * kColumns);
    struct Crossing {
        int dir, dx, dy;  // walking direction, and the screen it leads to
        const char* key;
        int startX, endX, startY, endY;  // the walk: from start to just past the edge
    };
    const Crossing crossings[] = {
        {0, 1, 0, "Right", 704, 742, 0, 0},
        {1, -1, 0, "Left", 0, -36, 0, 0},
        {2, 0, 1, "Down", 0, 0, 504, 544},
        {3, 0, -1, "Up", 0, 0, 0, -40},
    };
    bool entered[3][3] = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (const Crossing& c : crossings) {
                int ni = i + c.dx, nj = j + c.dy;
                if (ni < 0 || ni > 2 || nj < 0 || nj > 2) continue;
                // The first place along the edge where the walk is open all the way.
                int across = -1;
                for (int k = 0; k + 96 <= (c.dir <= 1 ? 576 : 768) && across < 0; k += 8) {
                    bool open = true;
                    for (int t = 0; t <= 40 && open; t += 2) {
                        int x = c.dir <= 1 ? c.startX + (c.endX > c.startX ? t : -t) : k;
                        int y = c.dir <= 1 ? k : c.startY + (c.endY > c.startY ? t : -t);
                        open = SideOpen(terrain, i, j, x, y, c.dir);
                    }
                    if (open) across = k;
                }
                std::string name = "cross_" + std::to_string(i) + std::to_string(j) + c.key;
                if (across < 0) continue;  // the world is closed there
                int x = c.dir <= 1 ? c.startX : across;
                int y = c.dir <= 1 ? across : c.startY;
                // Placement cells for the hero at window (x, y), the party beside her.
                int column = (x + 24 + 768 * i) / 8, row = (y + 24 + 576 * j) / 8;
                std::string folder = MakeFolder(name);
                WriteText(folder, "stagedata.txt",
                          std::to_string(i) + " " + std::to_string(j) + " 2 0");
                WriteText(folder, "map01_teki.txt",
                          PlacementLayer({{row, column, 1},
                                          {row + 4, column + 2, 2},
                                          {row + 6, column + 6, 3},
                                          {row + 2, column + 8, 4}}));
                RunResult run = RunGame(folder, "--frames 240 --seed 2",
                                        std::string("2 ") + c.key + " down\n60 " + c.key + " up\n");
                ASSERT_EQ(run.exitCode, 0) << run.errors;
                EXPECT_EQ(run.dump["pi_x"](), ni) << name;
                EXPECT_EQ(run.dump["pi_y"](), nj) << name;
                EXPECT_EQ(run.dump["transitionDir"](), 0) << name;
                for (size_t m = 0; m < 3; ++m) {
                    EXPECT_NE(run.dump["members"][m]["state"](), 6) << name;
                }
                entered[ni][nj] = true;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(entered[i][j]) << "screen " << i << "," << j;
    }
}

// The start screen without the hero's placement: the hero and the party start
// off the window, and a companion's debug text is drawn far left of x = 0.
TEST(StageOffScreen, StartWithoutTheHerosPlacementPlaysOn) {
    for (const char* stageData : {"2 2 2 0", "2 1 2 0"}) {
        std::string folder = MakeFolder(std::string("off_screen_") + stageData[2]);
        for (const char* file : {"map01_data.txt", "map01_zk.txt", "map01_teki.txt"})
            std::filesystem::copy_file(GameFolder() + "/" + file, folder + "/" + file);
        WriteText(folder, "stagedata.txt", stageData);
        RunResult run = RunGame(folder, "--frames 400 --seed 1", "1 C down\n");
        ASSERT_EQ(run.exitCode, 0) << stageData << ": " << run.errors;
        EXPECT_EQ(run.dump["frame"](), 400) << stageData;
    }
}
