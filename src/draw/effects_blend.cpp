// The per-pixel colour members and the frame they share.
#include <algorithm>
#include <cstdlib>

#include "draw/display.h"
#include "draw/effects.h"
#include "draw/effects_internal.h"
#include "draw/sprites.h"
#include "platform/surface.h"

namespace voDraw::effects {

// Draws a rectangle of an object over the 16-bit back buffer, mixing source pixels with those
// beneath them. A draw member turns its arguments into weights or table levels; OpenFrame then
// clips with ClipBounds, checks and locks both surfaces, and CloseFrame releases them after the
// pixel loop. Source pixels of value 0 leave the back buffer as it is. Colours are mixed from the
// raw fields of pixelFormat or from 5-bit channels and look-up tables, so both must match the
// surfaces' format. The members give back 1 when drawn or wholly clipped, and 0 when a surface or
// source rectangle cannot be used.
void ClipBounds(int* left, int* top, int* right, int* bottom) {
    // Without a back buffer the right and bottom edges end at 0 or below, so the bounds are empty
    // and OpenFrame reports kNothing, not kFailed.
    const int width = backSurface != nullptr ? backSurface->width : 0;
    const int height = backSurface != nullptr ? backSurface->height : 0;
    *left = std::max(clipWindow.left, 0);
    *top = std::max(clipWindow.top, 0);
    *right = std::min(clipWindow.right, width);
    *bottom = std::min(clipWindow.bottom, height);
}

namespace {

bool Usable(const platform::Surface* s) {
    // The null test must come first, as the others read through the pointer. Sixteen bits are
    // required because Row and Frame step through the pixels as uint16_t.
    return s != nullptr && !s->lost && s->bitsPerPixel == 16;
}

}  // namespace

// A surface given back is locked and has to go through Unlock; null leaves nothing to release.
platform::Surface* LockBack16() {
    if (!Usable(backSurface)) return nullptr;
    platform::Lock(backSurface);
    return backSurface;
}

platform::Surface* LockObject16(int id) {
    platform::Surface* s = ObjectSurface(id);
    if (!Usable(s)) return nullptr;
    platform::Lock(s);
    return s;
}

bool LockObjectAndBack16(int id, platform::Surface** object, platform::Surface** back) {
    *object = LockObject16(id);
    if (*object == nullptr) return false;
    *back = LockBack16();
    if (*back != nullptr) return true;
    // The object is already locked here and has to be released. Its pointer stays in *object, so
    // callers must go by the result.
    platform::Unlock(*object);
    return false;
}

void Unlock(platform::Surface* surface) {
    platform::Unlock(surface);
}

uint16_t* Row(platform::Surface* s, int y) {
    // The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels.
    return reinterpret_cast<uint16_t*>(s->pixels + static_cast<size_t>(y) * s->pitch);
}

Open OpenFrame(int x, int y, int id, int left, int top, int right, int bottom, Frame* f) {
    int cl, ct, cr, cb;
    ClipBounds(&cl, &ct, &cr, &cb);
    f->width = right - left;
    f->height = bottom - top;
    // Columns count from the unclipped origin. With x = -5, a width of 20 and a window from 0 to
    // 640, c0 is 5 and c1 is 20, so the first pixel lands on column 0.
    f->c0 = std::max(0, cl - x);
    f->c1 = std::min(f->width, cr - x);
    f->r0 = std::max(0, ct - y);
    f->r1 = std::min(f->height, cb - y);
    // This comes before the surface checks, so a fully clipped draw succeeds even when its object
    // is unusable.
    if (f->c1 <= f->c0 || f->r1 <= f->r0) return Open::kNothing;
    platform::Surface* source = ObjectSurface(id);
    if (!Usable(source) || !Usable(backSurface)) return Open::kFailed;
    // The whole rectangle is tested, not just its visible part, since mirroring and blurring read
    // source pixels outside the visible columns and rows.
    if (left < 0 || top < 0 || right > source->width || bottom > source->height) {
        return Open::kFailed;
    }
    f->source = source;
    f->back = backSurface;
    platform::Lock(source);
    platform::Lock(backSurface);
    f->srcStride = source->pitch / 2;
    f->src = Row(source, top) + left;
    f->dstStride = backSurface->pitch / 2;
    // The pointer stays at pixel (0, 0) because Frame::D adds x and y itself. They may be
    // negative, but c0 and r0 keep the sum inside the buffer.
    f->dst = Row(backSurface, 0);
    f->x = x;
    f->y = y;
    return Open::kReady;
}

void CloseFrame(Frame* f) {
    platform::Unlock(f->back);
    platform::Unlock(f->source);
}

int NoiseWalk::Next() {
    const int value = noiseTable[position];
    // The entry is read before the position moves. After the last one the walk resumes at an index
    // from 0 to 999, which relies on the table having at least 1000 entries.
    position = position + 1 < kNoiseEntries ? position + 1 : std::rand() % 1000;
    return value;
}

int NoiseWalk::Current() const {
    // Peeks without moving on, so Fire can compare against the same entry for many pixels.
    return noiseTable[position];
}

}  // namespace voDraw::effects

