// The back buffer's pixel format, as masks, shifts and maxima, and the lookup
// tables built from it at display setup for the row effects and blitters.
#pragma once

#include <cstdint>

namespace voDraw {

struct PixelFormatValues {
    uint32_t maskR, maskG, maskB;
    uint16_t shiftR, shiftG, shiftB;
    uint32_t maxR, maxG, maxB;
    uint16_t shift5R, shift5G, shift5B;
    uint32_t halfMask;
    uint32_t halfMask2;
    uint32_t whiteMask;
};

// False for a format with an empty channel mask (palette modes).
bool DerivePixelFormat(uint32_t maskR, uint32_t maskG, uint32_t maskB, PixelFormatValues* out);

// The values of the current back buffer, set by display setup.
extern PixelFormatValues pixelFormat;

// Pi and a whole turn in double, for the tables and the effects that bend rows.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

constexpr int kSineEntries = 450;
constexpr int kPixelToRgbEntries = 65536;
constexpr int kLevelTableEntries = 3 * 32 * 32 * 32;
constexpr int kSubtractEntries = 3 * 32 * 32;
constexpr int kGreyEntries = 94;
constexpr int kNoiseEntries = 10000;

// sin(i degrees) × 360, truncated; entries past 359 let cosines read i + 90.
extern int32_t sineTable[kSineEntries];
// Built only on a 16-bit desktop. pixelToRgb5 holds (r, g, b) triples.
extern uint8_t pixelToRgb5[kPixelToRgbEntries * 3];
extern uint16_t crossfadeTable[kLevelTableEntries];  // [c][L][x][y]
extern uint16_t darkenAddTable[kLevelTableEntries];  // [c][L][x][y]
extern uint16_t subtractTable[kSubtractEntries];     // [c][x][y]
extern uint16_t greyTable[kGreyEntries];
extern uint8_t noiseTable[kNoiseEntries];

void BuildSineTable();
// In this order: pixelToRgb5, crossfadeTable, darkenAddTable, subtractTable,
// greyTable, noiseTable (the last draws from rand()).
void Build16BitTables(const PixelFormatValues& format);

}  // namespace voDraw
