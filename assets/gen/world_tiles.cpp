#include "world_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "picture.h"
#include "props.h"

namespace gen {
namespace {

using namespace db32;

// A small integer hash: every "random" choice of the ground is a fixed
// function of its place, so the world is the same on every build.
uint32_t Hash(int x, int y, int salt) {
    uint32_t h =
        uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(salt) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Cliffs and walls show a face this many cells tall on their lower side.
constexpr int kFaceCells = 3, kFaceHeight = kFaceCells * kCell;

// Textures repeat every 32 pixels, so the tiles cut from them repeat too.
constexpr int kPeriod = 32;

// A smooth wobble in [-1, 1] with the texture period, to roughen edges;
// tabulated, as every pixel of the world asks for it.
double Wobble(int px, int py, int salt) {
    static const auto kTables = [] {
        std::array<std::array<double, kPeriod * kPeriod>, 5> tables{};
        for (int k = 0; k < 5; ++k) {
            for (int y = 0; y < kPeriod; ++y) {
                for (int x = 0; x < kPeriod; ++x) {
                    const double a = 2 * M_PI * x / kPeriod, b = 2 * M_PI * y / kPeriod,
                                 s = (k % 3) + 1;
                    tables[size_t(k)][size_t(y * kPeriod + x)] =
                        0.5 * std::sin(a * s + 2 * b + k) + 0.5 * std::cos(3 * a - b * s + k * 0.7);
                }
            }
        }
        return tables;
    }();
    return kTables[size_t(salt % 5)][size_t((py & (kPeriod - 1)) * kPeriod + (px & (kPeriod - 1)))];
}

bool Joins(Ground self, Ground other) {
    auto grassy = [](Ground g) {
        return g == Ground::Grass || g == Ground::Flowers || g == Ground::Moss;
    };
    switch (self) {
        case Ground::Grass:
        case Ground::Flowers:
        case Ground::Moss:
            return grassy(other);
        case Ground::Path:
            return other == Ground::Path || other == Ground::Bridge;
        case Ground::Water:
            return other == Ground::Water || other == Ground::Bridge;
        case Ground::Bridge:
            return other == Ground::Bridge || other == Ground::Path;
        case Ground::Floor:
        case Ground::Lair:
            return other == Ground::Floor || other == Ground::Lair || other == Ground::Wall ||
                   other == Ground::Carpet;
        default:
            return other == self;
    }
}

bool Solid(Ground g) {
    return g == Ground::Water || g == Ground::Rock || g == Ground::Wall || g == Ground::Forest;
}

// What a pixel knows of its place: the cell's kind, how far the pixel is from
// the nearest other kind in its quarter of the cell, and on which side that is.
struct Place {
    int px, py;  // world pixel
    int lx, ly;  // pixel within its 16-pixel cell
    int cx, cy;  // cell
    Ground ground;
    double edge;     // distance to another kind (large inside)
    bool northEdge;  // water: the shore lies above
    int faceY;       // raised kinds: height within their face, or -1 on top
    bool litEdge;    // the nearest other kind lies up or to the left
    bool mossy;      // the lawn here is the marsh's olive moss
    bool scorched;   // flagstones blackened by the dragon's fire
};

uint32_t GrassAt(int px, int py) {
    static const auto kGrass = [] {
        std::array<uint32_t, kPeriod * kPeriod> grass{};
        for (int y = 0; y < kPeriod; ++y) {
            for (int x = 0; x < kPeriod; ++x) {
                uint32_t c = kChristi;
                // Tufts: small "v" marks at fixed places of the period.
                for (int k = 0; k < 7 && c == kChristi; ++k) {
                    const uint32_t h = Hash(k, 0, 11);
                    const int tx = int(h % kPeriod), ty = int((h >> 8) % kPeriod);
                    const int dx = (x - tx + kPeriod) % kPeriod, dy = (y - ty + kPeriod) % kPeriod;
                    if (((dx == 0 || dx == 2) && dy == 0) || (dx == 1 && dy == 1))
                        c = kDell;
                    else if (dx == 1 && dy == 0 && (k & 1))
                        c = kAtlantis;
                }
                for (int k = 0; k < 5 && c == kChristi; ++k) {
                    const uint32_t h = Hash(k, 1, 12);
                    if (x == int(h % kPeriod) && y == int((h >> 8) % kPeriod)) c = kAtlantis;
                }
                grass[size_t(y * kPeriod + x)] = c;
            }
        }
        return grass;
    }();
    return kGrass[size_t((py & (kPeriod - 1)) * kPeriod + (px & (kPeriod - 1)))];
}

// The lawn under everything: green grass, or olive moss in the marshes.
uint32_t LawnAt(int px, int py, bool mossy) {
    const uint32_t c = GrassAt(px, py);
    if (!mossy) return c;
    return c == kChristi ? kRainForest : c == kDell ? kVerdigris : kChristi;
}

// Flowers and small details scattered over the grass by cell.
uint32_t FlowerAt(const Place& p, uint32_t under) {
    // Up to three blooms of 4 x 4 a cell: four petals round a two-by-two heart.
    static constexpr const char* kBloom[5] = {".PP.", "PHHP", "PHHP", ".PP.", ".L.."};
    static constexpr uint32_t kPetals[4] = {kWhite, kGoldenFizz, kPlum, kLightSteel};
    for (int k = 0; k < 3; ++k) {
        const uint32_t s = Hash(p.cx, p.cy, 22 + k);
        const int fx = 1 + int(s % 11), fy = 1 + int((s >> 4) % 10);
        const int dx = p.lx - fx, dy = p.ly - fy;
        if (dx < 0 || dy < 0 || dx >= 4 || dy >= 5) continue;
        const uint32_t petal = kPetals[(s >> 9) % 4];
        switch (kBloom[dy][dx]) {
            case 'P':
                return petal;
            case 'H':
                return petal == kGoldenFizz ? kTahitiGold : kGoldenFizz;
            case 'L':
                return kDell;
            default:
                break;
        }
    }
    return under;
}

uint32_t GrassDetail(const Place& p, uint32_t under) {
    const uint32_t h = Hash(p.cx, p.cy, 31);
    switch (h % 13) {
        case 0: {  // a pebble
            const int dx = p.lx - 6, dy = p.ly - 9;
            if (dy == 0 && dx >= 0 && dx <= 2) return kHeather;
            if (dy == 1 && dx >= 0 && dx <= 2) return kTopaz;
            if (dy == -1 && dx == 1) return kLightSteel;
            break;
        }
        case 1: {  // a tall tuft
            const int dx = p.lx - 8, dy = p.ly - 6;
            if ((dx == -2 && (dy == 1 || dy == 2)) || (dx == 0 && dy >= 0 && dy <= 2) ||
                (dx == 2 && (dy == 1 || dy == 2)))
                return kDell;
            if (dx == 0 && dy == -1) return kAtlantis;
            break;
        }
        case 2: {  // a single flower
            const int dx = p.lx - 10, dy = p.ly - 5;
            if (dx == 0 && dy == 0) return kGoldenFizz;
            if (std::abs(dx) + std::abs(dy) == 1) return kWhite;
            break;
        }
        default:
            break;
    }
    return under;
}

uint32_t DirtAt(int px, int py) {
    const int x = px & (kPeriod - 1), y = py & (kPeriod - 1);
    const uint32_t h = Hash(x, y, 41);
    if (h % 29 == 0) return kRope;
    if (h % 31 == 0) return kPancho;
    for (int k = 0; k < 4; ++k) {  // pebbles
        const uint32_t s = Hash(k, 2, 42);
        const int tx = int(s % kPeriod), ty = int((s >> 8) % kPeriod);
        if (y == ty && (x == tx || x == (tx + 1) % kPeriod)) return kRope;
        if (y == (ty + kPeriod - 1) % kPeriod && x == tx) return kPancho;
    }
    return kTwine;
}

uint32_t WaterAt(int px, int py) {
    const int x = px & (kPeriod - 1), y = py & (kPeriod - 1);
    // Little wave marks, each a short light arc.
    for (int k = 0; k < 5; ++k) {
        const uint32_t s = Hash(k, 3, 51);
        const int tx = int(s % kPeriod), ty = int((s >> 8) % kPeriod);
        const int dx = (x - tx + kPeriod) % kPeriod, dy = (y - ty + kPeriod) % kPeriod;
        if (dy == 0 && dx >= 1 && dx <= 3) return kCornflower;
        if (dy == 1 && (dx == 0 || dx == 4)) return kCornflower;
    }
    if (Hash(x, y, 52) % 97 == 0) return kLightSteel;
    return kRoyalBlue;
}

uint32_t ForestAt(int px, int py) {
    // Overlapping round crowns seen from above.
    const int x = px & (kPeriod - 1), y = py & (kPeriod - 1);
    static constexpr int kCrowns[][3] = {{6, 6, 9},  {22, 4, 9},  {14, 17, 10}, {30, 18, 9},
                                         {2, 26, 8}, {22, 29, 9}, {-2, 14, 8}};
    uint32_t color = kOpal;  // deep gaps between the crowns
    for (const auto& c : kCrowns) {
        for (int wx = -1; wx <= 1; ++wx) {
            for (int wy = -1; wy <= 1; ++wy) {
                const double dx = x - (c[0] + wx * kPeriod), dy = y - (c[1] + wy * kPeriod);
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < c[2]) {
                    const double light = (-dx - dy) / c[2];
                    color = d > c[2] - 1.2 ? kDell
                            : light > 0.9  ? kChristi
                            : light > 0.1  ? kElfGreen
                                           : kDell;
                }
            }
        }
    }
    return color;
}

uint32_t FlagstoneAt(const Place& p, bool dark) {
    // Square stones of 16 pixels, each row shifted by half a stone; lit on
    // their top and left edges, shaded on the others.
    const int row = p.py >> 4, shifted = p.px + ((row & 1) ? 8 : 0);
    const int sx = shifted & 15, sy = p.py & 15;
    const uint32_t h = Hash(shifted >> 4, row, 61);
    const uint32_t grout = dark ? kLoulou : kSmokey;
    if (sx == 15 || sy == 15) return grout;
    if (sx == 14 || sy == 14) return dark ? kLoulou : kDimGray;
    if (sx == 0 || sy == 0) return dark ? kDimGray : kHeather;
    if (dark && h % 4 == 0 && sy == 7 && sx > 3 && sx < 12) return sx % 3 ? kTahitiGold : kBrown;
    if (!dark && h % 6 == 0 && sx == 6 && sy > 3 && sy < 9) return kDimGray;
    if (!dark && h % 6 == 1 && sy == 9 && sx > 4 && sx < 10) return kDimGray;
    if (dark) return h % 3 == 0 ? kDimGray : kSmokey;
    return h % 4 == 0 ? kHeather : kTopaz;
}

// A cliff face of rough stones: each pixel belongs to the nearest of a
// jittered grid of points; stones are lit up-left and split by dark cracks,
// with the grass of the top hanging over the lip.
uint32_t CliffFaceAt(const Place& p) {
    // The brink lit over a face in shadow, darkest at its foot.
    const int fy = p.faceY;
    if (fy <= 1) return kAtlantis;
    if (fy == 2) return kValhalla;
    if (fy >= kFaceHeight - 3) return kLoulou;
    constexpr int kGrid = 8;  // four stones to the texture period
    const double x = p.px, y = fy;
    const int gx = int(std::floor(x / kGrid)), gy = int(std::floor(y / kGrid));
    double best = 1e9, second = 1e9, bestDx = 0, bestDy = 0;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = gx + ox, cy = gy + oy;
            const uint32_t h = Hash(((cx % 4) + 4) % 4, cy, 74);
            const double px = (cx + 0.5) * kGrid + (int(h % 5) - 2),
                         py = (cy + 0.5) * kGrid + (int((h >> 4) % 5) - 2);
            const double dx = x - px, dy = y - py, d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                second = best;
                best = d;
                bestDx = dx;
                bestDy = dy;
            } else if (d < second) {
                second = d;
            }
        }
    }
    if (second - best < 1.3) return kLoulou;
    const double lit = bestDx + bestDy;
    const bool low = fy > kFaceHeight - 10;
    if (lit < -4.5) return low ? kOiledCedar : kRope;
    if (lit > 3.5) return kLoulou;
    return kOiledCedar;
}

