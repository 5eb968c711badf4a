// The members that move pixels: rotation, ripple, smear, displacement, glow,
// and the row-wise ones built on the plain copy.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/display.h"
#include "draw/drawing.h"
#include "draw/effects.h"
#include "draw/effects_internal.h"
#include "draw/sprites.h"
#include "platform/surface.h"
#include "system/frame_clock.h"

namespace voDraw {

namespace {

using effects::Frame;
using effects::Trunc;

// Brings any angle into 0 to 359, so -90 becomes 270. Rotate uses the result as a table index.
int Degrees(int angle) {
    return ((angle % 360) + 360) % 360;
}

// Plain and zoom show the picture once, the others repeat it. Colour is the zoomed tiling with
// channel factors on top. Rotate handles kZoomTile and kColour in its default case, so a new kind
// without its own case would be drawn as zoomed tiles.
enum class Rotation { kPlain, kZoom, kTile, kZoomTile, kColour };

// Each scale grows by its step per destination row. Kinds that don't scale must still pass nonzero
// scales, because Rotate skips rows whose scale is 0. The factors are read for kColour alone.
struct RotationArgs {
    Rotation kind;
    int angle;
    float scaleX, scaleXStep, scaleY, scaleYStep;
    float factor[3];
};

// The rotation frame: U and V walk the destination in fixed point (× 360)
// and are mapped back to source coordinates by `kind`.
int Rotate(int dl, int dt, int dr, int db, const RotationArgs& a, int id, int left, int top,
           int right, int bottom) {
    const int w = dr - dl;
    const int h = db - dt;
    const int ws = right - left;
    const int hs = bottom - top;
    if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return 1;
    int cl, ct, cr, cb;
    effects::ClipBounds(&cl, &ct, &cr, &cb);
    // The visible columns and rows count from the destination's own corner, so the rotation stays
    // centred on the full rectangle even when part of it is clipped.
    const int c0 = std::max(0, cl - dl);
    const int c1 = std::min(w, cr - dl);
    const int r0 = std::max(0, ct - dt);
    const int r1 = std::min(h, cb - dt);
    if (c1 <= c0 || r1 <= r0) return 1;
    platform::Surface* source = ObjectSurface(id);
    if (source == nullptr || left < 0 || top < 0 || right > source->width ||
        bottom > source->height) {
        return 0;
    }
    platform::Surface* src;
    platform::Surface* back;
    if (!effects::LockObjectAndBack16(id, &src, &back)) return 0;
    const int angle = Degrees(a.angle);
    // The cosine is read as the sine 90 degrees further on, so the index reaches 449 and the table
    // has to extend that far.
    const int64_t C = sineTable[angle + 90];
    const int64_t S = sineTable[angle];
    const int64_t hw = w >> 1;
    const int64_t hh = h >> 1;
    const bool zoomed = a.kind == Rotation::kZoom;
    // Centres the picture in the destination. A destination 100 wide with a source 40 wide at
    // scale 2 gives (100 - 80) / 2 = 10; the middle column 50 then maps to (50 - 10) / 2 = 20, the
    // middle of the source.
    const int ox = (w - (zoomed ? Trunc(ws * a.scaleX) : ws)) >> 1;
    const int oy = (h - (zoomed ? Trunc(hs * a.scaleY) : hs)) >> 1;
    // These starting values make the centre a fixed point: adding hw column steps and hh row steps
    // leaves u = 360 * hw and v = 360 * hh at any angle.
    int64_t u0 = 360 * hw - hw * C + hh * S;
    int64_t v0 = 360 * hh - hw * S - hh * C;
    float scaleX = a.scaleX;
    float scaleY = a.scaleY;
    // The loop covers the clipped rows too, because the start values and the scales advance by one
    // step per row and must arrive right at the first visible one.
    for (int r = 0; r < h; ++r) {
        int64_t u = u0;
        int64_t v = v0;
        // A scale can pass through 0 on its way down: from 1 with a step of -0.25 it is 0 on row
        // 4. Such a row is skipped, since the mapping divides by the scale.
        const bool rowVisible = r >= r0 && r < r1 && scaleX != 0 && scaleY != 0;
        uint16_t* out = rowVisible ? effects::Row(back, dt + r) : nullptr;
        for (int c = 0; rowVisible && c < w; ++c, u += C, v += S) {
            // Clipped columns still run the loop's own increments, so u and v stay in step.
            if (c < c0 || c >= c1) continue;
            const int64_t pu = u / 360 - ox;
            const int64_t pv = v / 360 - oy;
            int64_t su, sv;
            switch (a.kind) {
                case Rotation::kPlain:
                    su = pu;
                    sv = pv;
                    break;
                case Rotation::kZoom:
                    su = Trunc(pu / scaleX);
                    sv = Trunc(pv / scaleY);
                    break;
                case Rotation::kTile:
                    // The absolute value mirrors the pattern about coordinate 0, and the remainder
                    // repeats it: with ws = 40, both -45 and 45 read column 5.
                    su = std::llabs(pu) % ws;
                    sv = std::llabs(pv) % hs;
                    break;
                default:
                    su = std::llabs(static_cast<int64_t>(Trunc(pu / scaleX))) % ws;
                    sv = std::llabs(static_cast<int64_t>(Trunc(pv / scaleY))) % hs;
                    break;
            }
            // This ends the picture at its edges for the plain and zoom kinds; tiled coordinates
            // are already in range.
            if (su < 0 || sv < 0 || su >= ws || sv >= hs) continue;
            uint16_t p = effects::Row(src, top + static_cast<int>(sv))[left + su];
            // Transparency is decided on the source pixel, so a pixel that the colour factors
            // darken to 0 is still written. Factors above 1 saturate: 20 * 2 becomes 31.
            if (p == 0) continue;
            if (a.kind == Rotation::kColour) {
                p = effects::Pack5(Trunc(effects::R5(p) * a.factor[0]),
                                   Trunc(effects::G5(p) * a.factor[1]),
                                   Trunc(effects::B5(p) * a.factor[2]));
            }
            out[dl + c] = p;
        }
        // One row down is the column step (C, S) turned by a right angle, which is (-S, C).
        u0 -= S;
        v0 += C;
        scaleX += a.scaleXStep;
        scaleY += a.scaleYStep;
    }
    effects::Unlock(back);
    effects::Unlock(src);
    return 1;
}

}  // namespace

int RotateDraw(int destLeft, int destTop, int destRight, int destBottom, int angle, int id,
               int left, int top, int right, int bottom) {
    return Rotate(destLeft, destTop, destRight, destBottom,
                  {Rotation::kPlain, angle, 1, 0, 1, 0, {}}, id, left, top, right, bottom);
}

int RotoZoomDraw(int destLeft, int destTop, int destRight, int destBottom, int angle, float scale,
                 int id, int left, int top, int right, int bottom) {
    // Scale 0 has no inverse mapping, so nothing is drawn and the call counts as done.
    if (scale == 0) return 1;
    return Rotate(destLeft, destTop, destRight, destBottom,
                  {Rotation::kZoom, angle, scale, 0, scale, 0, {}}, id, left, top, right, bottom);
}

int RotateTileDraw(int destLeft, int destTop, int destRight, int destBottom, int angle, int id,
                   int left, int top, int right, int bottom) {
    return Rotate(destLeft, destTop, destRight, destBottom,
                  {Rotation::kTile, angle, 1, 0, 1, 0, {}}, id, left, top, right, bottom);
}

int RotoZoomTileDraw(int destLeft, int destTop, int destRight, int destBottom, int angle,
                     float scale, int id, int left, int top, int right, int bottom) {
    if (scale == 0) return 1;
    return Rotate(destLeft, destTop, destRight, destBottom,
                  {Rotation::kZoomTile, angle, scale, 0, scale, 0, {}}, id, left, top, right,
                  bottom);
}

int RotoZoomColorDraw(int destLeft, int destTop, int destRight, int destBottom, int angle,
                      float scaleX, float scaleXStep, float scaleY, float scaleYStep, float factorR,
                      float factorG, float factorB, int id, int left, int top, int right,
                      int bottom) {
    // A zero starting scale is let through here because the steps may lead away from it; Rotate
    // leaves out just the rows where a scale is 0.
    return Rotate(destLeft, destTop, destRight, destBottom,
                  {Rotation::kColour,
                   angle,
                   scaleX,
                   scaleXStep,
                   scaleY,
                   scaleYStep,
                   {factorR, factorG, factorB}},
                  id, left, top, right, bottom);
}

int RippleDraw(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
               int id, int left, int top, int right, int bottom) {
    // A step of 0 or less would keep the loops below from ending.
    if (step <= 0) return 1;
    return effects::WithFrame(x, y, id, left, top, right, bottom, [&](const Frame& f) {
        int cl, ct, cr, cb;
        effects::ClipBounds(&cl, &ct, &cr, &cb);
        // The source rectangle as clipped, as the plain copy would move it.
        const int width = f.c1 - f.c0;
        const int height = f.r1 - f.r0;
        const int x0 = f.x + f.c0;
        const int y0 = f.y + f.r0;
        // Each sampled source pixel is sent to a computed place, so a step above 1 or an enlarging
        // scale leaves gaps where the background shows. Pixels of value 0 are sent too.
        for (int r = 0; r < height; r += step) {
            for (int c = 0; c < width; c += step) {
                // Row and column are mapped to -1 to 1 across the clipped rectangle, so the ripple
                // is centred on its visible part.
                const double v = 2.0 * r / height - 1;
                const double u = 2.0 * c / width - 1;
                const double e = std::exp(v * v - u * u);
                const double rho = std::sqrt(u * u + v * v);
                // The cosine term lies between 0 and 1 after halving, so pixels move down by at
                // most amplitude * e. At the centre rho is 0 and e is 1: an amplitude of 8 moves
                // the pixel 8 rows.
                const double ry = r + amplitude * (1 + std::cos(frequency * rho) * e) / 2;
                const int dx = Trunc((c + r * static_cast<double>(shear)) * scale);
                const int dy = Trunc(ry * scale);
                const int px = x0 + dx;
                const int py = y0 + dy;
                // The frame's clipping covers the pixels where they started; after the move each
                // target has to be tested again.
                if (px < cl || px >= cr || py < ct || py >= cb) continue;
                f.dst[py * f.dstStride + px] = f.S(f.c0 + c, f.r0 + r);
            }
        }
    });
}

int SmearDraw(int x, int y, int mode, int index, int id, int left, int top, int right, int bottom) {
    // Modes 0 and 2 replace the caller's right or bottom edge with one based on the screen, so the
    // smear can run on past the picture. The clip bounds then cut it.
    if (mode == 0) right = screenWidth - left;
    if (mode == 2) bottom = screenHeight - top;
    platform::Surface* source = ObjectSurface(id);
    if (source == nullptr || backSurface == nullptr) return 0;
    // The smeared rectangle may reach past the picture: only its first
    // index + 1 columns (rows) are read, and those must be inside.
    int cl, ct, cr, cb;
    effects::ClipBounds(&cl, &ct, &cr, &cb);
    const int c0 = std::max(0, cl - x);
    const int c1 = std::min(right - left, cr - x);
    const int r0 = std::max(0, ct - y);
    const int r1 = std::min(bottom - top, cb - y);
    if (c1 <= c0 || r1 <= r0) return 1;
    platform::Surface* src;
    platform::Surface* back;
    if (!effects::LockObjectAndBack16(id, &src, &back)) return 0;
    // k counts from the clipped start.
    const auto read = [&](int column, int row, uint16_t* pixel) {
        const int sx = left + c0 + column;
        const int sy = top + r0 + row;
        if (sx < 0 || sy < 0 || sx >= src->width || sy >= src->height) return false;
        *pixel = effects::Row(src, sy)[sx];
        return true;
    };
    const int cols = c1 - c0;
    const int rows = r1 - r0;
    // Pixels of value 0 are skipped here, so the background shows through. The strips filled
    // outside the picture in modes 1 and 3 don't go through this and write 0 as well.
    const auto put = [&](int column, int row, uint16_t p, bool evenZero) {
        if (p != 0 || evenZero) effects::Row(back, y + r0 + row)[x + c0 + column] = p;
    };
    uint16_t p = 0;
    if (mode == 0 || mode == 1) {
        for (int row = 0; row < rows; ++row) {
            for (int k = 0; k < cols; ++k) {
                // With index 3, mode 0 shows columns 0 to 3 as they are and repeats column 3 to
                // the right; mode 1 repeats column 3 over columns 0 to 3 and shows the rest as it
                // is.
                const int column = mode == 0 ? std::min(k, index) : std::max(k, index);
                if (read(column, row, &p)) put(k, row, p, false);
            }
            // Mode 1 also carries the index column out to the left, from the clip edge up to x.
            // Mode 3 does the same upwards with the index row.
            if (mode == 1 && read(index, row, &p)) {
                uint16_t* line = effects::Row(back, y + r0 + row);
                for (int bx = std::max(cl, 0); bx < std::min(x, cr); ++bx) line[bx] = p;
            }
        }
    } else {
        if (mode == 3) {
            for (int by = std::max(ct, 0); by < std::min(y, cb); ++by) {
                for (int k = 0; k < cols; ++k) {
                    if (read(k, index, &p)) effects::Row(back, by)[x + c0 + k] = p;
                }
            }
        }
        for (int row = 0; row < rows; ++row) {
            const int from = mode == 2 ? std::min(row, index) : std::max(row, index);
            for (int k = 0; k < cols; ++k) {
                if (read(k, from, &p)) put(k, row, p, false);
            }
        }
    }
    effects::Unlock(back);
    effects::Unlock(src);
    return 1;
}

int DisplaceDraw(int x, int y, float level, int id, int left, int top, int right, int bottom) {
    // NaN has to be caught before the subtraction: Trunc would turn it into a threshold of 0,
    // which is the strongest displacement instead of none.
    const float clamped = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    // The threshold falls from 31 at level 0 to 0 at level 1; level 0.5 gives 15.
    const int t = Trunc(31 - clamped * 31);
    return effects::WithFrame(x, y, id, left, top, right, bottom, [t](const Frame& f) {
        effects::ForEachOpaque(f, [&](int c, int r, uint16_t s) {
            // The sprite's red channel is a height map. With a threshold of 15, red 20 fetches the
            // background pixel 5 rows below, and red 15 or less changes nothing.
            int d = effects::R5(s) - t;
            if (d < 1) d = 0;
            // A fetch from below the visible rows is dropped. Rows are handled from the top down,
            // so the rows fetched from still hold the old background.
            if (d >= f.r1 - r) d = 0;
            f.D(c, r) = f.D(c, r + d);
        });
    });
}

int GlowDraw(int x, int y, int shiftR, int shiftG, int shiftB, int directions, int drawFlag, int id,
             int left, int top, int right, int bottom) {
    static effects::NoiseWalk noise;
    // The clamp keeps the shift counts valid. A channel is at most 31, so a shift of 5 or more
    // already removes its light.
    const int shifts[3] = {std::clamp(shiftR, 0, 31), std::clamp(shiftG, 0, 31),
                           std::clamp(shiftB, 0, 31)};
    // Direction bits: rows (-1 up, +1 down) and columns per step.
    struct Ray {
        int bit, dy, dx;
    };
    constexpr Ray kRays[8] = {{0x40, -1, 0}, {0x20, -1, -1}, {0x80, -1, 1}, {0x02, 1, 0},
                              {0x01, 1, -1}, {0x04, 1, 1},   {0x08, 0, -1}, {0x10, 0, 1}};
    return effects::WithFrame(x, y, id, left, top, right, bottom, [&](const Frame& f) {
        int cl, ct, cr, cb;
        effects::ClipBounds(&cl, &ct, &cr, &cb);
        effects::ForEachOpaque(f, [&](int c, int r, uint16_t s) {
            const int px = f.x + c;
            const int py = f.y + r;
            // Drawing pixel by pixel means an opaque pixel overwrites light that earlier pixels
            // threw on it. The light itself comes from the source, so glow on the back buffer
            // doesn't feed further glow.
            if (drawFlag) f.D(c, r) = s;
            int light[3] = {effects::R5(s) >> shifts[0], effects::G5(s) >> shifts[1],
                            effects::B5(s) >> shifts[2]};
            // One noise entry dims all three channels of this pixel's light, which makes the rays
            // flicker in length.
            const int dim = noise.Next();
            for (int& l : light) l = std::max(0, l - dim);
            bool upOpen = true;
            bool downOpen = true;
            // Light loses one level before each step, so 31 steps are enough for any channel. A
            // starting light of 5 is added as 4, 3, 2 and 1, and then the loop ends.
            for (int i = 0; i < 31; ++i) {
                for (int& l : light) {
                    if (l > 0) --l;
                }
                if (light[0] == 0 && light[1] == 0 && light[2] == 0) break;
                // Once a vertical limit is passed the later steps lie beyond it too, so the rays
                // in that direction stay closed.
                if (py - (i + 1) < ct) upOpen = false;
                if (py + i + 1 >= cb) downOpen = false;
                for (const Ray& ray : kRays) {
                    if ((directions & ray.bit) == 0) continue;
                    if ((ray.dy < 0 && !upOpen) || (ray.dy > 0 && !downOpen)) continue;
                    // Columns move by i but rows by i + 1: diagonal rays begin straight above or
                    // below the pixel, and sideways rays begin on the pixel itself.
                    const int tx = px + ray.dx * i;
                    const int ty = py + ray.dy * (i + 1);
                    if (tx < cl || tx >= cr || ty < ct || ty >= cb) continue;
                    uint16_t& t = f.dst[ty * f.dstStride + tx];
                    t = effects::Pack5(effects::R5(t) + light[0], effects::G5(t) + light[1],
                                       effects::B5(t) + light[2]);
                }
            }
        });
    });
}

int ScanlineDraw(int x, int y, int step, int id, int left, int top, int right, int bottom) {
    // Step 0 would make the remainder in gap divide by zero.
    if (step == 0) return 1;
    // A positive step is a fixed distance; a negative one gives a random distance from 1 to its
    // size, so -4 yields 1 to 4.
    const auto gap = [step] { return step > 0 ? step : std::rand() % -step + 1; };
    // The first gap is taken before drawing, so the top row is left out: with top 0 and step 3,
    // rows 3, 6, 9 and so on are drawn, each at its normal height.
    for (int k = top + gap(); k < bottom; k += gap()) {
        Draw(x, y + (k - top), id, left, k, right, k + 1);
    }
    return 1;
}

int JitterDraw(int x, int y, int amount, int id, int left, int top, int right, int bottom) {
    // Without an amount there is no valid remainder to take, so the picture is drawn unshifted.
    if (amount <= 0) {
        Draw(x, y, id, left, top, right, bottom);
        return 1;
    }
    for (int k = top; k < bottom; ++k) {
        // Each row gets its own shift from -amount to amount - 1; an amount of 4 gives -4 to 3.
        Draw(x + std::rand() % (2 * amount) - amount, y + (k - top), id, left, k, right, k + 1);
    }
    return 1;
}

int RollDraw(int x, int y, int direction, float speed, int id, int left, int top, int right,
             int bottom) {
    // The phase is counted in picture rows and shared by all calls, so two calls in one frame move
    // it twice.
    static float phase = 0;
    const int height = bottom - top;
    // A single row would make the divisor height - 1 zero.
    if (height < 2) return 1;
    const int half = height / 2;
    int next = 0;
    for (int k = 0; k < height; ++k) {
        // The cosine gives the output row on which picture row k ends. At height 100 and phase
        // 49.5, row 0 ends on output row 0 and the following rows end further and further down.
        const int end = Trunc(half + std::cos((k + phase) * kTwoPi / (height - 1)) * half);
        // The row is repeated over the output rows from next to end, which closes the gaps where
        // the curve is steep. When the curve turns back, end is below next and nothing is drawn,
        // so no output row is painted twice in one call.
        for (int o = next; o <= end; ++o)
            DrawOpaque(x, y + o, id, left, top + k, right, top + k + 1);
        if (end >= next) next = end + 1;
    }
    const float moved = voSystem::frameTime * speed;
    // The remainder keeps the sign of the phase, so rolling backwards can leave it negative;
    // adding the height brings it back into the cycle.
    phase = std::fmod(direction != 0 ? phase + moved : phase - moved, static_cast<float>(height));
    if (phase < 0) phase += height;
    return 1;
}

}  // namespace voDraw
