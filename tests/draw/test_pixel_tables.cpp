/*
 * Checks the arithmetic behind pixel formats and the lookup tables that drawing uses.
 * DerivePixelFormat turns three channel masks into shifts, maxima and masks, and Build16BitTables
 * takes that result to fill the global tables, so the derivation has to come first. Expected
 * values are worked out by hand for a few entries, while both ends of the crossfade are checked
 * for every pair of 5-bit values.
 */
#include <gtest/gtest.h>

#include "draw/pixel_tables.h"

namespace {

TEST(PixelTables, FormatsDeriveTheirShiftsMaximaAndMasks) {
    const struct {
        uint32_t r, g, b;
        uint16_t shiftR, shiftG, shiftB;
        uint32_t maxR, maxG, maxB;
        // These shifts place a 5-bit value in a channel. They differ from the plain shifts just
        // for the six-bit green of 5-6-5, where 5 becomes 6.
        uint16_t shift5R, shift5G, shift5B;
        // halfMask clears the bits that cross into the next channel when a pixel is shifted right
        // by one: 15, 31 and 15 in 5-6-5 make 0x7BEF. halfMask2 repeats it for two pixels in one
        // word.
        uint32_t halfMask, halfMask2, whiteMask;
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, 11, 5, 0, 31, 63, 31, 11, 6, 0, 0x7BEF, 0x7BEF7BEF, 0xFFFF},
        {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 31, 31, 31, 10, 5, 0, 0x3DEF, 0x3DEF3DEF, 0x7FFF},
        {0xFF0000, 0x00FF00, 0x0000FF, 16, 8, 0, 255, 255, 255, 16, 8, 0, 0x7F7F7F, 0x7F7F7F7F,
         0xFFFFFF},
    };
    for (const auto& c : cases) {
        voDraw::PixelFormatValues f{};
        ASSERT_TRUE(voDraw::DerivePixelFormat(c.r, c.g, c.b, &f));
        EXPECT_EQ(f.shiftR, c.shiftR);
        EXPECT_EQ(f.shiftG, c.shiftG);
        EXPECT_EQ(f.shiftB, c.shiftB);
        EXPECT_EQ(f.maxR, c.maxR);
        EXPECT_EQ(f.maxG, c.maxG);
        EXPECT_EQ(f.maxB, c.maxB);
        EXPECT_EQ(f.shift5R, c.shift5R);
        EXPECT_EQ(f.shift5G, c.shift5G);
        EXPECT_EQ(f.shift5B, c.shift5B);
        EXPECT_EQ(f.halfMask, c.halfMask);
        // 32-bit pixels do not pack two to a word; the value is only meaningful at 16 bits.
        if (c.whiteMask <= 0xFFFF) {
            EXPECT_EQ(f.halfMask2, c.halfMask2);
        }
        EXPECT_EQ(f.whiteMask, c.whiteMask);
    }
    voDraw::PixelFormatValues f{};
    EXPECT_FALSE(voDraw::DerivePixelFormat(0, 0, 0, &f));  // a palette format
}

TEST(PixelTables, SpotValues) {
    voDraw::BuildSineTable();
    EXPECT_EQ(voDraw::sineTable[90], 360);
    // The sine is scaled by 360 and truncated: 360 × 0.7071 is 254.56, stored as 254.
    EXPECT_EQ(voDraw::sineTable[45], 254);
    EXPECT_EQ(voDraw::sineTable[180], 0);
    EXPECT_EQ(voDraw::sineTable[270], -360);
    EXPECT_EQ(voDraw::sineTable[449], voDraw::sineTable[89]);

    voDraw::PixelFormatValues f{};
    ASSERT_TRUE(voDraw::DerivePixelFormat(0xF800, 0x07E0, 0x001F, &f));
    voDraw::Build16BitTables(f);
    const uint16_t shifts[3] = {11, 6, 0};
    for (int c = 0; c < 3; ++c) {
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 32; ++y) {
                // The index is channel, level, first value, second value. Level 0 gives the first
                // value and level 31 the second.
                ASSERT_EQ(voDraw::crossfadeTable[c * 32768 + 0 * 1024 + x * 32 + y],
                          x << shifts[c]);
                ASSERT_EQ(voDraw::crossfadeTable[c * 32768 + 31 * 1024 + x * 32 + y],
                          y << shifts[c]);
            }
        }
    }
    // 5-6-5 white: 31, 63 halved to 31, 31; a mid grey pixel keeps its index.
    EXPECT_EQ(voDraw::pixelToRgb5[0xFFFF * 3 + 0], 31);
    EXPECT_EQ(voDraw::pixelToRgb5[0xFFFF * 3 + 1], 31);
    EXPECT_EQ(voDraw::pixelToRgb5[0xFFFF * 3 + 2], 31);
    const uint32_t grey = (16u << 11) | (33u << 5) | 7u;
    EXPECT_EQ(voDraw::pixelToRgb5[grey * 3 + 0], 16);
    EXPECT_EQ(voDraw::pixelToRgb5[grey * 3 + 1], 16);
    EXPECT_EQ(voDraw::pixelToRgb5[grey * 3 + 2], 7);
    // Sums are capped at 31. The entries fit 10 - 4 + y: 36 is held to 31, and 6 + 3 gives 9.
    EXPECT_EQ(voDraw::darkenAddTable[1 * 32768 + 4 * 1024 + 10 * 32 + 30], 31 << 6);
    EXPECT_EQ(voDraw::darkenAddTable[2 * 32768 + 4 * 1024 + 10 * 32 + 3], 9);
    EXPECT_EQ(voDraw::subtractTable[0 * 1024 + 20 * 32 + 5], 15 << 11);
    // 5 - 20 stops at 0 instead of wrapping.
    EXPECT_EQ(voDraw::subtractTable[2 * 1024 + 5 * 32 + 20], 0);
    // The index is the sum of three 5-bit channels: 93 / 3 = 31, and 5 / 3 truncates to 1.
    EXPECT_EQ(voDraw::greyTable[93], 31);
    EXPECT_EQ(voDraw::greyTable[5], 1);
    bool seen[3] = {};
    for (uint8_t n : voDraw::noiseTable) {
        // Stops the test before a value of 3 or more could index past the end of seen.
        ASSERT_LT(n, 3);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