uint32_t WallFaceAt(const Place& p) {
    // Bricks of 8 x 4 in running bond, with a cap course on top.
    const int fy = p.faceY;
    // Battlements along the top: merlons of 8 pixels with dark gaps between.
    if (fy < 7) {
        const int mx = p.px & 15;
        if (mx >= 10) return fy < 5 ? kValhalla : kSmokey;
        if (mx == 0 || fy == 0) return kLightSteel;
        if (mx == 9 || fy == 6) return kSmokey;
        return fy < 2 ? kHeather : kTopaz;
    }
    if (fy >= kFaceHeight - 2) return kValhalla;
    const int row = p.py >> 2, bx = (p.px + ((row & 1) ? 4 : 0)) & 7, by = p.py & 3;
    if (by == 3 || bx == 7) return kSmokey;
    if (by == 0 || bx == 0) return fy > kFaceHeight - 12 ? kTopaz : kHeather;
    return fy > kFaceHeight - 12 ? kDimGray : kTopaz;
}

uint32_t WallTopAt(const Place& p) {
    // Cap stones of 16 x 8 in running bond.
    const int row = p.py >> 3, sx = (p.px + ((row & 1) ? 8 : 0)) & 15, sy = p.py & 7;
    if (sx == 15 || sy == 7) return kValhalla;
    if (sy == 0 || sx == 0) return kDimGray;
    return kSmokey;
}

