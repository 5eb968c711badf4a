// The generated world: its pictures (sizes and key colours), the four stage
// files as the stage reads them, and whether the hero can walk the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generated_files.h"

namespace {

bool InPalette(uint32_t c) {
    return std::find(std::begin(kPalette), std::end(kPalette), c) != std::end(kPalette);
}

// The pictures keyed on black, with the size their layouts give.
struct PictureSize {
    const char* path;
    int width, height;
};
constexpr PictureSize kPictures[] = {
    {"BMP/Ya.bmp", 4 * 12, 12},
    {"BMP/boss01/dragon_fireball.BMP", 5 * 56, 3 * 56},
    {"BMP/boss01/dragon_breath.BMP", 3 * 350, 350},
    {"BMP/sys_frame.bmp", 800, 600},
    {"BMP/sys_hp.bmp", 320, 32},
    {"BMP/sys_item_num.bmp", 11 * 12, 16},
    {"BMP/sys_item_0.bmp", 48, 24},
    {"BMP/sys_item_1.bmp", 48, 24},
    {"BMP/sys_item_2.bmp", 48, 24},
    {"BMP/kake.bmp", 48, 16},
    {"BMP/item.bmp", 2 * 48, 48},
};

TEST(WorldPictures, SizesAndPaletteColours) {
    for (const PictureSize& p : kPictures) {
        SCOPED_TRACE(p.path);
        const Bitmap b = LoadBitmap(p.path);
        ASSERT_EQ(b.width, p.width);
        ASSERT_EQ(b.height, p.height);
        int visible = 0;
        for (uint32_t c : b.rgb) {
            ASSERT_TRUE(InPalette(c)) << std::hex << c;
            visible += c != 0;
        }
        EXPECT_GT(visible, 0);
    }
}

// Fully opaque art must hold no black at all: a black pixel would be a hole.
TEST(WorldPictures, OpaqueArtHasNoKeyColour) {
    const Bitmap sheet = LoadBitmap("BMP/m_cp.bmp");
    ASSERT_EQ(sheet.width, 640);
    ASSERT_GT(sheet.height, 0);
    EXPECT_EQ(sheet.height % 8, 0);
    EXPECT_EQ(std::count(sheet.rgb.begin(), sheet.rgb.end(), 0u), 0);
    const Bitmap bar = LoadBitmap("BMP/sys_hp.bmp");
    ASSERT_EQ(bar.width, 320);
    EXPECT_EQ(std::count(bar.rgb.begin(), bar.rgb.end(), 0u), 0);
}

TEST(WorldPictures, FrameCoversTheMarginsAndLeavesTheFieldOpen) {
    const Bitmap frame = LoadBitmap("BMP/sys_frame.bmp");
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool margin = x < 16 || x >= 784 || y < 12 || y >= 588;
            const bool plate = x < 352 && y < 60;  // behind the bar and the slots
            if (margin) {
                ASSERT_NE(frame.At(x, y), 0u) << x << "," << y;
            } else if (!plate) {
                ASSERT_EQ(frame.At(x, y), 0u) << x << "," << y;
            }
        }
    }
    // The plate is solid behind the bar and every slot's icon and digits.
    for (int y = 8; y < 24; ++y)
        for (int x = 14; x < 334; ++x) ASSERT_NE(frame.At(x, y), 0u) << x << "," << y;
    for (int i = 0; i < 3; ++i)
        for (int y = 24; y < 48; ++y)
            for (int x = 48 + 96 * i; x < 116 + 96 * i; ++x)
                ASSERT_NE(frame.At(x, y), 0u) << x << "," << y;
}

// A number file read as the stage reads it: whitespace-separated integers.
std::vector<long> ReadNumbers(const std::string& name) {
    std::vector<long> values;
    FILE* in = std::fopen((GameDir() + "/" + name).c_str(), "r");
    if (!in) return values;
    long v;
    while (std::fscanf(in, "%ld", &v) == 1) values.push_back(v);
    const bool atEnd = std::feof(in);
    std::fclose(in);
    if (!atEnd) values.push_back(-999999);  // something that is not a number
    return values;
}

constexpr int kCols = 288, kRows = 216;