namespace voDraw {

namespace {

using effects::Frame;

// Runs `mix`(s, d) for every non-zero source pixel of the clipped rectangle.
template <typename Mix>
int Blend(int x, int y, int id, int left, int top, int right, int bottom, Mix mix) {
    return effects::WithFrame(x, y, id, left, top, right, bottom, [&](const Frame& f) {
        effects::ForEachOpaque(f, [&](int c, int r, uint16_t s) {
            uint16_t& d = f.D(c, r);
            // The destination is passed by its old value and then overwritten, so `mix` sees the
            // background even though `d` is a reference.
            d = mix(s, d, c, r);
        });
    });
}

float Clamp01(float v) {
    // NaN is caught first because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
int ClampLevel(int level) {
    return std::clamp(level, 0, 31);
}

// A raw channel field of a pixel, and one put back clamped to its field.
struct Field {
    uint16_t shift;
    uint32_t max;
    int Get(uint16_t p) const { return static_cast<int>((p >> shift) & max); }
    uint16_t Put(int v) const {
        // Clamping before the shift keeps a large value from spilling into the neighbouring field:
        // with max 31, a value of 40 is stored as 31.
        return static_cast<uint16_t>(static_cast<uint32_t>(std::clamp(v, 0, static_cast<int>(max)))
                                     << shift);
    }
};

Field Red() {
    return {pixelFormat.shiftR, pixelFormat.maxR};
}
Field Green() {
    return {pixelFormat.shiftG, pixelFormat.maxG};
}
Field Blue() {
    return {pixelFormat.shiftB, pixelFormat.maxB};
}

// trunc(a × s + w × d) per raw field.
uint16_t Weighted(uint16_t s, uint16_t d, const float a[3], const float w[3]) {
    const Field fields[3] = {Red(), Green(), Blue()};
    uint16_t out = 0;
    for (int i = 0; i < 3; ++i) {
        // With a = 0.25, s = 20, w = 0.75 and d = 10 the sum is 12.5, stored as 12. Working on raw
        // fields keeps the precision of a field wider than 5 bits.
        out |= fields[i].Put(effects::Trunc(a[i] * fields[i].Get(s) + w[i] * fields[i].Get(d)));
    }
    return out;
}

// Level-table look-up of three 5-bit channels: table[c][level[c]][s][d].
uint16_t ThroughLevels(const uint16_t* table, const int level[3], uint16_t s, uint16_t d) {
    const int sc[3] = {effects::R5(s), effects::G5(s), effects::B5(s)};
    const int dc[3] = {effects::R5(d), effects::G5(d), effects::B5(d)};
    uint16_t out = 0;
    // Each channel owns 32 levels of 32 × 32 entries. Channel 1, level 2, s = 3 and d = 4 give
    // 32768 + 2048 + 96 + 4 = 34916. Entries are already in their channel's bit position, so they
    // are just OR-ed; levels must be 0 to 31.
    for (int c = 0; c < 3; ++c) out |= table[c * 32768 + level[c] * 1024 + sc[c] * 32 + dc[c]];
    return out;
}

// The mean of some pixels' 5-bit channels.
struct ChannelMean {
    int sum[3] = {0, 0, 0};
    int count = 0;
    void Add(uint16_t p) {
        sum[0] += effects::R5(p);
        sum[1] += effects::G5(p);
        sum[2] += effects::B5(p);
        ++count;
    }
    uint16_t Pixel() const {
        // At least one pixel must have been added, or this divides by zero. Both users include the
        // centre pixel.
        return effects::Pack5(sum[0] / count, sum[1] / count, sum[2] / count);
    }
};

int GradientDrops(int c, int r, int vertical, int start, int step) {
    const int k = vertical ? r : c;
    // With start 10 and step 4, position 9 gives 0 drops, 10 to 13 give 1 and 14 gives 2. The step
    // must be positive, which callers check. Positions are unclipped, so clipping does not shift
    // the gradient.
    return k < start ? 0 : (k - start) / step + 1;
}

}  // namespace

int MirrorDraw(int x, int y, int mode, int id, int left, int top, int right, int bottom) {
    return effects::WithFrame(x, y, id, left, top, right, bottom, [mode](const Frame& f) {
        for (int r = f.r0; r < f.r1; ++r) {
            // Bit 1 of the mode flips rows and bit 0 flips columns, so 3 does both. The flip uses
            // the full size: in a width of 32, column 0 reads column 31 even when part of the
            // picture is clipped.
            const int sr = (mode & 2) ? f.height - 1 - r : r;
            for (int c = f.c0; c < f.c1; ++c) {
                const int sc = (mode & 1) ? f.width - 1 - c : c;
                const uint16_t s = f.S(sc, sr);
                if (s != 0) f.D(c, r) = s;
            }
        }
    });
}

int HalfDraw(int x, int y, int id, int left, int top, int right, int bottom) {
    const uint32_t half = pixelFormat.halfMask;
    return Blend(x, y, id, left, top, right, bottom, [half](uint16_t s, uint16_t d, int, int) {
        // The mask drops the bits that the shift moved in from the neighbouring field. Two full
        // fields of 31 become 15 + 15 = 30, so the sum cannot carry over. Each operand loses its
        // lowest bit.
        return static_cast<uint16_t>(((s >> 1) & half) + ((d >> 1) & half));
    });
}

int AlphaDraw(int x, int y, float alpha, int id, int left, int top, int right, int bottom) {
    return AlphaDrawRGB(x, y, alpha, alpha, alpha, id, left, top, right, bottom);
}

int AlphaDrawRGB(int x, int y, float alphaR, float alphaG, float alphaB, int id, int left, int top,
                 int right, int bottom) {
    const float a[3] = {Clamp01(alphaR), Clamp01(alphaG), Clamp01(alphaB)};
    // The weights of each channel add up to 1, so the mix stays within its field.
    const float w[3] = {1 - a[0], 1 - a[1], 1 - a[2]};
    return Blend(x, y, id, left, top, right, bottom,
                 [&](uint16_t s, uint16_t d, int, int) { return Weighted(s, d, a, w); });
}

int GradientAlphaDraw(int x, int y, float alphaR, float alphaG, float alphaB, int vertical,
                      int start, int step, int id, int left, int top, int right, int bottom) {
    if (step <= 0) return 1;
    const float a[3] = {Clamp01(alphaR), Clamp01(alphaG), Clamp01(alphaB)};
    return Blend(x, y, id, left, top, right, bottom, [&](uint16_t s, uint16_t d, int c, int r) {
        // Each drop takes 1/32 off the destination's weight only, so the background darkens while
        // the source keeps its strength. With alpha 0.5, 4 drops leave 0.375 and 16 leave nothing.
        const float drop = GradientDrops(c, r, vertical, start, step) / 32.0f;
        const float w[3] = {std::max(0.0f, 1 - a[0] - drop), std::max(0.0f, 1 - a[1] - drop),
                            std::max(0.0f, 1 - a[2] - drop)};
        return Weighted(s, d, a, w);
    });
}

int CrossfadeDraw(int x, int y, int level, int id, int left, int top, int right, int bottom) {
    return CrossfadeDrawRGB(x, y, level, level, level, id, left, top, right, bottom);
}

int CrossfadeDrawRGB(int x, int y, int levelR, int levelG, int levelB, int id, int left, int top,
                     int right, int bottom) {
    // The table runs the other way: level 31 selects slice 0 and level 0 selects slice 31.
    // Clamping first keeps the index inside the channel's part.
    const int level[3] = {31 - ClampLevel(levelR), 31 - ClampLevel(levelG),
                          31 - ClampLevel(levelB)};
    return Blend(x, y, id, left, top, right, bottom, [&](uint16_t s, uint16_t d, int, int) {
        return ThroughLevels(crossfadeTable, level, s, d);
    });
}

int GradientCrossfadeDraw(int x, int y, int levelR, int levelG, int levelB, int vertical, int start,
                          int step, int id, int left, int top, int right, int bottom) {
    if (step <= 0) return 1;
    const int level[3] = {31 - ClampLevel(levelR), 31 - ClampLevel(levelG),
                          31 - ClampLevel(levelB)};
    return Blend(x, y, id, left, top, right, bottom, [&](uint16_t s, uint16_t d, int c, int r) {
        // The source part at the level, the destination part at a level lowered
        // by the drops: table[L][s][0] + table[L'][0][d].
        const int drops = GradientDrops(c, r, vertical, start, step);
        const int sc[3] = {effects::R5(s), effects::G5(s), effects::B5(s)};
        const int dc[3] = {effects::R5(d), effects::G5(d), effects::B5(d)};
        uint16_t out = 0;
        for (int k = 0; k < 3; ++k) {
            // Stopping at 0 keeps the index from sliding into the previous channel's part.
            const int lowered = std::max(0, level[k] - drops);
            // Both entries lie in the same channel's bits, so they are added. An OR would lose
            // overlapping bits: 3 + 1 is 4, but 3 | 1 is 3.
            out = static_cast<uint16_t>(out +
                                        crossfadeTable[k * 32768 + level[k] * 1024 + sc[k] * 32] +
                                        crossfadeTable[k * 32768 + lowered * 1024 + dc[k]]);
        }
        return out;
    });
}

int AddDraw(int x, int y, int id, int left, int top, int right, int bottom) {
    const int level[3] = {0, 0, 0};
    return Blend(x, y, id, left, top, right, bottom, [&](uint16_t s, uint16_t d, int, int) {
        return ThroughLevels(darkenAddTable, level, s, d);
    });
}

int AddDrawLevel(int x, int y, float brightness, int id, int left, int top, int right, int bottom) {
    // Brightness 1 gives slice 0, the one AddDraw uses; 0.5 gives 15.5, cut to 15, and 0 gives 31.
    const int l = ClampLevel(effects::Trunc(31 - 31 * Clamp01(brightness)));
    const int level[3] = {l, l, l};
    return Blend(x, y, id, left, top, right, bottom, [&](uint16_t s, uint16_t d, int, int) {
        return ThroughLevels(darkenAddTable, level, s, d);
    });
}

int SubtractDraw(int x, int y, int id, int left, int top, int right, int bottom) {
    return Blend(x, y, id, left, top, right, bottom, [](uint16_t s, uint16_t d, int, int) {
        // The source's red channel alone sets the amount for all three destination channels; its
        // green and blue have no effect.
        const int mask = effects::R5(s);
        return static_cast<uint16_t>(subtractTable[0 * 1024 + effects::R5(d) * 32 + mask] |
                                     subtractTable[1 * 1024 + effects::G5(d) * 32 + mask] |
                                     subtractTable[2 * 1024 + effects::B5(d) * 32 + mask]);
    });
}

int MaskDraw(int x, int y, int keepR, int keepG, int keepB, int id, int left, int top, int right,
             int bottom) {
    const uint32_t keep = (keepR ? pixelFormat.maskR : 0) | (keepG ? pixelFormat.maskG : 0) |
                          (keepB ? pixelFormat.maskB : 0);
    return Blend(x, y, id, left, top, right, bottom, [keep](uint16_t s, uint16_t, int, int) {
        // The background is replaced, not mixed. A pixel with no kept bits is written as 0 and
        // covers what was there.
        return static_cast<uint16_t>(s & keep);
    });
}

int DimDraw(int x, int y, float factor, int id, int left, int top, int right, int bottom) {
    return DimDrawRGB(x, y, factor, factor, factor, id, left, top, right, bottom);
}

int DimDrawRGB(int x, int y, float factorR, float factorG, float factorB, int id, int left, int top,
               int right, int bottom) {
    // The factors are not clamped here; Field::Put limits the result instead. A factor of 2 turns
    // 20 into 31, and a negative one gives 0. The zero weights below drop the background.
    const float a[3] = {factorR, factorG, factorB};
    const float w[3] = {0, 0, 0};
    return Blend(x, y, id, left, top, right, bottom,
                 [&](uint16_t s, uint16_t d, int, int) { return Weighted(s, d, a, w); });
}

int LevelDraw(int x, int y, int level, int id, int left, int top, int right, int bottom) {
    return LevelDrawRGB(x, y, level, level, level, id, left, top, right, bottom);
}

int LevelDrawRGB(int x, int y, int levelR, int levelG, int levelB, int id, int left, int top,
                 int right, int bottom) {
    // The level becomes an amount to look up in subtractTable: level 20 gives 11, and level 31
    // gives 0.
    const int cut[3] = {31 - ClampLevel(levelR), 31 - ClampLevel(levelG), 31 - ClampLevel(levelB)};
    return Blend(x, y, id, left, top, right, bottom, [&](uint16_t s, uint16_t, int, int) {
        return static_cast<uint16_t>(subtractTable[0 * 1024 + effects::R5(s) * 32 + cut[0]] |
                                     subtractTable[1 * 1024 + effects::G5(s) * 32 + cut[1]] |
                                     subtractTable[2 * 1024 + effects::B5(s) * 32 + cut[2]]);
    });
}

int GreyDraw(int x, int y, int id, int left, int top, int right, int bottom) {
    return Blend(x, y, id, left, top, right, bottom, [](uint16_t s, uint16_t, int, int) {
        // Three 5-bit channels add up to at most 93, so the table needs 94 entries.
        const int g = greyTable[effects::R5(s) + effects::G5(s) + effects::B5(s)];
        return effects::Pack5(g, g, g);
    });
}

int SmoothDraw(int x, int y, int id, int left, int top, int right, int bottom) {
    return effects::WithFrame(x, y, id, left, top, right, bottom, [](const Frame& f) {
        constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const int backW = f.back->width;
        const int backH = f.back->height;
        effects::ForEachOpaque(f, [&](int c, int r, uint16_t s) {
            ChannelMean mean;
            mean.Add(s);
            for (const auto& step : kSteps) {
                const int nc = c + step[0];
                const int nr = r + step[1];
                const bool outside = nc < 0 || nr < 0 || nc >= f.width || nr >= f.height;
                // Only transparent or outside neighbours count, so inner pixels keep their colour
                // and edges blend with the background. A 30 with one such neighbour of 10 becomes
                // 20.
                if (!outside && f.S(nc, nr) != 0) continue;  // an opaque neighbour
                const int bx = f.x + nc;
                const int by = f.y + nr;
                if (bx < 0 || by < 0 || bx >= backW || by >= backH) continue;
                // The neighbour is a position this loop does not write, so it still holds the
                // background whatever the drawing order.
                mean.Add(f.D(nc, nr));
            }
            f.D(c, r) = mean.Pixel();
        });
    });
}

int BlurDraw(int x, int y, int size, int id, int left, int top, int right, int bottom) {
    if (size <= 0) return 1;
    // Size 2 covers offsets 0 to 1, size 3 covers -1 to 1 and size 4 covers -2 to 1. Offset 0 is
    // always included, so the mean has at least one pixel.
    const int from = size == 2 ? 0 : -(size / 2);
    return effects::WithFrame(x, y, id, left, top, right, bottom, [size, from](const Frame& f) {
        effects::ForEachOpaque(f, [&](int c, int r, uint16_t) {
            ChannelMean mean;
            for (int j = from; j < from + size; ++j) {
                for (int i = from; i < from + size; ++i) {
                    const int sc = c + i;
                    const int sr = r + j;
                    if (sc < 0 || sr < 0 || sc >= f.width || sr >= f.height) continue;
                    // Source pixels of value 0 count here, unlike in SmoothDraw, while positions
                    // outside the rectangle do not. Reading from the source means pixels already
                    // drawn do not affect later ones.
                    mean.Add(f.S(sc, sr));
                }
            }
            f.D(c, r) = mean.Pixel();
        });
    });
}

}  // namespace voDraw
