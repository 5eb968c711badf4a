// Shared by the effect blitters: the clipped and locked frame of a per-pixel
// member, 5-bit channel access through the pixel tables, and the members'
// own positions in the noise table.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "draw/pixel_tables.h"

namespace platform {
struct Surface;
}

namespace voDraw::effects {

// A source rectangle placed at (x, y) of the back buffer and clipped: the
// visible columns c0..c1 and rows r0..r1 count from the unclipped origin, so
// mirrored members can keep their picture where it would be unclipped.
struct Frame {
    platform::Surface* source;
    platform::Surface* back;
    uint16_t* src;  // source pixel (left, top)
    int srcStride;  // pixels per row
    uint16_t* dst;  // back-buffer pixel (0, 0)
    int dstStride;
    int x, y;           // unclipped destination
    int width, height;  // unclipped size
    int c0, c1, r0, r1;
    uint16_t& S(int c, int r) const { return src[r * srcStride + c]; }
    uint16_t& D(int c, int r) const { return dst[(y + r) * dstStride + x + c]; }
};

enum class Open { kReady, kNothing, kFailed };

// Clips to the clip window (and the back buffer) and locks both surfaces.
// kNothing: fully clipped, give back 1; kFailed: give back 0. The source
// rectangle must lie inside its object; the surfaces must be 16-bit.
Open OpenFrame(int x, int y, int id, int left, int top, int right, int bottom, Frame* frame);
void CloseFrame(Frame* frame);

// Opens the frame, runs body(frame) and closes it again; gives back what the
// member gives back.
template <typename Body>
int WithFrame(int x, int y, int id, int left, int top, int right, int bottom, Body body) {
    Frame f;
    const Open open = OpenFrame(x, y, id, left, top, right, bottom, &f);
    if (open != Open::kReady) return open == Open::kNothing ? 1 : 0;
    body(f);
    CloseFrame(&f);
    return 1;
}

// Runs visit(c, r, s) for every visible source pixel s that is not
// transparent, row by row.
template <typename Visit>
void ForEachOpaque(const Frame& f, Visit visit) {
    for (int r = f.r0; r < f.r1; ++r) {
        for (int c = f.c0; c < f.c1; ++c) {
            const uint16_t s = f.S(c, r);
            if (s != 0) visit(c, r, s);
        }
    }
}

// The visible part of the clip window on the back buffer.
void ClipBounds(int* left, int* top, int* right, int* bottom);

// 16-bit surface access for the region members; null unless usable.
platform::Surface* LockBack16();
platform::Surface* LockObject16(int id);
// Both of the above; false, with nothing left locked, unless both are usable.
bool LockObjectAndBack16(int id, platform::Surface** object, platform::Surface** back);
void Unlock(platform::Surface* surface);
uint16_t* Row(platform::Surface* surface, int y);

inline int R5(uint16_t p) {
    return pixelToRgb5[p * 3];
}
inline int G5(uint16_t p) {
    return pixelToRgb5[p * 3 + 1];
}
inline int B5(uint16_t p) {
    return pixelToRgb5[p * 3 + 2];
}

inline int Clamp31(int v) {
    return v < 0 ? 0 : (v > 31 ? 31 : v);
}

inline uint16_t Pack5(int r, int g, int b) {
    const PixelFormatValues& f = pixelFormat;
    return static_cast<uint16_t>((Clamp31(r) << f.shift5R) | (Clamp31(g) << f.shift5G) |
                                 (Clamp31(b) << f.shift5B));
}

// Float to integer: toward zero, saturated, NaN as 0.
inline int Trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A member's own walk through noiseTable: after the last entry it goes on
// at rand() % 1000.
struct NoiseWalk {
    int position = 0;
    int Next();
    int Current() const;
};

}  // namespace voDraw::effects
