/*
 * Resizes a 16- or 32-bit picture into a rectangle of a 32-bit target. FitPicture chooses the
 * rectangle, PlanScale turns it into per-column and per-row sample tables, and ScalePicture
 * applies them to each frame, so the plan must be made again when a size or the mode changes. Each
 * source row is widened to 32 bits, scaled across, and then blended with its neighbour down the
 * picture. The vector and scalar paths use the same integer arithmetic, which keeps ScalePicture
 * equal to ScalePictureReference.
 */
#include "platform/scaler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

constexpr uint32_t kWeightOne = 256;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRedBlue = 0x00FF00FFu;
constexpr uint32_t kGreen = 0x0000FF00u;

// Filled at compile time and indexed by the raw 16-bit pixel, so no lookup can run past the end.
constexpr std::array<uint32_t, 65536> kWide565 = [] {
    std::array<uint32_t, 65536> table{};
    for (uint32_t p = 0; p < table.size(); ++p) {
        // Adding half the divisor rounds to nearest: red 16 gives (4080 + 15) / 31 = 132, and 31
        // gives 255.
        const uint32_t r = ((p >> 11) * 255 + 15) / 31;
        const uint32_t g = (((p >> 5) & 63) * 255 + 31) / 63;
        const uint32_t b = ((p & 31) * 255 + 15) / 31;
        table[p] = kOpaque | r << 16 | g << 8 | b;
    }
    return table;
}();

// Two channels per multiply: red and blue share one, green has its own.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
    // The two weights add up to 256, so a channel's sum is at most 255 * 256 and cannot spill into
    // its neighbour; a weight above 256 would wrap keep. Fractions are dropped: 0 and 255 at
    // weight 128 give 127.
    const uint32_t keep = kWeightOne - weight;
    const uint32_t rb = (((a & kRedBlue) * keep + (b & kRedBlue) * weight) >> 8) & kRedBlue;
    const uint32_t g = (((a & kGreen) * keep + (b & kGreen) * weight) >> 8) & kGreen;
    return kOpaque | rb | g;
}

// Source sample positions along one axis: the source enlarged by `whole`
// with nearest neighbour, then that resampled linearly to `target` samples.
void PlanAxis(int source, int target, int whole, ScaleAxis* axis) {
    axis->first.resize(target);
    axis->second.resize(target);
    axis->weight.resize(target);
    // Source 2, target 4, whole 1: u comes to -64, 64, 192 and 320, clamped to 0, 64, 192 and 256.
    // The middle two blend pixels 0 and 1 at weights 64 and 192; the outer two are plain copies.
    const int64_t enlarged = static_cast<int64_t>(source) * whole;
    for (int d = 0; d < target; ++d) {
        // u = (d + 1/2) * enlarged / target - 1/2, in 1/256ths.
        int64_t u = ((2 * d + 1) * enlarged * kWeightOne) / (2 * static_cast<int64_t>(target)) -
                    kWeightOne / 2;
        // Sample centres near the edges fall outside the source; the clamp and the min below keep
        // both indices within 0 to source - 1.
        u = std::clamp<int64_t>(u, 0, (enlarged - 1) * kWeightOne);
        const int64_t i = u / kWeightOne;
        const int64_t next = std::min(i + 1, enlarged - 1);
        axis->first[d] = static_cast<int>(i / whole);
        axis->second[d] = static_cast<int>(next / whole);
        // Two neighbours inside one enlarged pixel are the same source pixel, so the weight is
        // forced to 0, which ScalePicture takes as leave to copy the row unblended.
        axis->weight[d] =
            axis->first[d] == axis->second[d] ? 0 : static_cast<uint32_t>(u % kWeightOne);
    }
    axis->replication = target == enlarged ? whole : 0;
}

// Any depth other than 16 is read as four bytes a pixel. The copy through memcpy makes no demand
// on the row's alignment, and the unused top byte is forced opaque.
inline uint32_t Sample(const uint8_t* row, int x, int bitsPerPixel) {
    if (bitsPerPixel == 16) {
        uint16_t p;
        std::memcpy(&p, row + static_cast<ptrdiff_t>(x) * 2, 2);
        return kWide565[p];
    }
    uint32_t p;
    std::memcpy(&p, row + static_cast<ptrdiff_t>(x) * 4, 4);
    return kOpaque | p;
}

// Eight pixels a step through the compiler's vector types, any target.
using Lanes = uint32_t __attribute__((vector_size(32)));
constexpr int kLaneCount = 8;