struct Stage {
    std::vector<long> tiles, terrain, placements, data;
    bool Blocked(int px, int py) const {  // a pixel of the map, 0 at the field's corner
        if (px < 0 || py < 0 || px >= kCols * 8 || py >= kRows * 8) return true;
        return terrain[size_t(py / 8) * kCols + px / 8] != 0;
    }
};

const Stage& LoadStage() {
    static const Stage stage = {ReadNumbers("map01_data.txt"), ReadNumbers("map01_zk.txt"),
                                ReadNumbers("map01_teki.txt"), ReadNumbers("stagedata.txt")};
    return stage;
}

TEST(WorldStage, LayersHoldExactlyTheMapAndTilesExist) {
    const Stage& s = LoadStage();
    ASSERT_EQ(s.tiles.size(), size_t(kCols * kRows));
    ASSERT_EQ(s.terrain.size(), size_t(kCols * kRows));
    ASSERT_EQ(s.placements.size(), size_t(kCols * kRows));
    const Bitmap sheet = LoadBitmap("BMP/m_cp.bmp");
    const long tileCount = long(sheet.width / 8) * (sheet.height / 8);
    for (long t : s.tiles) ASSERT_TRUE(t >= 0 && t < tileCount) << t;
    for (long t : s.terrain) ASSERT_TRUE(t == 0 || t == 1) << t;
    ASSERT_EQ(s.data.size(), 4u);
    EXPECT_TRUE(s.data[0] >= 0 && s.data[0] <= 2 && s.data[1] >= 0 && s.data[1] <= 2);
    EXPECT_EQ(s.data[2], 2);
    EXPECT_EQ(s.data[3], 0);
}

TEST(WorldStage, PlacementsFormOneParty) {
    const Stage& s = LoadStage();
    ASSERT_EQ(s.placements.size(), size_t(kCols * kRows));
    int counts[9] = {};
    int perScreen[3][3][4] = {};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const long code = s.placements[size_t(r) * kCols + c];
            ASSERT_TRUE(code >= 0 && code <= 8) << code;
            ++counts[code];
            if (code >= 5) ++perScreen[c / 96][r / 72][code - 5];
        }
    }
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[4], 1);
    for (int k = 5; k <= 8; ++k) EXPECT_GT(counts[k], 0) << "enemy kind " << k;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int k = 0; k < 4; ++k) EXPECT_LE(perScreen[x][y][k], 20) << x << "," << y;
    const long boss = s.data.size() == 4 ? s.data[2] : 0;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(perScreen[boss][boss][k], 0);
    // The hero and the party start on the start screen.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const long code = s.placements[size_t(r) * kCols + c];
            if (code >= 1 && code <= 4) {
                EXPECT_EQ(c / 96, s.data[0]);
                EXPECT_EQ(r / 72, s.data[1]);
            }
        }
}

// The hero's foot box, in map pixels from its (x - 16, y - 12): the same
// eighteen samples that gate its walking.
bool HeroFits(const Stage& s, int sx, int sy) {
    static constexpr int kEdge[6] = {28, 36, 44, 52, 60, 68};
    static constexpr int kSide[3] = {52, 60, 68};
    for (int dx : kEdge)
        if (s.Blocked(sx + dx, sy + 48) || s.Blocked(sx + dx, sy + 72)) return false;
    for (int dy : kSide)
        if (s.Blocked(sx + 24, sy + dy) || s.Blocked(sx + 72, sy + dy)) return false;
    return true;
}

TEST(WorldStage, WorldIsClosedAllRound) {
    const Stage& s = LoadStage();
    ASSERT_EQ(s.terrain.size(), size_t(kCols * kRows));
    for (int c = 0; c < kCols; ++c) {
        EXPECT_TRUE(s.Blocked(c * 8, 0)) << c;
        EXPECT_TRUE(s.Blocked(c * 8, (kRows - 1) * 8)) << c;
    }
    for (int r = 0; r < kRows; ++r) {
        EXPECT_TRUE(s.Blocked(0, r * 8)) << r;
        EXPECT_TRUE(s.Blocked((kCols - 1) * 8, r * 8)) << r;
    }
}