// The grass shown where a kind's quarter gives way to the outside.
uint32_t Grassland(const Place& p) {
    uint32_t c = LawnAt(p.px, p.py, p.mossy);
    if (p.ground == Ground::Flowers)
        c = FlowerAt(p, c);
    else if (p.ground == Ground::Grass)
        c = GrassDetail(p, c);
    return c;
}

uint32_t Shade(const Place& p) {
    switch (p.ground) {
        case Ground::Grass:
        case Ground::Moss:
        case Ground::Flowers:
            return Grassland(p);
        case Ground::Path: {
            const double e = p.edge + 0.8 * Wobble(p.px, p.py, 1);
            if (e < 1.5) return LawnAt(p.px, p.py, p.mossy);
            if (e < 2.5) return kDell;
            if (e < 3.5) return kStinger;
            return DirtAt(p.px, p.py);
        }
        case Ground::Water: {
            const double e = p.edge + 0.6 * Wobble(p.px, p.py, 2);
            if (e < 1.0) return LawnAt(p.px, p.py, p.mossy);
            if (p.northEdge && e < 5.0) return e < 2.0 ? kDell : e < 4.0 ? kRope : kOiledCedar;
            if (e < 2.0) return kElfGreen;
            if (e < 3.0) return kLightSteel;
            if (e < 4.0) return kViking;
            return WaterAt(p.px, p.py);
        }
        case Ground::Bridge:
            return kRope;  // drawn by BridgeAt
        case Ground::Floor:
        case Ground::Lair: {
            const double e = p.edge;
            if (e < 1.5) return LawnAt(p.px, p.py, p.mossy);
            if (e < 2.5) return kDell;
            if (e < 3.5) return kSmokey;
            return FlagstoneAt(p, p.scorched);
        }
        case Ground::Rock: {  // a raised meadow: grass on top, the cliff below it
            const double e = p.edge + 0.5 * Wobble(p.px, p.py, 3);
            if (e < 1.0) return LawnAt(p.px, p.py, p.mossy);
            if (e < 2.0) return kValhalla;
            if (p.faceY >= 0) return CliffFaceAt(p);
            // Lit from the top left: a bright rim on the upper and left brinks,
            // a shaded one on the others.
            if (e < 4.0) return p.litEdge ? kAtlantis : kDell;
            return GrassDetail(p, LawnAt(p.px, p.py, p.mossy));
        }
        case Ground::Wall: {
            if (p.edge < 1.0) return kValhalla;
            if (p.faceY >= 0) return WallFaceAt(p);
            return WallTopAt(p);
        }
        case Ground::Carpet: {  // a red runner with a gold border, lying on flagstones
            if (p.edge < 1.0) return FlagstoneAt(p, false);
            if (p.edge < 2.0) return kValhalla;
            if (p.edge < 3.0) return kGoldenFizz;
            if (p.edge < 4.0) return kTahitiGold;
            // Diamonds of 16 pixels, one to a cell.
            const int dx = std::abs(p.lx - 8), dy = std::abs(p.ly - 8);
            if (dx + dy == 5) return kMandy;
            if (dx + dy < 2) return kTahitiGold;
            return (p.py & 1) && (p.px & 3) == 0 ? kLoulou : kBrown;
        }
        case Ground::Forest: {
            const double e = p.edge + 1.5 * Wobble(p.px, p.py, 4);
            if (e < 1.5) return LawnAt(p.px, p.py, p.mossy);
            if (e < 2.5) return kOpal;
            return ForestAt(p.px, p.py);
        }
    }
    return kChristi;
}