// GCC notes that a 32-byte vector return would pass differently with AVX; the
// helper is inlined inside this file, so no call crosses an ABI boundary.
#pragma GCC diagnostic ignored "-Wpsabi"
[[gnu::always_inline]] inline Lanes BlendLanes(Lanes a, Lanes b, Lanes weight) {
    const Lanes keep = kWeightOne - weight;
    const Lanes rb = (((a & kRedBlue) * keep + (b & kRedBlue) * weight) >> 8) & kRedBlue;
    const Lanes g = (((a & kGreen) * keep + (b & kGreen) * weight) >> 8) & kGreen;
    return rb | g | kOpaque;
}

// One source row, already X8R8G8B8, resampled along the columns: the
// samples gathered eight at a time, blended together.
void ScaleRow(const ScaleAxis& columns, const uint32_t* row, uint32_t* out) {
    const int count = static_cast<int>(columns.first.size());
    if (columns.replication > 0) {
        // A whole factor: each pixel repeated, nothing to blend.
        const int factor = columns.replication;
        // count is the source width times factor here, so the inner loop ends exactly at the end
        // of out.
        for (int x = 0; x < count; x += factor) {
            const uint32_t p = row[x / factor];
            for (int k = 0; k < factor; ++k) out[x + k] = p;
        }
        return;
    }
    const int* first = columns.first.data();
    const int* second = columns.second.data();
    const uint32_t* weight = columns.weight.data();
    int x = 0;
    for (; x + kLaneCount <= count; x += kLaneCount) {
        Lanes a, b, w;
        for (int lane = 0; lane < kLaneCount; ++lane) {
            a[lane] = row[first[x + lane]];
            b[lane] = row[second[x + lane]];
        }
        // memcpy because a vector's data need not lie on a 32-byte boundary.
        std::memcpy(&w, weight + x, sizeof w);
        const Lanes result = BlendLanes(a, b, w);
        std::memcpy(out + x, &result, sizeof result);
    }
    // The last count % 8 pixels, by the scalar form of the same sum.
    for (; x < count; ++x) out[x] = Blend(row[first[x]], row[second[x]], weight[x]);
}

void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int count) {
    int x = 0;
    const Lanes w = Lanes{} + weight;
    for (; x + kLaneCount <= count; x += kLaneCount) {
        Lanes va, vb;
        std::memcpy(&va, a + x, sizeof va);
        std::memcpy(&vb, b + x, sizeof vb);
        const Lanes result = BlendLanes(va, vb, w);
        std::memcpy(out + x, &result, sizeof result);
    }
    for (; x < count; ++x) out[x] = Blend(a[x], b[x], weight);
}

// A source row as X8R8G8B8 (widened, or opaque).
void WidenRow(const uint8_t* row, int width, int bitsPerPixel, uint32_t* out) {
    for (int x = 0; x < width; ++x) out[x] = Sample(row, x, bitsPerPixel);
}

}  // namespace

const uint32_t* Rgb565Table() {
    return kWide565.data();
}

// Sizes of zero or less give an empty rectangle. A 640x480 picture in 1920x1080 becomes 1280x960
// at (320, 60) in integer mode, otherwise 1440x1080 at (240, 0). Integer mode falls back to the
// fractional fit when the target is smaller than the source.
PictureRect FitPicture(int sourceW, int sourceH, int targetW, int targetH, ScaleMode mode) {
    if (sourceW <= 0 || sourceH <= 0 || targetW <= 0 || targetH <= 0) return {0, 0, 0, 0};
    int w, h;
    const int whole = std::min(targetW / sourceW, targetH / sourceH);
    if (mode == ScaleMode::kInteger && whole >= 1) {
        w = sourceW * whole;
        h = sourceH * whole;
    } else if (static_cast<int64_t>(targetW) * sourceH <= static_cast<int64_t>(targetH) * sourceW) {
        // Cross-multiplied in 64 bits, the shapes compare exactly; here the width is the tighter
        // limit. The max keeps a very flat picture at least one row high.
        w = targetW;
        h = std::max(1, static_cast<int>(static_cast<int64_t>(targetW) * sourceH / sourceW));
    } else {
        h = targetH;
        w = std::max(1, static_cast<int>(static_cast<int64_t>(targetH) * sourceW / sourceH));
    }
    return {(targetW - w) / 2, (targetH - h) / 2, w, h};
}