// Every actor starts on open ground: the middle of its body is not blocked.
TEST(WorldStage, ActorsStandOnOpenGround) {
    const Stage& s = LoadStage();
    ASSERT_EQ(s.placements.size(), size_t(kCols * kRows));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const long code = s.placements[size_t(r) * kCols + c];
            if (code == 0) continue;
            // Window positions (8c, 8r) less the hero's 24; the field starts at (16, 12).
            const int cell = code == 1 ? 96 : code <= 4 ? 56 : 48, shift = code == 1 ? 24 : 0;
            const int mx = 8 * c - shift + cell / 2 - 16, my = 8 * r - shift + cell / 2 - 12;
            EXPECT_FALSE(s.Blocked(mx, my)) << "code " << code << " at " << c << "," << r;
            if (code == 1) {
                EXPECT_TRUE(HeroFits(s, 8 * c - 40, 8 * r - 36)) << c << "," << r;
            }
        }
    }
}

// On the boss screen the party is flung up into the dragon's chest: a
// member anywhere in the band it strikes from (window y 72 to 172, below
// and beside the body's three places) must have open ground under all its
// probes, and the hero must fit on the line the dragon pushes her back to.
TEST(WorldStage, DragonsBandIsOpenForFlights) {
    const Stage& s = LoadStage();
    ASSERT_EQ(s.terrain.size(), size_t(kCols * kRows));
    ASSERT_EQ(s.data.size(), 4u);
    const int left = 768 * int(s.data[2]) - 16, top = 576 * int(s.data[2]) - 12;
    for (int y = 72; y <= 172; y += 4) {
        for (int x = 200; x <= 500; x += 4) {
            for (int dx = 8; dx <= 56; dx += 4)
                for (int dy = 32; dy <= 56; dy += 4)
                    ASSERT_FALSE(s.Blocked(left + x + dx, top + y + dy)) << x << "," << y;
        }
    }
    for (int x = 100; x <= 600; x += 4) EXPECT_TRUE(HeroFits(s, left + x, top + 152)) << x;
}

// Walks the hero's foot box over the whole map in 4-pixel steps from its
// start, then checks that every screen is reached and that the hero fits
// where a screen change puts it after the slide. (Crossing itself needs the
// first columns or rows beyond the edge open: the foot box already covers
// them at the moment a change starts.)
TEST(WorldStage, EveryScreenIsReachableAndArrivalsAreOpen) {
    const Stage& s = LoadStage();
    ASSERT_EQ(s.placements.size(), size_t(kCols * kRows));
    int startX = 0, startY = 0;
    bool found = false;
    for (int i = 0; i < kCols * kRows && !found; ++i)
        if (s.placements[size_t(i)] == 1) {
            startX = 8 * (i % kCols) - 40;
            startY = 8 * (i / kCols) - 36;
            found = true;
        }
    ASSERT_TRUE(found);
    ASSERT_TRUE(HeroFits(s, startX, startY));
    constexpr int kStep = 4, kOrigin = -96;
    constexpr int kW = (kCols * 8 - 2 * kOrigin) / kStep, kH = (kRows * 8 - 2 * kOrigin) / kStep;
    std::vector<uint8_t> seen(size_t(kW) * kH, 0);
    std::deque<std::pair<int, int>> queue;
    auto visit = [&](int sx, int sy) {
        const int gx = (sx - kOrigin) / kStep, gy = (sy - kOrigin) / kStep;
        if (gx < 0 || gy < 0 || gx >= kW || gy >= kH || seen[size_t(gy) * kW + gx]) return;
        if (!HeroFits(s, sx, sy)) return;
        seen[size_t(gy) * kW + gx] = 1;
        queue.emplace_back(sx, sy);
    };
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    visit(startX, startY);
    bool screens[3][3] = {};
    int changes = 0;
    while (!queue.empty()) {
        const auto [sx, sy] = queue.front();
        queue.pop_front();
        // Stage position of the hero's cell; a change happens where its
        // window x passes -32 / 736, its window y -36 / 540.
        const int hx = sx + 16, hy = sy + 12;
        screens[std::clamp(floorDiv(hx + 31, 768), 0, 2)]
               [std::clamp(floorDiv(hy + 35, 576), 0, 2)] = true;
        for (int b = 1; b <= 2; ++b) {
            const int edgeX = 768 * b - 32, edgeY = 576 * b - 36;
            if (hx > edgeX && hx <= edgeX + kStep) {  // right: arrives at window x 0
                ++changes;
                EXPECT_TRUE(HeroFits(s, 768 * b - 16, sy)) << "right change at " << hx << "," << hy;
            }
            if (hx < edgeX && hx >= edgeX - kStep) {  // left: arrives at window x 704
                ++changes;
                EXPECT_TRUE(HeroFits(s, 768 * (b - 1) + 704 - 16, sy))
                    << "left change at " << hx << "," << hy;
            }
            if (hy > edgeY && hy <= edgeY + kStep) {  // down: arrives at window y 0
                ++changes;
                EXPECT_TRUE(HeroFits(s, sx, 576 * b - 12)) << "down change at " << hx << "," << hy;
            }
            if (hy < edgeY && hy >= edgeY - kStep) {  // up: arrives at window y 508
                ++changes;
                EXPECT_TRUE(HeroFits(s, sx, 576 * (b - 1) + 508 - 12))
                    << "up change at " << hx << "," << hy;
            }
        }
        visit(sx + kStep, sy);
        visit(sx - kStep, sy);
        visit(sx, sy + kStep);
        visit(sx, sy - kStep);
    }
    EXPECT_GT(changes, 0);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(screens[x][y]) << "screen " << x << "," << y;
}

