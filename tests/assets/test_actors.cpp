// The character and dragon pictures as the game reads them: sizes from their
// cell layouts, their key, every cell the game shows, the hammer's strike
// over the hit test's sweet spot and the dragon's mouth at the fireball point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generated_files.h"

namespace {

constexpr uint32_t kMagenta = 0xff00ff;
constexpr uint32_t kOutline = 0x222034, kBlink = 0xcbdbfc;
Bitmap Load(const std::string& relative) {
    Bitmap bmp = LoadBitmap(relative);
    EXPECT_GT(bmp.width, 0) << relative;
    return bmp;
}

using Cells = std::vector<std::pair<int, int>>;  // (column, row)

struct Sheet {
    const char* path;
    int cellWidth, cellHeight, columns, rows;
    Cells used;
};

Cells Grid(std::initializer_list<int> columns, std::initializer_list<int> rows) {
    Cells cells;
    for (int row : rows)
        for (int column : columns) cells.emplace_back(column, row);
    return cells;
}

Cells Join(std::initializer_list<Cells> parts) {
    Cells all;
    for (const Cells& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<Sheet>& Sheets() {
    // Members show rows 0 to 5 and their blink forms; the panic and run-off
    // columns also on the flight rows, which a member keeps if the hero
    // falls while it flies.
    static const Cells kMember =
        Join({Grid({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1, 2, 3}),
              Grid({0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}, {4, 5}),
              Grid({0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12}, {10, 11, 12, 13}),
              Grid({0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}, {14, 15})});
    static const Cells kFighter =
        Join({Grid({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3}), Grid({0, 1, 2, 3, 4, 5, 6}, {4})});
    static const std::vector<Sheet> sheets = {
        {"BMP/princess.bmp", 96, 96, 29, 9,
         Join({Grid({0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 20, 21, 22, 23, 24, 25, 26, 27, 28},
                    {0, 1, 2, 3, 4, 5, 6, 7}),
               Grid({0, 1, 2, 3, 4, 5}, {8})})},
        {"BMP/damenzu_00.bmp", 56, 56, 13, 16, kMember},
        {"BMP/damenzu_01.bmp", 56, 56, 13, 16, kMember},
        {"BMP/damenzu_02.bmp", 56, 56, 13, 16, kMember},
        {"BMP/damenzu_ef00.bmp", 56, 56, 8, 2, Grid({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1})},
        {"BMP/enemy00_00.bmp", 48, 48, 7, 5, kFighter},
        {"BMP/enemy00_01.bmp", 48, 48, 7, 5, kFighter},
        // Row 4 whole: an archer held in mid-draw keeps its column there.
        {"BMP/atya.bmp", 48, 48, 5, 5, Grid({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4})},
        {"BMP/tate1.bmp", 48, 48, 2, 5, Grid({0, 1}, {0, 1, 2, 3, 4})},
        {"BMP/boss01/dragon_head.bmp", 180, 250, 3, 2, Grid({0, 1, 2}, {0, 1})},
        {"BMP/boss01/dragon_haba00.bmp", 600, 250, 1, 1, {{0, 0}}},
        {"BMP/boss01/dragon_haba01.bmp", 600, 250, 1, 1, {{0, 0}}},
        {"BMP/boss01/dragon_haba02.bmp", 600, 250, 1, 1, {{0, 0}}},
        {"BMP/boss01/dragon_haba03.bmp", 600, 250, 1, 1, {{0, 0}}},
        {"BMP/boss01/dragon_haba04.bmp", 600, 250, 1, 1, {{0, 0}}},
        {"BMP/boss01/sakebi.bmp", 160, 80, 1, 1, {{0, 0}}},
        {"BMP/boss01/d_kage.bmp", 260, 80, 1, 1, {{0, 0}}},
    };
    return sheets;
}

// Every actor picture takes its key from its top-left pixel: magenta there,
// magenta never visible, every other pixel a palette colour.
TEST(ActorPictures, SizeKeyAndPalette) {
    const std::set<uint32_t> palette(std::begin(kPalette), std::end(kPalette));
    for (const Sheet& sheet : Sheets()) {
        SCOPED_TRACE(sheet.path);
        const Bitmap bmp = Load(sheet.path);
        ASSERT_EQ(bmp.width, sheet.cellWidth * sheet.columns);
        ASSERT_EQ(bmp.height, sheet.cellHeight * sheet.rows);
        EXPECT_EQ(bmp.At(0, 0), kMagenta);
        int strays = 0;
        for (uint32_t c : bmp.rgb)
            if (c != kMagenta && !palette.count(c)) ++strays;
        EXPECT_EQ(strays, 0);
    }
}

// A cell the game draws must show something; small slivers do not count.
TEST(ActorPictures, EveryUsedCellIsDrawn) {
    for (const Sheet& sheet : Sheets()) {
        SCOPED_TRACE(sheet.path);
        const Bitmap bmp = Load(sheet.path);
        ASSERT_EQ(bmp.width, sheet.cellWidth * sheet.columns);
        for (auto [column, row] : sheet.used) {
            int visible = 0;
            for (int y = 0; y < sheet.cellHeight; ++y)
                for (int x = 0; x < sheet.cellWidth; ++x)
                    if (bmp.At(column * sheet.cellWidth + x, row * sheet.cellHeight + y) !=
                        kMagenta)
                        ++visible;
            EXPECT_GT(visible, sheet.cellWidth * sheet.cellHeight / 20)
                << "column " << column << " row " << row;
        }
    }
}

// Blink cells repeat their source cell's shape, pale, with the outline kept.
TEST(ActorPictures, BlinkFormsMatchTheirCells) {
    struct Blink {
        const char* path;
        int cell, dx, dy, width, height;  // source block in cells and its offset
    };
    for (const Blink& b :
         {Blink{"BMP/princess.bmp", 96, 20, 0, 9, 9}, Blink{"BMP/damenzu_00.bmp", 56, 0, 10, 13, 6},
          Blink{"BMP/damenzu_01.bmp", 56, 0, 10, 13, 6},
          Blink{"BMP/damenzu_02.bmp", 56, 0, 10, 13, 6}}) {
        SCOPED_TRACE(b.path);
        const Bitmap bmp = Load(b.path);
        ASSERT_GE(bmp.width, (b.dx + b.width) * b.cell);
        ASSERT_GE(bmp.height, (b.dy + b.height) * b.cell);
        int mismatches = 0, pale = 0;
        for (int y = 0; y < b.height * b.cell; ++y) {
            for (int x = 0; x < b.width * b.cell; ++x) {
                const uint32_t from = bmp.At(x, y),
                               to = bmp.At(x + b.dx * b.cell, y + b.dy * b.cell);
                const uint32_t expected = from == kMagenta || from == kOutline ? from : kBlink;
                if (to != expected) ++mismatches;
                if (to == kBlink) ++pale;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(pale, 0);
    }
}

// In the strike frame the hammer's head lies on the hit test's sweet spot:
// the spot is inside the barrel, painted in its lacquer and bands, and the
// barrel's red shows all round it.
TEST(ActorPictures, StrikeFrameCoversTheSweetSpot) {
    constexpr int kSweetSpot[8][2] = {{12, 48}, {48, 84}, {84, 48}, {48, 12},
                                      {12, 84}, {84, 84}, {12, 12}, {84, 12}};
    constexpr uint32_t kLacquer = 0xac3232;
    const std::set<uint32_t> barrel = {kLacquer, 0xd95763, 0x45283c, 0xfbf236, 0xdf7126, 0xffffff};
    const Bitmap bmp = Load("BMP/princess.bmp");
    ASSERT_EQ(bmp.width, 29 * 96);
    for (int facing = 0; facing < 8; ++facing) {
        const int x = 8 * 96 + kSweetSpot[facing][0], y = facing * 96 + kSweetSpot[facing][1];
        EXPECT_TRUE(barrel.count(bmp.At(x, y))) << "facing " << facing;
        int lacquer = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (bmp.At(x + dx, y + dy) == kLacquer) ++lacquer;
        EXPECT_GT(lacquer, 20) << "facing " << facing;
    }
}

// The roaring head opens its mouth where fireballs leave; the body's chest is
// where flung companions hit it, and its lower middle lets the shadow show.
TEST(ActorPictures, DragonPointsOfContact) {
    const Bitmap head = Load("BMP/boss01/dragon_head.bmp");
    ASSERT_EQ(head.width, 540);
    for (int row = 0; row < 2; ++row) {
        EXPECT_NE(head.At(2 * 180 + 90, row * 250 + 222), kMagenta) << "row " << row;
        EXPECT_EQ(head.At(1 * 180 + 90, row * 250 + 236), kMagenta) << "row " << row;
    }
    for (int frame = 0; frame < 5; ++frame) {
        const Bitmap body = Load("BMP/boss01/dragon_haba0" + std::to_string(frame) + ".bmp");
        ASSERT_EQ(body.width, 600);
        EXPECT_NE(body.At(300, 125), kMagenta);
        int open = 0, total = 0;
        for (int y = 180; y < 248; ++y)
            for (int x = 150; x < 410; ++x, ++total)
                if (body.At(x, y) == kMagenta) ++open;
        EXPECT_GT(open * 10, total * 6) << "frame " << frame;
    }
}

// Head and body are one dragon: every head cell hangs from a neck that leaves
// its top edge; the body's one neck leaves its top edge at the left shoulder,
// none in the middle; and at rest (the head cell drawn at the body's position
// + (50, -96)) the head's neck covers the body's at the window's top edge.
TEST(ActorPictures, DragonNecksJoinAboveTheWindow) {
    constexpr int kRestX = 50, kRestY = 96;  // window y 0 is this row of the head cell
    const Bitmap head = Load("BMP/boss01/dragon_head.bmp");
    ASSERT_EQ(head.width, 540);
    ASSERT_EQ(head.height, 500);
    // The longest run of drawn pixels along a row of a picture.
    auto longestRun = [](const Bitmap& bmp, int left, int right, int y, int* start) {
        int best = 0, run = 0;
        for (int x = left; x < right; ++x) {
            run = bmp.At(x, y) == kMagenta ? 0 : run + 1;
            if (run > best) {
                best = run;
                *start = x - run + 1;
            }
        }
        return best;
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            int start = 0;
            EXPECT_GE(longestRun(head, column * 180, column * 180 + 180, row * 250, &start), 40)
                << "head column " << column << " row " << row;
        }
    }
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        const Bitmap body = Load("BMP/boss01/dragon_haba0" + std::to_string(frame) + ".bmp");
        ASSERT_EQ(body.width, 600);
        int start = 0;
        const int width = longestRun(body, 0, 600, 0, &start);
        EXPECT_GE(width, 40);
        EXPECT_GE(start, 50);
        EXPECT_LE(start + width, 230);
        for (int x = 232; x < 368; ++x) EXPECT_EQ(body.At(x, 0), kMagenta) << x;
        for (int x = start; x < start + width; ++x)
            EXPECT_NE(head.At(180 + x - kRestX, kRestY), kMagenta) << "uncovered at " << x;
    }
}

// Enemies cast their own shadow inside their cells: a dither of lone dark
// pixels (no outline has those) in the band under the feet of every cell the
// game shows.
TEST(ActorPictures, EveryEnemyCellCastsAShadow) {
    for (const Sheet& sheet : Sheets()) {
        if (sheet.cellWidth != 48) continue;
        SCOPED_TRACE(sheet.path);
        const Bitmap bmp = Load(sheet.path);
        ASSERT_EQ(bmp.width, sheet.cellWidth * sheet.columns);
        for (auto [column, row] : sheet.used) {
            const int left = column * 48, top = row * 48;
            int lone = 0;
            for (int y = top + 40; y < top + 48; ++y)
                for (int x = left + 1; x < left + 47; ++x)
                    if (bmp.At(x, y) == kOutline && bmp.At(x - 1, y) == kMagenta &&
                        bmp.At(x + 1, y) == kMagenta)
                        ++lone;
            EXPECT_GE(lone, 8) << "column " << column << " row " << row;
        }
    }
}

// A PNG's size and colour type from its header; false when it is not one.
bool PngHeader(const std::string& path, uint32_t* width, uint32_t* height, int* colourType) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(26);
    if (!in.read(reinterpret_cast<char*>(head.data()), 26)) return false;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return false;
    if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return false;
    auto be32 = [&](size_t at) {
        return uint32_t(head[at]) << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    *width = be32(16);
    *height = be32(20);
    *colourType = head[25];
    return true;
}

// The window and desktop icons: one square PNG with alpha at every size.
TEST(ActorPictures, IconsAtEverySize) {
    for (uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        SCOPED_TRACE(size);
        uint32_t width = 0, height = 0;
        int colourType = -1;
        ASSERT_TRUE(PngHeader((GameDir() + "/icons/picoratta-" + std::to_string(size) + ".png"),
                              &width, &height, &colourType));
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(colourType, 6);  // RGBA
    }
}

}  // namespace