// How deep a pixel lies inside a kind of ground, in pixels (negative
// outside): the kind's cells averaged over a box round the pixel, so that
// the edges of lakes, paths and woods run in smooth curves across the cells.
class Depth {
public:
    Depth(const StageDesign& d, bool (*member)(Ground), int radius) : radius_(radius) {
        const int w = kWorldWidth + 1;
        sums_.assign(size_t(w) * (kWorldHeight + 1), 0);
        for (int y = 0; y < kWorldHeight; ++y) {
            int row = 0;
            for (int x = 0; x < kWorldWidth; ++x) {
                row += member(d.At(x / kCell, y / kCell)) ? 1 : 0;
                sums_[size_t(y + 1) * w + x + 1] = sums_[size_t(y) * w + x + 1] + row;
            }
        }
    }
    double At(int px, int py) const {
        const int w = kWorldWidth + 1;
        const int x0 = std::max(0, px - radius_), x1 = std::min(kWorldWidth, px + radius_ + 1);
        const int y0 = std::max(0, py - radius_), y1 = std::min(kWorldHeight, py + radius_ + 1);
        const int inside = sums_[size_t(y1) * w + x1] - sums_[size_t(y0) * w + x1] -
                           sums_[size_t(y1) * w + x0] + sums_[size_t(y0) * w + x0];
        const double f = double(inside) / ((x1 - x0) * (y1 - y0));
        return (f - 0.5) * (2 * radius_ + 1);
    }

private:
    int radius_;
    std::vector<int> sums_;
};

