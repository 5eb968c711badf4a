/*
 * Turns a display format's three channel masks into shifts and maxima, then fills lookup tables
 * that replace per-channel arithmetic with one index. DerivePixelFormat comes first, because
 * Build16BitTables takes its shifts and maxima from that result. The fade, darken and subtract
 * tables take 5-bit levels and store results already shifted into place, so a pixel's three
 * channel results can simply be combined.
 */
#include "draw/pixel_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace voDraw {

PixelFormatValues pixelFormat;
int32_t sineTable[kSineEntries];
uint8_t pixelToRgb5[kPixelToRgbEntries * 3];
uint16_t crossfadeTable[kLevelTableEntries];
uint16_t darkenAddTable[kLevelTableEntries];
uint16_t subtractTable[kSubtractEntries];
uint16_t greyTable[kGreyEntries];
uint8_t noiseTable[kNoiseEntries];

namespace {

// The mask must not be zero, or the loop would not end; DerivePixelFormat turns such masks away
// first.
uint16_t LowestBit(uint32_t mask) {
    uint16_t shift = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

bool DerivePixelFormat(uint32_t maskR, uint32_t maskG, uint32_t maskB, PixelFormatValues* out) {
    if (maskR == 0 || maskG == 0 || maskB == 0) return false;
    PixelFormatValues& f = *out;
    f.maskR = maskR;
    f.maskG = maskG;
    f.maskB = maskB;
    f.shiftR = LowestBit(maskR);
    f.shiftG = LowestBit(maskG);
    f.shiftB = LowestBit(maskB);
    f.maxR = maskR >> f.shiftR;
    f.maxG = maskG >> f.shiftG;
    f.maxB = maskB >> f.shiftB;
    // The tables hold 5-bit levels, so a 6-bit channel is entered one bit higher: green in 5-6-5
    // has shift 5 and maximum 63, which gives 6, and level 31 becomes 0x7C0.
    f.shift5R = static_cast<uint16_t>(f.shiftR + (f.maxR == 63 ? 1 : 0));
    f.shift5G = static_cast<uint16_t>(f.shiftG + (f.maxG == 63 ? 1 : 0));
    f.shift5B = static_cast<uint16_t>(f.shiftB + (f.maxB == 63 ? 1 : 0));
    // Keeps what is valid after a pixel is shifted right by one, without bits fallen in from the
    // neighbouring channel; 5-6-5 gives 0x7BEF.
    f.halfMask =
        ((f.maxR >> 1) << f.shiftR) | ((f.maxG >> 1) << f.shiftG) | ((f.maxB >> 1) << f.shiftB);
    f.halfMask2 = (f.halfMask << 16) | f.halfMask;
    f.whiteMask = maskR | maskG | maskB;
    return true;
}

void BuildSineTable() {
    for (int i = 0; i < kSineEntries; ++i) {
        // The cast cuts toward zero: entry 45 is 254 (from 254.56) and entry 225 is -254.
        sineTable[i] = static_cast<int32_t>(std::sin(i * kTwoPi / 360.0) * 360.0);
    }
}

void Build16BitTables(const PixelFormatValues& f) {
    std::fill(std::begin(pixelToRgb5), std::end(pixelToRgb5), 0);
    for (uint32_t r = 0; r <= f.maxR; ++r) {
        for (uint32_t g = 0; g <= f.maxG; ++g) {
            for (uint32_t b = 0; b <= f.maxB; ++b) {
                const uint32_t index = (r << f.shiftR) + (g << f.shiftG) + b;
                // Keeps formats wider than 16 bits from writing past the table.
                if (index >= kPixelToRgbEntries) continue;
                pixelToRgb5[index * 3] = static_cast<uint8_t>(f.maxR == 63 ? r >> 1 : r);
                pixelToRgb5[index * 3 + 1] = static_cast<uint8_t>(f.maxG == 63 ? g >> 1 : g);
                pixelToRgb5[index * 3 + 2] = static_cast<uint8_t>(f.maxB == 63 ? b >> 1 : b);
            }
        }
    }
    const uint16_t shifts[3] = {f.shift5R, f.shift5G, f.shift5B};
    for (int c = 0; c < 3; ++c) {
        for (int level = 0; level < 32; ++level) {
            for (int x = 0; x < 32; ++x) {
                for (int y = 0; y < 32; ++y) {
                    const int index = c * 32768 + level * 1024 + x * 32 + y;
                    // Level 0 gives x and level 31 gives y. The sum needs no clamp: the parts are
                    // at most 31 - level and level.
                    const int fade = std::max(0, x - level) + std::max(0, y - (31 - level));
                    // Here y is added in full, so the clamp is needed: x 20, level 8, y 25 gives
                    // 12 + 25 = 37, stored as 31.
                    const int darken = std::min(31, std::max(0, x - level) + y);
                    crossfadeTable[index] = static_cast<uint16_t>(fade << shifts[c]);
                    darkenAddTable[index] = static_cast<uint16_t>(darken << shifts[c]);
                }
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 32; ++y) {
                subtractTable[c * 1024 + x * 32 + y] =
                    static_cast<uint16_t>(std::max(0, x - y) << shifts[c]);
            }
        }
    }
    // The index is the sum of three 5-bit channels, at most 93, and the entry is their average.
    for (int n = 0; n < kGreyEntries; ++n) greyTable[n] = static_cast<uint16_t>(n / 3);
    for (int i = 0; i < kNoiseEntries; ++i) noiseTable[i] = static_cast<uint8_t>(std::rand() % 3);
}

}  // namespace voDraw