// The stage's readable design, as its map lines: one string of 144 cells a row.
std::vector<std::string> DesignMap() {
    const char* source = std::getenv("VO_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/assets/stage/world.txt");
    std::vector<std::string> rows;
    std::string line;
    bool inMap = false;
    while (std::getline(in, line)) {
        if (!inMap) {
            inMap = line == "map";
            continue;
        }
        if (line.empty() || line[0] == '-') continue;
        line.erase(std::remove(line.begin(), line.end(), '|'), line.end());
        rows.push_back(line);
    }
    return rows;
}

// No actor starts on a prop: the cells its body covers (its own and the ones
// right of and below it; the princess's a cell lower) hold no part of a prop's
// footprint, counted from the prop's top-left cell by its size in cells.
TEST(WorldStage, NoActorStandsOnAProp) {
    struct Footprint {
        char prop;
        int width, height;
    };
    constexpr Footprint kFootprints[] = {
        {'h', 5, 5}, {'T', 4, 5}, {'A', 4, 5}, {'Y', 4, 5}, {'O', 4, 5}, {'P', 3, 5},
        {'t', 2, 3}, {'o', 2, 2}, {'r', 1, 1}, {'*', 2, 2}, {'s', 2, 2}, {'I', 2, 4},
        {'F', 2, 3}, {'!', 2, 2}, {'v', 1, 1}, {'x', 1, 1},
    };
    const std::vector<std::string> rows = DesignMap();
    ASSERT_EQ(rows.size(), 108u);
    for (const std::string& row : rows) ASSERT_EQ(row.size(), 144u);
    std::vector<char> coveredBy(144 * 108, 0);
    for (int y = 0; y < 108; ++y) {
        for (int x = 0; x < 144; ++x) {
            for (const Footprint& f : kFootprints) {
                if (rows[size_t(y)][size_t(x)] != f.prop) continue;
                for (int dy = 0; dy < f.height && y + dy < 108; ++dy)
                    for (int dx = 0; dx < f.width && x + dx < 144; ++dx)
                        coveredBy[size_t(y + dy) * 144 + x + dx] = f.prop;
            }
        }
    }
    int actors = 0;
    for (int y = 0; y < 108; ++y) {
        for (int x = 0; x < 144; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (std::string("H012abcd").find(c) == std::string::npos) continue;
            ++actors;
            const int top = c == 'H' ? y + 1 : y;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    if (top + dy >= 108 || x + dx >= 144) continue;
                    EXPECT_EQ(coveredBy[size_t(top + dy) * 144 + x + dx], 0)
                        << c << " at cell " << x << "," << y << " stands on a '"
                        << coveredBy[size_t(top + dy) * 144 + x + dx] << "'";
                }
            }
        }
    }
    EXPECT_GT(actors, 4);
}

}  // namespace