bool WaterLike(Ground g) {
    return g == Ground::Water || g == Ground::Bridge;
}
bool PathLike(Ground g) {
    return g == Ground::Path || g == Ground::Bridge;
}
bool ForestLike(Ground g) {
    return g == Ground::Forest;
}

// Grass, paths, water and woods are painted from their depths, whatever the
// cell's own kind among them: the deepest kind that shows wins the pixel.
bool Smooth(Ground g) {
    return g == Ground::Grass || g == Ground::Flowers || g == Ground::Moss || g == Ground::Path ||
           g == Ground::Water || g == Ground::Forest;
}

// Bridges get their own pass: planks across the way, rails along its sides.
uint32_t BridgeAt(const StageDesign& d, const Place& p) {
    auto way = [](Ground g) { return g == Ground::Bridge || g == Ground::Path; };
    const bool vertical = way(d.At(p.cx, p.cy - 1)) || way(d.At(p.cx, p.cy + 1));
    const int along = vertical ? p.ly : p.lx;   // along the way
    const int across = vertical ? p.lx : p.ly;  // across it
    const bool railLow = vertical ? !way(d.At(p.cx - 1, p.cy)) : !way(d.At(p.cx, p.cy - 1));
    const bool railHigh = vertical ? !way(d.At(p.cx + 1, p.cy)) : !way(d.At(p.cx, p.cy + 1));
    if (railLow && across <= 2)
        return across == 0 ? kValhalla : (along % 8 == 0 ? kValhalla : kRope);
    if (railHigh && across >= 13)
        return across == 15 ? kValhalla : (along % 8 == 0 ? kValhalla : kOiledCedar);
    if (along % 4 == 3) return kOiledCedar;
    if (along % 4 == 0) return kTwine;
    return (Hash(p.px >> 2, p.py >> 2, 81) % 5 == 0) ? kStinger : kRope;
}

