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
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(salt) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Cliffs and walls show a face this many cells tall on their lower side.
constexpr int kFaceCells = 3, kFaceHeight = kFaceCells * kCell;

// Textures repeat every 32 pixels, so the tiles cut from them repeat too.
constexpr int kPeriod = 32;

// A smooth wobble in [-1, 1] with the texture period, to roughen edges.
double Wobble(int px, int py, int salt) {
    const double a = 2 * M_PI * (px & (kPeriod - 1)) / kPeriod;
    const double b = 2 * M_PI * (py & (kPeriod - 1)) / kPeriod;
    const double s = (salt % 3) + 1;
    return 0.5 * std::sin(a * s + 2 * b + salt) + 0.5 * std::cos(3 * a - b * s + salt * 0.7);
}

bool Joins(Ground self, Ground other) {
    auto grassy = [](Ground g) { return g == Ground::Grass || g == Ground::Flowers; };
    switch (self) {
    case Ground::Grass:
    case Ground::Flowers: return grassy(other);
    case Ground::Path: return other == Ground::Path || other == Ground::Bridge;
    case Ground::Water: return other == Ground::Water || other == Ground::Bridge;
    case Ground::Bridge: return other == Ground::Bridge || other == Ground::Path;
    case Ground::Floor:
    case Ground::Lair:
        return other == Ground::Floor || other == Ground::Lair || other == Ground::Wall ||
               other == Ground::Carpet;
    default: return other == self;
    }
}

bool Solid(Ground g) {
    return g == Ground::Water || g == Ground::Rock || g == Ground::Wall || g == Ground::Forest;
}

// What a pixel knows of its place: the cell's kind, how far the pixel is from
// the nearest other kind in its quarter of the cell, and on which side that is.
struct Place {
    int px, py;      // world pixel
    int lx, ly;      // pixel within its 16-pixel cell
    int cx, cy;      // cell
    Ground ground;
    double edge;     // distance to another kind (large inside)
    bool northEdge;  // the nearest other kind lies above
    int faceY;       // raised kinds: height within their face, or -1 on top
};

uint32_t GrassAt(int px, int py) {
    const int x = px & (kPeriod - 1), y = py & (kPeriod - 1);
    // Tufts: small "v" marks at fixed places of the period.
    for (int k = 0; k < 7; ++k) {
        const uint32_t h = Hash(k, 0, 11);
        const int tx = int(h % kPeriod), ty = int((h >> 8) % kPeriod);
        const int dx = (x - tx + kPeriod) % kPeriod, dy = (y - ty + kPeriod) % kPeriod;
        if ((dx == 0 || dx == 2) && dy == 0) return kDell;
        if (dx == 1 && dy == 1) return kDell;
        if (dx == 1 && dy == 0 && (k & 1)) return kAtlantis;
    }
    for (int k = 0; k < 5; ++k) {
        const uint32_t h = Hash(k, 1, 12);
        const int tx = int(h % kPeriod), ty = int((h >> 8) % kPeriod);
        if (x == tx && y == ty) return kAtlantis;
    }
    return kChristi;
}