// Outside kSmooth the source sizes are divisors and must not be zero. For 640x480 into 1440x1080
// whole is 2, so pixels are doubled to 1280x960 and only the step from there to 1440x1080 is
// blended. kSmooth keeps whole at 1 and blends straight from the source.
void PlanScale(int sourceW, int sourceH, const PictureRect& rect, ScaleMode mode, ScalePlan* plan) {
    plan->sourceW = sourceW;
    plan->sourceH = sourceH;
    plan->rect = rect;
    int whole = 1;
    if (mode != ScaleMode::kSmooth) {
        whole = std::max(1, std::min(rect.w / sourceW, rect.h / sourceH));
    }
    PlanAxis(sourceW, rect.w, whole, &plan->columns);
    PlanAxis(sourceH, rect.h, whole, &plan->rows);
    // Scratch rows live in the plan so that frames need no allocation; two ScalePicture calls must
    // therefore not share a plan at the same time.
    plan->rowA.resize(rect.w);
    plan->rowB.resize(rect.w);
    plan->sourceRow.resize(sourceW);
}

void ScalePicture(ScalePlan* plan, const void* pixels, int pitch, int bitsPerPixel, void* target,
                  int targetPitch) {
    const PictureRect& rect = plan->rect;
    const auto* source = static_cast<const uint8_t*>(pixels);
    auto sourceRow = [&](int y) { return source + static_cast<ptrdiff_t>(y) * pitch; };
    // Two scaled source rows at hand: consecutive target rows mostly share
    // them, so each source row is scaled once.
    int rowOfA = -1, rowOfB = -1;
    // Returns source row y scaled across, from the cache if it is there. keep names the row the
    // caller still needs, whose buffer must survive. For rows 0 and 1, A takes 0 and B takes 1;
    // moving on to 1 and 2, B is found again and 2 replaces 0 in A.
    auto fetch = [&](int y, int keep) -> const uint32_t* {
        if (y == rowOfA) return plan->rowA.data();
        if (y == rowOfB) return plan->rowB.data();
        WidenRow(sourceRow(y), plan->sourceW, bitsPerPixel, plan->sourceRow.data());
        if (rowOfA != keep) {
            ScaleRow(plan->columns, plan->sourceRow.data(), plan->rowA.data());
            rowOfA = y;
            return plan->rowA.data();
        }
        ScaleRow(plan->columns, plan->sourceRow.data(), plan->rowB.data());
        rowOfB = y;
        return plan->rowB.data();
    };
    for (int y = 0; y < rect.h; ++y) {
        // Only pixels inside the rectangle are written; the bars around it stay as they were.
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) +
                                                static_cast<ptrdiff_t>(rect.y + y) * targetPitch) +
                    rect.x;
        const int first = plan->rows.first[y];
        const int second = plan->rows.second[y];
        const uint32_t weight = plan->rows.weight[y];
        if (weight == 0) {
            std::memcpy(out, fetch(first, -1), static_cast<size_t>(rect.w) * 4);
        } else {
            // Each call names the other row as keep; without that the second fetch could overwrite
            // the row a points to.
            const uint32_t* a = fetch(first, second);
            const uint32_t* b = fetch(second, first);
            BlendRows(a, b, weight, out, rect.w);
        }
    }
}

void ScalePictureReference(const ScalePlan& plan, const void* pixels, int pitch, int bitsPerPixel,
                           void* target, int targetPitch) {
    const auto* source = static_cast<const uint8_t*>(pixels);
    const PictureRect& rect = plan.rect;
    for (int y = 0; y < rect.h; ++y) {
        const uint8_t* top = source + static_cast<ptrdiff_t>(plan.rows.first[y]) * pitch;
        const uint8_t* bottom = source + static_cast<ptrdiff_t>(plan.rows.second[y]) * pitch;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) +
                                                static_cast<ptrdiff_t>(rect.y + y) * targetPitch);
        for (int x = 0; x < rect.w; ++x) {
            const int x0 = plan.columns.first[x], x1 = plan.columns.second[x];
            const uint32_t wx = plan.columns.weight[x];
            // Across first, then down, as in ScalePicture: every blend drops its fraction, so the
            // other order could give slightly different values.
            const uint32_t upper =
                Blend(Sample(top, x0, bitsPerPixel), Sample(top, x1, bitsPerPixel), wx);
            const uint32_t lower =
                Blend(Sample(bottom, x0, bitsPerPixel), Sample(bottom, x1, bitsPerPixel), wx);
            out[rect.x + x] = Blend(upper, lower, plan.rows.weight[y]);
        }
    }
}

}  // namespace platform