Place Locate(const StageDesign& d, int px, int py) {
    Place p{};
    p.px = px;
    p.py = py;
    p.cx = px / kCell;
    p.cy = py / kCell;
    p.lx = px % kCell;
    p.ly = py % kCell;
    p.ground = d.At(p.cx, p.cy);
    const int qx = p.lx >= 8 ? 1 : -1, qy = p.ly >= 8 ? 1 : -1;
    const bool sH = Joins(p.ground, d.At(p.cx + qx, p.cy));
    const bool sV = Joins(p.ground, d.At(p.cx, p.cy + qy));
    const bool sD = Joins(p.ground, d.At(p.cx + qx, p.cy + qy));
    const double dh = qx < 0 ? p.lx + 0.5 : kCell - (p.lx + 0.5);
    const double dv = qy < 0 ? p.ly + 0.5 : kCell - (p.ly + 0.5);
    constexpr double kRadius = 4.0;  // outer corners of walls, cliffs and floors
    if (!sH && !sV) {
        p.edge = (dh < kRadius && dv < kRadius) ? kRadius - std::hypot(kRadius - dh, kRadius - dv)
                                                : std::min(dh, dv);
        p.litEdge = dh < dv ? qx < 0 : qy < 0;
    } else if (!sH) {
        p.edge = dh;
        p.litEdge = qx < 0;
    } else if (!sV) {
        p.edge = dv;
        p.litEdge = qy < 0;
    } else if (!sD) {
        p.edge = std::hypot(dh, dv);
        p.litEdge = dh < dv ? qx < 0 : qy < 0;
    } else {
        p.edge = 99.0;
    }
    p.faceY = -1;
    if (p.ground == Ground::Rock || p.ground == Ground::Wall) {
        for (int k = 1; k <= kFaceCells; ++k) {
            if (d.At(p.cx, p.cy + k) != p.ground) {
                p.faceY = (kFaceCells - k) * kCell + p.ly;
                break;
            }
        }
    }
    return p;
}

// The ground a shadow falls on, one shade darker.
uint32_t Darker(uint32_t c) {
    static const std::map<uint32_t, uint32_t> kDarker = {
        {kChristi, kDell},          {kAtlantis, kChristi},     {kDell, kOpal},
        {kElfGreen, kDell},         {kTwine, kRope},           {kPancho, kTwine},
        {kRope, kOiledCedar},       {kStinger, kRope},         {kTopaz, kSmokey},
        {kHeather, kTopaz},         {kLightSteel, kHeather},   {kDimGray, kSmokey},
        {kSmokey, kLoulou},         {kWhite, kLightSteel},     {kGoldenFizz, kStinger},
        {kPlum, kClairvoyant},      {kRainForest, kVerdigris}, {kVerdigris, kOpal},
        {kRoyalBlue, kDeepKoamaru}, {kCornflower, kRoyalBlue}, {kTahitiGold, kRope},
        {kOpal, kValhalla},
    };
    auto it = kDarker.find(c);
    return it == kDarker.end() ? c : it->second;
}

