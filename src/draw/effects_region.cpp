// Effects on a rectangle of the back buffer itself, and the tunnel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/display.h"
#include "draw/drawing.h"
#include "draw/effects.h"
#include "draw/effects_internal.h"
#include "draw/sprites.h"
#include "platform/surface.h"

namespace voDraw {

namespace {

using effects::Pack5;
using effects::Trunc;

// A table larger than any screen is refused rather than allocated.
constexpr int kMaxTunnelSide = 4096;

// The back buffer locked for a rectangle that lies inside it; null otherwise.
platform::Surface* LockRegion(int x, int y, int width, int height) {
    // The bounds are tested before anything is locked, so a refused rectangle leaves no lock
    // behind. A rectangle that overlaps an edge is refused whole, not clipped.
    if (backSurface == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > backSurface->width || y + height > backSurface->height) {
        return nullptr;
    }
    // The lock can still fail and give null, so each caller tests the result. On success the
    // caller owns the lock and must release it on every way out.
    return effects::LockBack16();
}

// Per-channel average of four pixels, then the flagged channels fade by 1.
uint16_t Average4(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const bool decay[3]) {
    // Four channels of at most 31 sum to 124, so the shift gives 31 at most. It also drops the
    // remainder: 1 + 1 + 1 + 0 becomes 0, so repeated passes darken the picture slowly even with
    // no channel flagged.
    int r = (effects::R5(a) + effects::R5(b) + effects::R5(c) + effects::R5(d)) >> 2;
    int g = (effects::G5(a) + effects::G5(b) + effects::G5(c) + effects::G5(d)) >> 2;
    int bl = (effects::B5(a) + effects::B5(b) + effects::B5(c) + effects::B5(d)) >> 2;
    if (decay[0] && r > 0) --r;
    if (decay[1] && g > 0) --g;
    if (decay[2] && bl > 0) --bl;
    return Pack5(r, g, bl);
}

// Moves the picture up one row per call. Each step writes the row above the one it reads, going
// downwards, so the rows it reads are still unchanged. The top row, the bottom row and the outer
// columns are read at most, not written; a rectangle under three rows or columns is left as it is.
int Fire(const bool decay[3], int x, int y, int width, int height) {
    // The noise position and the run length outlive the call and are shared by FireDraw and
    // FireDrawRGB, so the flicker pattern goes on from one call to the next instead of repeating.
    static effects::NoiseWalk noise;
    static int run = 0;
    platform::Surface* back = LockRegion(x, y, width, height);
    if (back == nullptr) return 0;
    const int last = y + height - 1;
    for (int row = y + 2; row <= last; ++row) {
        uint16_t* above = effects::Row(back, row - 1);
        const uint16_t* here = effects::Row(back, row);
        // The bottom row has no row below inside the rectangle: it stands in.
        const uint16_t* below = effects::Row(back, std::min(row + 1, last));
        for (int col = x + 1; col <= x + width - 2; ++col) {
            ++run;
            // Pixels are blended until the run reaches the current noise entry; then one is copied
            // up unblended and the next entry sets a new run. With an entry of 3, two pixels are
            // blended and the third is copied; an entry of 0 copies at once.
            if (run < noise.Current()) {
                above[col] = Average4(here[col - 1], here[col + 1], above[col], below[col], decay);
            } else {
                above[col] = here[col];
                run = 0;
                noise.Next();
            }
        }
    }
    effects::Unlock(back);
    return 1;
}

// Works in place: the left neighbour and the row above already hold this pass's results, while the
// right neighbour and the row below hold old pixels. Colour therefore spreads further to the right
// and downwards within one call. A different loop order would change the look.
int Smoke(const bool decay[3], int x, int y, int width, int height) {
    platform::Surface* back = LockRegion(x, y, width, height);
    if (back == nullptr) return 0;
    // A border of one pixel is left out on each side, so the four neighbours always lie inside the
    // locked rectangle.
    for (int row = y + 1; row <= y + height - 2; ++row) {
        uint16_t* above = effects::Row(back, row - 1);
        uint16_t* here = effects::Row(back, row);
        uint16_t* below = effects::Row(back, row + 1);
        for (int col = x + 1; col <= x + width - 2; ++col) {
            here[col] = Average4(here[col - 1], here[col + 1], above[col], below[col], decay);
        }
    }
    effects::Unlock(back);
    return 1;
}

int Noise(const bool flags[3], int shift, int x, int y, int width, int height) {
    static effects::NoiseWalk noise;
    platform::Surface* back = LockRegion(x, y, width, height);
    if (back == nullptr) return 0;
    // The clamp keeps the shift count valid, since a negative one would be undefined. With a shift
    // of 4 an entry of 1 adds 16 and an entry of 2 already exceeds the channel range.
    shift = std::clamp(shift, 0, 4);
    for (int row = y; row < y + height; ++row) {
        uint16_t* line = effects::Row(back, row);
        for (int col = x; col < x + width; ++col) {
            // One noise value is taken per pixel and shared by the flagged channels, so with all
            // three flagged the speckle is grey. The walk advances even when no channel is
            // flagged. Pack5 limits the sum: 25 + 12 becomes 31.
            const int n = noise.Next() << shift;
            const uint16_t p = line[col];
            line[col] =
                Pack5(effects::R5(p) + (flags[0] ? n : 0), effects::G5(p) + (flags[1] ? n : 0),
                      effects::B5(p) + (flags[2] ? n : 0));
        }
    }
    effects::Unlock(back);
    return 1;
}

// Each pixel as a factor × factor block in object 0, then copied back.
int Zoom(int factor, int x, int y, int width, int height, int sparse) {
    // The enlarged picture is built in the buffer object because writing it straight to the back
    // buffer would overwrite pixels still to be read. It must fit that object in full, which is
    // checked before any lock is taken.
    platform::Surface* buffer = ObjectSurface(bufferObject);
    if (buffer == nullptr || width * factor > buffer->width || height * factor > buffer->height) {
        return 0;
    }
    platform::Surface* back = LockRegion(x, y, width, height);
    if (back == nullptr) return 0;
    platform::Surface* target = effects::LockObject16(bufferObject);
    if (target == nullptr) {
        // The back buffer is already locked here, so this exit has to release it.
        effects::Unlock(back);
        return 0;
    }
    // In sparse mode just the top-left part of each block is written: one pixel of four for factor
    // 2, a 2 × 2 corner of 4 × 4 for factor 4. The rest keeps what the buffer object held before,
    // and the final copy carries it along.
    const int written = sparse ? factor / 2 : factor;
    for (int row = 0; row < height; ++row) {
        const uint16_t* line = effects::Row(back, y + row) + x;
        for (int j = 0; j < written; ++j) {
            uint16_t* out = effects::Row(target, row * factor + j);
            for (int col = 0; col < width; ++col) {
                for (int i = 0; i < written; ++i) out[col * factor + i] = line[col];
            }
        }
    }
    // Both locks end before DrawOpaque, which copies between the same two surfaces. The result
    // grows right and down from (x, y), beyond the rectangle that LockRegion checked.
    effects::Unlock(target);
    effects::Unlock(back);
    DrawOpaque(x, y, bufferObject, 0, 0, factor * width, factor * height);
    return 1;
}

struct TunnelTable {
    int textureWidth = 0;
    int textureHeight = 0;
    int width = 0;
    int height = 0;
    std::vector<uint16_t> entries;  // u, v per entry, row by row
};
// Filled by BuildTunnelTable and read by TunnelDraw. Empty entries mean there is no table.
TunnelTable tunnel;

int Wrap(int value, int size) {
    // The remainder takes the sign of the value in C++, so size is added and the remainder taken
    // again: -1 with size 256 gives 255. The size must be positive.
    return ((value % size) + size) % size;
}

}  // namespace

int FireDraw(int x, int y, int width, int height) {
    const bool decay[3] = {false, false, false};
    return Fire(decay, x, y, width, height);
}

// The decay arguments are flags: any nonzero value fades its channel by one level per pass,
// whatever its size.
int FireDrawRGB(int decayR, int decayG, int decayB, int x, int y, int width, int height) {
    const bool decay[3] = {decayR != 0, decayG != 0, decayB != 0};
    return Fire(decay, x, y, width, height);
}

int SmokeDraw(int x, int y, int width, int height) {
    const bool decay[3] = {false, false, false};
    return Smoke(decay, x, y, width, height);
}

int SmokeDrawRGB(int decayR, int decayG, int decayB, int x, int y, int width, int height) {
    const bool decay[3] = {decayR != 0, decayG != 0, decayB != 0};
    return Smoke(decay, x, y, width, height);
}

int MosaicCircle(int centreX, int centreY, int radius, int block) {
    if (radius <= 0 || block <= 0) return 1;
    // The block grid starts at the clipped corner, so the blocks shift with the screen edge once
    // the circle crosses the left or top side.
    const int left = std::max(0, centreX - radius);
    const int top = std::max(0, centreY - radius);
    const int right = std::min(screenWidth, centreX + radius);
    const int bottom = std::min(screenHeight, centreY + radius);
    if (right <= left || bottom <= top) return 1;
    platform::Surface* back = LockRegion(left, top, right - left, bottom - top);
    if (back == nullptr) return 0;
    for (int by = top; by < bottom; by += block) {
        for (int bx = left; bx < right; bx += block) {
            // The block takes its top-left pixel's colour, even where that pixel lies outside the
            // circle. It is read before the block is painted, and earlier blocks don't reach it.
            const uint16_t colour = effects::Row(back, by)[bx];
            for (int py = by; py < std::min(by + block, bottom); ++py) {
                uint16_t* line = effects::Row(back, py);
                for (int px = bx; px < std::min(bx + block, right); ++px) {
                    const double dx = px - centreX;
                    const double dy = py - centreY;
                    if (Trunc(std::sqrt(dx * dx + dy * dy)) < radius) line[px] = colour;
                }
            }
        }
    }
    effects::Unlock(back);
    return 1;
}

int NoiseDraw(int shift, int x, int y, int width, int height) {
    const bool flags[3] = {true, true, true};
    return Noise(flags, shift, x, y, width, height);
}

int NoiseDrawRGB(int noiseR, int noiseG, int noiseB, int shift, int x, int y, int width,
                 int height) {
    const bool flags[3] = {noiseR != 0, noiseG != 0, noiseB != 0};
    return Noise(flags, shift, x, y, width, height);
}

int Zoom2(int x, int y, int width, int height, int sparse) {
    return Zoom(2, x, y, width, height, sparse);
}

int Zoom4(int x, int y, int width, int height, int sparse) {
    return Zoom(4, x, y, width, height, sparse);
}

void BuildTunnelTable(int textureWidth, int textureHeight, int tableWidth, int tableHeight,
                      int centreX, int centreY, int viewDivisor, int path, int measure, int depth) {
    // The old table goes first, so refused sizes leave an empty one and TunnelDraw then draws
    // nothing.
    tunnel = {};
    // Texture sides stop at 65536 because coordinates up to side - 1 are stored in 16 bits.
    if (textureWidth <= 0 || textureHeight <= 0 || tableWidth <= 0 || tableHeight <= 0 ||
        textureWidth > 65536 || textureHeight > 65536 || tableWidth > kMaxTunnelSide ||
        tableHeight > kMaxTunnelSide) {
        return;
    }
    tunnel.textureWidth = textureWidth;
    tunnel.textureHeight = textureHeight;
    tunnel.width = tableWidth;
    tunnel.height = tableHeight;
    tunnel.entries.assign(static_cast<size_t>(tableWidth) * tableHeight * 2, 0);
    const int w = tableWidth;
    const int h = tableHeight;
    double cx = centreX == -1 ? w / 2 : centreX;
    double cy = centreY == -1 ? h / 2 : centreY;
    int fov = viewDivisor == -1 ? 8 : viewDivisor;
    // The divisor splits a half turn into the viewing angle. At least 2 keeps half that angle at
    // 45 degrees or less, where the tangent is finite; a texture height of 256 then gives b = 128.
    fov = std::max(fov, 2);
    // Paths 1, 3 and 4 replace the centre given by the caller with a start value that moves by one
    // per row. Path 2 restarts cx at w on each row and moves it per column, so column j uses w - 1
    // - j.
    if (path == 1) cy = h;
    if (path == 3) cx = w;
    if (path == 4) cx = 0;
    const double b = textureHeight / (2 * std::tan(kPi / fov / 2));
    for (int i = 0; i < h; ++i) {
        if (path == 1) cy -= 1;
        if (path == 2) cx = w;
        if (path == 3) cx = std::max(0.0, cx - 1);
        if (path == 4) cx = std::min(static_cast<double>(w), cx + 1);
        for (int j = 0; j < w; ++j) {
            if (path == 2) cx -= 1;
            const double dx = j - cx;
            const double dy = i - cy;
            const double ax = std::fabs(dx);
            const double ay = std::fabs(dy);
            double distance = 0;
            switch (measure) {
                case 1:
                    distance = std::max(ax, ay);
                    break;
                case 2:
                    distance = (ax + ay) / 2;
                    break;
                case 3:
                    distance = std::min(ax, ay);
                    break;
                case 4:
                    distance = ax;
                    break;
                case 5:
                    distance = ay;
                    break;
                case 6:
                    distance = cx;
                    break;
                default:
                    distance = std::sqrt(dx * dx + dy * dy);
                    break;
            }
            double k = 0;
            // The first two scales add 1 to their divisor and so stay finite. Cases 3 to 5 divide
            // by zero where their measure is 0, which the finite test below catches.
            switch (depth) {
                case 1:
                    k = b / ((ay + 1) / 10);
                    break;
                case 2:
                    k = b / ((ax + 1) / 10);
                    break;
                case 3:
                    k = b / std::max(ax, ay);
                    break;
                case 4:
                    k = b / ((ax + ay) / 2);
                    break;
                case 5:
                    k = b / std::min(ax, ay);
                    break;
                default:
                    k = b / 32;
                    break;
            }
            k = std::fabs(k);
            // The angle from -pi to pi becomes -textureWidth / 2 to textureWidth / 2, and Wrap
            // moves the negative half up: at width 256, -64 is stored as 192.
            const int u = Trunc(std::atan2(dy, dx) * textureWidth / (2 * kPi));
            // The centre and the zero divisors have no depth: they show v = 0.
            const double depthValue = k * (std::sqrt(cx * cx + cy * cy) - distance) / distance;
            // v is 0 where the distance equals the centre's own distance from the corner (0, 0)
            // and grows towards the centre. With k = 4, a centre length of 200 and a distance of
            // 50, it is 4 * 150 / 50 = 12.
            const int v = std::isfinite(depthValue) ? Trunc(depthValue) : 0;
            const size_t at = (static_cast<size_t>(i) * w + j) * 2;
            tunnel.entries[at] = static_cast<uint16_t>(Wrap(u, textureWidth));
            tunnel.entries[at + 1] = static_cast<uint16_t>(Wrap(v, textureHeight));
        }
    }
}

int TunnelDraw(int x, int y, int uOffset, int vOffset, int id) {
    if (tunnel.entries.empty()) return 1;
    platform::Surface* texture = ObjectSurface(id);
    // The texture must cover the size the table was built for; a larger one is used from its
    // top-left part.
    if (texture == nullptr || texture->width < tunnel.textureWidth ||
        texture->height < tunnel.textureHeight) {
        return 0;
    }
    // The whole table area must lie inside the back buffer, and the clip window is not consulted.
    platform::Surface* back = LockRegion(x, y, tunnel.width, tunnel.height);
    if (back == nullptr) return 0;
    platform::Surface* src = effects::LockObject16(id);
    if (src == nullptr) {
        effects::Unlock(back);
        return 0;
    }
    // Wrapping the offsets once makes both terms below non-negative, so a plain remainder is
    // enough per pixel. At width 256 an offset of -1 becomes 255, and with an entry of 3 it reads
    // column 2.
    const int du = Wrap(uOffset, tunnel.textureWidth);
    const int dv = Wrap(vOffset, tunnel.textureHeight);
    for (int r = 0; r < tunnel.height; ++r) {
        uint16_t* line = effects::Row(back, y + r) + x;
        const uint16_t* entry = &tunnel.entries[static_cast<size_t>(r) * tunnel.width * 2];
        for (int j = 0; j < tunnel.width; ++j) {
            const int u = (du + entry[j * 2]) % tunnel.textureWidth;
            const int v = (dv + entry[j * 2 + 1]) % tunnel.textureHeight;
            // Pixels of value 0 are copied like the others; the tunnel has no transparency.
            line[j] = effects::Row(src, v)[u];
        }
    }
    effects::Unlock(src);
    effects::Unlock(back);
    return 1;
}

}  // namespace voDraw
