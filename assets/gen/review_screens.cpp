// Review only: the nine screens as the game shows them at the start of each
// visit, prerendered from the map sheet and the tile layer, framed by the HUD,
// with every placed actor drawn from its generated sheet.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "picture.h"
#include "stage_files.h"

namespace gen {
namespace {

// An image with its top row first and one 0xRRGGBB value per pixel. A width of 0 marks a picture
// that could not be read, and ReadBmp returns that state on each of its failures.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    bool Loaded() const { return width > 0; }
    // Does no range check, so callers must stay inside the image. The row is widened to size_t
    // before the multiplication.
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

// Reads back a 24-bit BMP this generator wrote (bottom-up rows, no palette).
Bitmap ReadBmp(const std::string& relativePath) {
    Bitmap bitmap;
    FILE* in = std::fopen((CurrentOutput().gameDir + "/" + relativePath).c_str(), "rb");
    if (!in) return bitmap;
    std::vector<uint8_t> file;
    uint8_t buffer[65536];
    size_t n;
    // A read error ends the loop just as the end of the file does. The size check further down
    // then turns away a picture that was cut short.
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        file.insert(file.end(), buffer, buffer + n);
    std::fclose(in);
    // Joins four bytes, lowest first, whatever the machine's own byte order. It does not check the
    // range, so it may be called only once the file is known to hold the 54 bytes of headers.
    auto u32 = [&](size_t at) {
        return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
               uint32_t(file[at + 3]) << 24;
    };
    // The size test stands first because the tests after it index into the file. Byte 28 holds the
    // bits per pixel.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file[28] != 24) return bitmap;
    const int width = int(u32(18)), height = int(u32(22));
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t offset = u32(10), rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    // Checked before the pixels are allocated or read. A negative height, which BMP uses for rows
    // stored top first, is refused here too.
    if (width <= 0 || height <= 0 || offset + rowBytes * size_t(height) > file.size())
        return bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgb.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture: with a height of 16, y = 0 reads row 15.
        // Each pixel is stored as blue, green, red and is turned round into 0xRRGGBB.
        const uint8_t* row = &file[offset + size_t(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x)
            bitmap.rgb[size_t(y) * width + x] =
                uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
    }
    return bitmap;
}

// The field sits in the middle of the window, which leaves 16 pixels at each side and 12 above and
// below. The tile loop uses these two margins as plain numbers.
constexpr int kWindowW = 800, kWindowH = 600, kScreenW = 768, kScreenH = 576;

// A colour-keyed copy of one cell, clipped to the window, as the game draws.
void Blit(std::vector<uint32_t>& window, const Bitmap& sheet, uint32_t key, int srcX, int srcY,
          int w, int h, int dstX, int dstY) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int wx = dstX + x, wy = dstY + y;
            // Clipping pixel by pixel allows a negative destination, so a sprite may hang over any
            // edge. The source is tested only against its right and bottom edges, so srcX and srcY
            // must not be negative.
            if (wx < 0 || wy < 0 || wx >= kWindowW || wy >= kWindowH) continue;
            if (srcX + x >= sheet.width || srcY + y >= sheet.height) continue;
            const uint32_t c = sheet.At(srcX + x, srcY + y);
            if (c != key) window[size_t(wy) * kWindowW + wx] = c;
        }
    }
}

// Says which cell of which sheet stands for an actor and how it is placed. The depth only decides
// the drawing order and does not move the picture.
struct ActorArt {
    int code;
    const char* sheet;
    int cell;
    int column, row;
    int offset;  // the placement's shift into window pixels (the hero's 24)
    int depth;   // feet below the cell's top
};
// Looked up as code - 1, so the rows must stay in the order of the codes, from 1 to 8 without a
// gap.
constexpr ActorArt kActorArt[] = {
    {1, "BMP/princess.bmp", 96, 0, 0, 24, 73},  {2, "BMP/damenzu_00.bmp", 56, 0, 0, 0, 56},
    {3, "BMP/damenzu_01.bmp", 56, 0, 0, 0, 56}, {4, "BMP/damenzu_02.bmp", 56, 0, 0, 0, 56},
    {5, "BMP/enemy00_00.bmp", 48, 0, 0, 0, 48}, {6, "BMP/atya.bmp", 48, 0, 0, 0, 48},
    {7, "BMP/enemy00_01.bmp", 48, 0, 0, 0, 48}, {8, "BMP/tate1.bmp", 48, 0, 0, 0, 48},
};