struct TileKey {
    std::array<uint32_t, kTile * kTile> px;
    bool operator==(const TileKey&) const = default;
};
struct TileKeyHash {
    size_t operator()(const TileKey& k) const {
        size_t h = 1469598103934665603ull;
        for (uint32_t v : k.px) h = (h ^ v) * 1099511628211ull;
        return h;
    }
};

}  // namespace

// Opaque pixels a tile needs under a prop to block: most props; a small
// prop's base.
constexpr int kPropCoverage = 20, kBaseCoverage = 6;

WorldMap BuildWorld(const StageDesign& design) {
    WorldMap world;
    world.pixels.resize(size_t(kWorldWidth) * kWorldHeight);
    world.blocked.assign(size_t(kTilesX) * kTilesY, 0);
    const Depth water(design, WaterLike, 10), path(design, PathLike, 6),
        forest(design, ForestLike, 10);
    const Depth moss(
        design, [](Ground g) { return g == Ground::Moss; }, 8);
    const Depth lair(
        design, [](Ground g) { return g == Ground::Lair; }, 8);
    std::vector<int> drawnSolid(size_t(kTilesX) * kTilesY, 0);  // water or woods pixels per tile
    for (int py = 0; py < kWorldHeight; ++py) {
        for (int px = 0; px < kWorldWidth; ++px) {
            Place p = Locate(design, px, py);
            p.mossy = moss.At(px, py) > 0;
            p.scorched = lair.At(px, py) > 0;
            uint32_t& out = world.pixels[size_t(py) * kWorldWidth + px];
            if (p.ground == Ground::Bridge) {
                out = BridgeAt(design, p);
                continue;
            }
            if (!Smooth(p.ground)) {
                out = Shade(p);
                continue;
            }
            const double depths[3] = {water.At(px, py), forest.At(px, py), path.At(px, py)};
            constexpr Ground kinds[3] = {Ground::Water, Ground::Forest, Ground::Path};
            int best = 0;
            for (int k = 1; k < 3; ++k)
                if (depths[k] > depths[best]) best = k;
            if (depths[best] <= 0.0) {
                if (p.ground != Ground::Flowers && p.ground != Ground::Moss)
                    p.ground = Ground::Grass;
                out = Shade(p);
                continue;
            }
            p.ground = kinds[best];
            p.edge = depths[best];
            if (Solid(p.ground)) ++drawnSolid[size_t(py / kTile) * kTilesX + px / kTile];
            if (kinds[best] == Ground::Water) {
                // The bank shows as a little earth wall where the shore lies above.
                const double up = water.At(px, py - 3), down = water.At(px, py + 3);
                const double left = water.At(px - 3, py), right = water.At(px + 3, py);
                p.northEdge = down - up > std::abs(right - left) + 0.5;
            }
            out = Shade(p);
        }
    }
    // Smooth grounds block where water or woods are drawn, the others by cell.
    for (int ty = 0; ty < kTilesY; ++ty) {
        for (int tx = 0; tx < kTilesX; ++tx) {
            const size_t at = size_t(ty) * kTilesX + tx;
            const Ground g = design.At(tx / 2, ty / 2);
            if (Smooth(g) ? drawnSolid[at] * 2 >= kTile * kTile : Solid(g)) world.blocked[at] = 1;
        }
    }

    // Props, back to front, so that a lower one covers the one behind it.
    std::vector<PropPlacement> props = design.props;
    std::stable_sort(props.begin(), props.end(),
                     [](const PropPlacement& a, const PropPlacement& b) {
                         return a.cellY != b.cellY ? a.cellY < b.cellY : a.cellX < b.cellX;
                     });
    std::vector<uint8_t> propTouched(size_t(kTilesX) * kTilesY, 0);
    for (const PropPlacement& placement : props) {
        const PropSprite& sprite = GetPropSprite(placement.prop);
        const int left = placement.cellX * kCell, top = placement.cellY * kCell;
        // Opaque pixels per tile under the sprite, from its top-left tile.
        const int spanX = sprite.width / kTile + 1, spanY = sprite.height / kTile + 1;
        std::vector<int> coverage(size_t(spanX) * spanY, 0);
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                const int wx = left + x, wy = top + y;
                if (wx < 0 || wy < 0 || wx >= kWorldWidth || wy >= kWorldHeight) continue;
                const uint8_t kind = sprite.mask[size_t(y) * sprite.width + x];
                uint32_t& out = world.pixels[size_t(wy) * kWorldWidth + wx];
                if (kind != PropSprite::kClear)
                    propTouched[size_t(wy / kTile) * kTilesX + wx / kTile] = 1;
                if (kind == PropSprite::kShadow) out = Darker(out);
                if (kind != PropSprite::kSolid) continue;
                out = sprite.rgb[size_t(y) * sprite.width + x];
                ++coverage[size_t(wy / kTile - top / kTile) * spanX + wx / kTile - left / kTile];
            }
        }
        // A small prop blocks its base only, however little of a tile it
        // covers there, so she walks round it without catching on its top.
        const int minimum = sprite.baseFrom > 0 ? kBaseCoverage : kPropCoverage;
        for (int ty = sprite.baseFrom / kTile; ty < spanY; ++ty)
            for (int tx = 0; tx < spanX; ++tx)
                if (sprite.blocks && coverage[size_t(ty) * spanX + tx] >= minimum &&
                    top / kTile + ty < kTilesY && left / kTile + tx < kTilesX)
                    world.blocked[size_t(top / kTile + ty) * kTilesX + left / kTile + tx] = 1;
    }

    // Cut the world into tiles; tile 0 is plain grass, so an empty map is a
    // meadow. The sheet lists the tiles by the ground they were first cut
    // from, props last, so that it reads as a tile set.
    std::unordered_map<TileKey, int, TileKeyHash> index;
    std::vector<TileKey> unique;
    std::vector<int> order;  // sort key of each unique tile
    auto intern = [&](const TileKey& key, int sortKey) {
        auto [it, added] = index.try_emplace(key, int(unique.size()));
        if (added) {
            unique.push_back(key);
            order.push_back(sortKey);
        }
        return it->second;
    };
    TileKey grass;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) grass.px[size_t(y) * kTile + x] = GrassAt(x, y);
    intern(grass, -1);
    world.tiles.resize(size_t(kTilesX) * kTilesY);
    for (int ty = 0; ty < kTilesY; ++ty) {
        for (int tx = 0; tx < kTilesX; ++tx) {
            TileKey key;
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x)
                    key.px[size_t(y) * kTile + x] =
                        world.pixels[size_t(ty * kTile + y) * kWorldWidth + tx * kTile + x];
            const size_t at = size_t(ty) * kTilesX + tx;
            const int sortKey = propTouched[at] ? 100 : int(design.At(tx / 2, ty / 2));
            world.tiles[at] = intern(key, sortKey);
        }
    }
    std::vector<int> sorted(unique.size());
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = int(i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return order[size_t(a)] < order[size_t(b)]; });
    std::vector<int> remap(unique.size());
    for (size_t i = 0; i < sorted.size(); ++i) remap[size_t(sorted[i])] = int(i);
    for (int& t : world.tiles) t = remap[size_t(t)];
    std::vector<TileKey> byKind;
    byKind.reserve(sorted.size());
    for (int i : sorted) byKind.push_back(unique[size_t(i)]);
    unique.swap(byKind);
    const int rows = int((unique.size() + kTilesPerSheetRow - 1) / kTilesPerSheetRow);
    const int sheetWidth = kTilesPerSheetRow * kTile;
    world.sheetHeight = rows * kTile;
    world.sheet.assign(size_t(sheetWidth) * world.sheetHeight, 0);
    for (int t = 0; t < rows * kTilesPerSheetRow; ++t) {
        const TileKey& key = t < int(unique.size()) ? unique[size_t(t)] : unique[0];
        const int left = (t % kTilesPerSheetRow) * kTile, top = (t / kTilesPerSheetRow) * kTile;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                world.sheet[size_t(top + y) * sheetWidth + left + x] =
                    key.px[size_t(y) * kTile + x];
    }
    return world;
}

}  // namespace gen