// Flowers and small details scattered over the grass by cell.
uint32_t FlowerAt(const Place& p, uint32_t under) {
    const uint32_t h = Hash(p.cx, p.cy, 21);
    static constexpr uint32_t kPetals[4] = {kWhite, kGoldenFizz, kPlum, kLightSteel};
    for (int k = 0; k < 3; ++k) {
        const int fx = 3 + int((h >> (k * 6)) % 10), fy = 3 + int((h >> (k * 6 + 3)) % 10);
        const int dx = p.lx - fx, dy = p.ly - fy;
        const uint32_t petal = kPetals[(h >> (20 + k * 2)) % 4];
        if (dx == 0 && dy == 0) return petal == kGoldenFizz ? kTahitiGold : kGoldenFizz;
        if (std::abs(dx) + std::abs(dy) == 1) return petal;
        if (dx == 0 && dy == 2) return kDell;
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
    default: break;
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
    static constexpr int kCrowns[][3] = {{6, 6, 9}, {22, 4, 9}, {14, 17, 10}, {30, 18, 9},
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
    // Stones of 16 x 8 in running bond, one stone a half cell.
    const int row = p.py >> 3, sx = (p.px + ((row & 1) ? 8 : 0)) & 15, sy = p.py & 7;
    const uint32_t h = Hash((p.px + ((row & 1) ? 8 : 0)) >> 4, row, 61);
    const uint32_t grout = dark ? kLoulou : kSmokey;
    const uint32_t face = dark ? kSmokey : (h % 5 == 0 ? kDimGray : kTopaz);
    const uint32_t light = dark ? kDimGray : kHeather;
    if (sx == 15 || sy == 7) return grout;
    if (sx == 0 || sy == 0) return light;
    if (dark && h % 5 == 0 && sy == 3 && sx > 3 && sx < 11) return sx % 3 ? kTahitiGold : kBrown;
    if (!dark && h % 7 == 0 && sx == 5 && sy > 2 && sy < 6) return kDimGray;
    return face;
}

// A cliff face of rough stones: each pixel belongs to the nearest of a
// jittered grid of points; stones are lit up-left and split by dark cracks,
// with the grass of the top hanging over the lip.
uint32_t CliffFaceAt(const Place& p) {
    const int fy = p.faceY;
    if (fy == 0) return kDell;
    if (fy == 1) return kOiledCedar;
    if (fy >= kFaceHeight - 1) return kLoulou;
    constexpr int kGrid = 9;
    const double x = p.px, y = fy;
    const int gx = int(std::floor(x / kGrid)), gy = int(std::floor(y / kGrid));
    double best = 1e9, second = 1e9, bestDx = 0, bestDy = 0;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = gx + ox, cy = gy + oy;
            const uint32_t h = Hash(((cx % 64) + 64) % 64, cy, 74);
            const double px = (cx + 0.5) * kGrid + (int(h % 7) - 3), py = (cy + 0.5) * kGrid + (int((h >> 4) % 5) - 2);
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
    if (lit < -4.5) return low ? kRope : kTwine;
    if (lit > 3.5) return kOiledCedar;
    return low ? kOiledCedar : kRope;
}

uint32_t WallFaceAt(const Place& p) {
    // Bricks of 8 x 4 in running bond, with a cap course on top.
    const int fy = p.faceY;
    if (fy <= 1) return kHeather;
    if (fy == 2) return kSmokey;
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
    uint32_t c = GrassAt(p.px, p.py);
    if (p.ground == Ground::Flowers) c = FlowerAt(p, c);
    else if (p.ground == Ground::Grass) c = GrassDetail(p, c);
    return c;
}

uint32_t Shade(const Place& p) {
    switch (p.ground) {
    case Ground::Grass:
    case Ground::Flowers: return Grassland(p);
    case Ground::Path: {
        const double e = p.edge + 0.8 * Wobble(p.px, p.py, 1);
        if (e < 1.5) return GrassAt(p.px, p.py);
        if (e < 2.5) return kDell;
        if (e < 3.5) return kStinger;
        return DirtAt(p.px, p.py);
    }
    case Ground::Water: {
        const double e = p.edge + 0.6 * Wobble(p.px, p.py, 2);
        if (e < 1.0) return GrassAt(p.px, p.py);
        if (p.northEdge && e < 5.0) return e < 2.0 ? kDell : e < 4.0 ? kRope : kOiledCedar;
        if (e < 2.0) return kElfGreen;
        if (e < 3.0) return kLightSteel;
        if (e < 4.0) return kViking;
        return WaterAt(p.px, p.py);
    }
    case Ground::Bridge: return kRope;  // drawn by BridgeAt
    case Ground::Floor:
    case Ground::Lair: {
        const double e = p.edge;
        if (e < 1.5) return GrassAt(p.px, p.py);
        if (e < 2.5) return kDell;
        if (e < 3.5) return kSmokey;
        return FlagstoneAt(p, p.ground == Ground::Lair);
    }
    case Ground::Rock: {  // a raised meadow: grass on top, the cliff below it
        const double e = p.edge + 0.5 * Wobble(p.px, p.py, 3);
        if (e < 1.0) return GrassAt(p.px, p.py);
        if (e < 2.0) return kValhalla;
        if (p.faceY >= 0) return CliffFaceAt(p);
        if (e < 3.0) return kAtlantis;
        return GrassDetail(p, GrassAt(p.px, p.py));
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
        if (e < 1.5) return GrassAt(p.px, p.py);
        if (e < 2.5) return kOpal;
        return ForestAt(p.px, p.py);
    }
    }
    return kChristi;
}

// Bridges get their own pass: planks across the way, rails along its sides.
uint32_t BridgeAt(const StageDesign& d, const Place& p) {
    auto way = [](Ground g) { return g == Ground::Bridge || g == Ground::Path; };
    const bool vertical = way(d.At(p.cx, p.cy - 1)) || way(d.At(p.cx, p.cy + 1));
    const int along = vertical ? p.ly : p.lx;     // along the way
    const int across = vertical ? p.lx : p.ly;    // across it
    const bool railLow = vertical ? !way(d.At(p.cx - 1, p.cy)) : !way(d.At(p.cx, p.cy - 1));
    const bool railHigh = vertical ? !way(d.At(p.cx + 1, p.cy)) : !way(d.At(p.cx, p.cy + 1));
    if (railLow && across <= 2) return across == 0 ? kValhalla : (along % 8 == 0 ? kValhalla : kRope);
    if (railHigh && across >= 13) return across == 15 ? kValhalla : (along % 8 == 0 ? kValhalla : kOiledCedar);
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
    const double kRadius = p.ground == Ground::Water || p.ground == Ground::Forest ? 8.0
                           : p.ground == Ground::Path                                ? 6.0
                                                                                     : 4.0;
    if (!sH && !sV) {
        p.edge = (dh < kRadius && dv < kRadius)
                     ? kRadius - std::hypot(kRadius - dh, kRadius - dv)
                     : std::min(dh, dv);
    } else if (!sH) {
        p.edge = dh;
    } else if (!sV) {
        p.edge = dv;
    } else if (!sD) {
        p.edge = std::hypot(dh, dv);
    } else {
        p.edge = 99.0;
    }
    const bool vertical = !sV && (sH || dv <= dh);
    p.northEdge = vertical && qy < 0;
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
        {kChristi, kDell},      {kAtlantis, kChristi},  {kDell, kOpal},
        {kElfGreen, kDell},     {kTwine, kRope},        {kPancho, kTwine},
        {kRope, kOiledCedar},   {kStinger, kRope},      {kTopaz, kSmokey},
        {kHeather, kTopaz},     {kLightSteel, kHeather}, {kDimGray, kSmokey},
        {kSmokey, kLoulou},     {kWhite, kLightSteel},  {kGoldenFizz, kStinger},
        {kPlum, kClairvoyant},  {kRoyalBlue, kDeepKoamaru}, {kCornflower, kRoyalBlue},
        {kTahitiGold, kRope},   {kOpal, kValhalla},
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

WorldMap BuildWorld(const StageDesign& design) {
    WorldMap world;
    world.pixels.resize(size_t(kWorldWidth) * kWorldHeight);
    world.blocked.assign(size_t(kTilesX) * kTilesY, 0);
    for (int py = 0; py < kWorldHeight; ++py) {
        for (int px = 0; px < kWorldWidth; ++px) {
            const Place p = Locate(design, px, py);
            world.pixels[size_t(py) * kWorldWidth + px] =
                p.ground == Ground::Bridge ? BridgeAt(design, p) : Shade(p);
        }
    }
    for (int ty = 0; ty < kTilesY; ++ty)
        for (int tx = 0; tx < kTilesX; ++tx)
            if (Solid(design.At(tx / 2, ty / 2))) world.blocked[size_t(ty) * kTilesX + tx] = 1;

    // Props, back to front, so that a lower one covers the one behind it.
    std::vector<PropPlacement> props = design.props;
    std::stable_sort(props.begin(), props.end(), [](const PropPlacement& a, const PropPlacement& b) {
        return a.cellY != b.cellY ? a.cellY < b.cellY : a.cellX < b.cellX;
    });
    for (const PropPlacement& placement : props) {
        const PropSprite& sprite = GetPropSprite(placement.prop);
        const int left = placement.cellX * kCell, top = placement.cellY * kCell;
        std::vector<int> coverage(size_t(kTilesX) * kTilesY, 0);
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                const int wx = left + x, wy = top + y;
                if (wx < 0 || wy < 0 || wx >= kWorldWidth || wy >= kWorldHeight) continue;
                const uint8_t kind = sprite.mask[size_t(y) * sprite.width + x];
                uint32_t& out = world.pixels[size_t(wy) * kWorldWidth + wx];
                if (kind == PropSprite::kShadow) out = Darker(out);
                if (kind != PropSprite::kSolid) continue;
                out = sprite.rgb[size_t(y) * sprite.width + x];
                ++coverage[size_t(wy / kTile) * kTilesX + wx / kTile];
            }
        }
        for (size_t t = 0; t < coverage.size(); ++t)
            if (coverage[t] >= 20) world.blocked[t] = 1;
    }

    // Cut the world into tiles; tile 0 is plain grass, so an empty map is a meadow.
    std::unordered_map<TileKey, int, TileKeyHash> index;
    std::vector<TileKey> unique;
    auto intern = [&](const TileKey& key) {
        auto [it, added] = index.try_emplace(key, int(unique.size()));
        if (added) unique.push_back(key);
        return it->second;
    };
    TileKey grass;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) grass.px[size_t(y) * kTile + x] = GrassAt(x, y);
    intern(grass);
    world.tiles.resize(size_t(kTilesX) * kTilesY);
    for (int ty = 0; ty < kTilesY; ++ty) {
        for (int tx = 0; tx < kTilesX; ++tx) {
            TileKey key;
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x)
                    key.px[size_t(y) * kTile + x] =
                        world.pixels[size_t(ty * kTile + y) * kWorldWidth + tx * kTile + x];
            world.tiles[size_t(ty) * kTilesX + tx] = intern(key);
        }
    }
    const int rows = int((unique.size() + kTilesPerSheetRow - 1) / kTilesPerSheetRow);
    const int sheetWidth = kTilesPerSheetRow * kTile;
    world.sheetHeight = rows * kTile;
    world.sheet.assign(size_t(sheetWidth) * world.sheetHeight, 0);
    for (int t = 0; t < rows * kTilesPerSheetRow; ++t) {
        const TileKey& key = t < int(unique.size()) ? unique[size_t(t)] : unique[0];
        const int left = (t % kTilesPerSheetRow) * kTile, top = (t / kTilesPerSheetRow) * kTile;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                world.sheet[size_t(top + y) * sheetWidth + left + x] = key.px[size_t(y) * kTile + x];
    }
    return world;
}

}  // namespace gen