void WriteScreens() {
    // Without a review directory there is nothing to write, so no picture is read either.
    if (CurrentOutput().reviewDir.empty()) return;
    const StageDesign& design = CurrentStageDesign();
    const WorldMap& world = CurrentWorld();
    const Bitmap frame = ReadBmp("BMP/sys_frame.bmp");
    const Bitmap shadow = ReadBmp("BMP/kake.bmp");
    const Bitmap bar = ReadBmp("BMP/sys_hp.bmp"), digits = ReadBmp("BMP/sys_item_num.bmp");
    const Bitmap dragonBody = ReadBmp("BMP/boss01/dragon_haba00.bmp");
    const Bitmap dragonHead = ReadBmp("BMP/boss01/dragon_head.bmp");
    const Bitmap dragonShadow = ReadBmp("BMP/boss01/d_kage.bmp");
    const Bitmap icons[3] = {ReadBmp("BMP/sys_item_0.bmp"), ReadBmp("BMP/sys_item_1.bmp"),
                             ReadBmp("BMP/sys_item_2.bmp")};
    std::vector<Bitmap> sheets;
    // Loaded in table order, so one index serves both kActorArt and sheets.
    for (const ActorArt& art : kActorArt) sheets.push_back(ReadBmp(art.sheet));
    const int sheetWidth = kTilesPerSheetRow * kTile;

    for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
            std::vector<uint32_t> window(size_t(kWindowW) * kWindowH, 0);
            for (int ty = 0; ty < kScreenH / kTile; ++ty) {
                for (int tx = 0; tx < kScreenW / kTile; ++tx) {
                    // A screen is 96 by 72 tiles. For sx = 1, sy = 2, tx = 5 and ty = 3 this reads
                    // column 101 of row 147 in the world's tiles.
                    const int t = world.tiles[size_t(sy * 72 + ty) * kTilesX + sx * 96 + tx];
                    // Tile numbers run along the sheet's rows, so the remainder gives the column
                    // and the quotient the row, both scaled to pixels.
                    const int left = (t % kTilesPerSheetRow) * kTile,
                              top = (t / kTilesPerSheetRow) * kTile;
                    for (int y = 0; y < kTile; ++y)
                        for (int x = 0; x < kTile; ++x)
                            window[size_t(12 + ty * kTile + y) * kWindowW + 16 + tx * kTile + x] =
                                world.sheet[size_t(top + y) * sheetWidth + left + x];
                }
            }
            // Actors of this screen, back to front by their feet.
            struct Drawn {
                int depth, x, y;
                size_t art;
            };
            std::vector<Drawn> drawn;
            for (const ActorPlacement& actor : design.actors) {
                // A design cell is two tiles wide, 16 pixels. An actor in column 50 stands at 800
                // in the world, which is 32 on the middle screen; on the others it falls outside
                // the range and is skipped.
                const int x = actor.cellX * 2 * kTile - sx * kScreenW;
                const int y = actor.cellY * 2 * kTile - sy * kScreenH;
                if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) continue;
                const size_t a = size_t(actor.code - 1);
                const int wx = x - kActorArt[a].offset, wy = y - kActorArt[a].offset;
                // A hero and an enemy placed at y 100 get depths 149 and 148, so the hero is drawn
                // in front.
                drawn.push_back({wy + kActorArt[a].depth, wx, wy, a});
            }
            // The stable sort keeps actors of equal depth in the order of the design, so the
            // pictures come out the same on each run.
            std::stable_sort(drawn.begin(), drawn.end(),
                             [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
            // On the boss screen, the dragon as it rests after its entrance.
            if (sx == design.bossScreen && sy == design.bossScreen) {
                if (dragonShadow.Loaded())
                    Blit(window, dragonShadow, dragonShadow.At(0, 0), 0, 0, 260, 80, 100 + 150,
                         168);
                if (dragonBody.Loaded())
                    Blit(window, dragonBody, dragonBody.At(0, 0), 0, 0, 600, 250, 100, 0);
                if (dragonHead.Loaded())
                    Blit(window, dragonHead, dragonHead.At(0, 0), 180, 0, 180, 250, 150, -46 - 50);
            }
            if (shadow.Loaded()) {
                // Shadows get a pass of their own before the actors, so none falls on top of a
                // figure. Only codes 1 to 4 have one.
                for (const Drawn& d : drawn) {
                    if (kActorArt[d.art].code == 1)
                        Blit(window, shadow, 0, 0, 0, 48, 16, d.x + 24, d.y + 60);
                    else if (kActorArt[d.art].code <= 4)
                        Blit(window, shadow, 0, 0, 0, 48, 16, d.x + 4, d.y + 40);
                }
            }
            for (const Drawn& d : drawn) {
                const ActorArt& art = kActorArt[d.art];
                const Bitmap& sheet = sheets[d.art];
                if (!sheet.Loaded()) continue;
                // Enemies are drawn in stage pixels less the scroll, without the field's offset.
                Blit(window, sheet, sheet.At(0, 0), art.column * art.cell, art.row * art.cell,
                     art.cell, art.cell, d.x, d.y);
            }
            // The HUD as the stage draws it, with the hit points full.
            if (frame.Loaded()) Blit(window, frame, 0, 0, 0, kWindowW, kWindowH, 0, 0);
            // Each slot pairs an index into icons with the count to show.
            static constexpr int kSlots[3][2] = {{1, 1}, {2, 15}, {1, 2}};
            for (int i = 0; i < 3; ++i) {
                const int left = 96 * i, count = kSlots[i][1];
                if (icons[kSlots[i][0]].Loaded())
                    Blit(window, icons[kSlots[i][0]], 0, 0, 0, 48, 24, left + 48, 24);
                if (!digits.Loaded()) continue;
                Blit(window, digits, 0, 120, 0, 12, 16, left + 80, 32);
                // Digit cells are 12 pixels wide. A count of 15 takes the cells at 12 and 60, and
                // a count of 1 appears as 01; two digits are the limit.
                Blit(window, digits, 0, count / 10 * 12, 0, 12, 16, left + 92, 32);
                Blit(window, digits, 0, count % 10 * 12, 0, 12, 16, left + 104, 32);
            }
            if (bar.Loaded()) {
                Blit(window, bar, 0, 0, 0, 320, 16, 14, 8);
                Blit(window, bar, 0, 0, 16, 320, 16, 14, 8);
            }
            char name[64];
            std::snprintf(name, sizeof name, "screens/screen_%d_%d.png", sx, sy);
            SaveReviewPng(name, kWindowW, kWindowH, window, 1);
        }
    }
    // The whole world at once, for the overall layout.
    SaveReviewPng("screens/world.png", kWorldWidth, kWorldHeight, world.pixels, 1);
}

// Runs after every picture is written, so it can read them back.
const GeneratorRegistration registration("zz_review_screens", WriteScreens);

}  // namespace
}  // namespace gen
