/*
 * Checks the surface layer directly, without a window or the object table. Copies and fills run
 * twice, once through the fast routine and once through a plain reference, and the two memories
 * must match byte for byte. The BMP tests build files in memory and compare the loaded pixels with
 * computed values or with SDL's own decoder. Two of them change VO_DISPLAY_DEPTH around the load,
 * since the loader picks its pixel format from it. Random pictures come from fixed seeds, so a
 * failing case can be repeated.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "draw/blitters.h"
#include "draw/bmp_builder.h"
#include "platform/surface.h"

namespace {

using platform::PixelFormat;
using platform::Surface;
using platform::SurfaceRect;

constexpr PixelFormat k565 = {16, 0xF800, 0x07E0, 0x001F};
// The top byte of these pixels belongs to no channel, so comparisons with known colours mask it
// off.
constexpr PixelFormat k888 = {32, 0xFF0000, 0x00FF00, 0x0000FF};

// Lets unique_ptr give surfaces back through the platform call instead of delete, also when an
// ASSERT leaves a test early. A null pointer never reaches the deleter.
struct SurfaceDeleter {
    void operator()(Surface* s) const { platform::ReleaseSurface(s); }
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceDeleter>;

SurfacePtr Make(int w, int h, const PixelFormat& f) {
    return SurfacePtr(platform::CreateSurfaceFormat(w, h, f));
}

// Pictures of three kinds: long runs, a checkerboard, noise; key value 0.
void Paint(Surface* s, int kind, std::mt19937* rng) {
    for (int y = 0; y < s->height; ++y) {
        for (int x = 0; x < s->width; ++x) {
            // Setting the lowest bit keeps a random colour from being 0, the key value, in either
            // format. Transparent pixels are then just those a pattern asks for.
            const uint32_t colour = ((*rng)() & 0xFFFFFF) | 1;
            uint32_t p = colour;
            // Cells are seven pixels wide and five high, and every third one along a row is
            // transparent.
            if (kind == 0) p = ((x / 7 + y / 5) % 3 == 0) ? 0 : colour;
            // The checkerboard is the worst case for cached spans, as no run is longer than one
            // pixel.
            if (kind == 1) p = ((x + y) % 2 == 0) ? 0 : colour;
            if (kind == 2) p = ((*rng)() % 3 == 0) ? 0 : colour;
            // The unused byte of 32-bit pixels must not decide transparency.
            if (s->bitsPerPixel == 32) p |= ((*rng)() & 0xFF) << 24;
            platform::WritePixel(s, x, y, p);
        }
    }
}

bool SameMemory(const Surface* a, const Surface* b) {
    // Compares whole rows, padding included, so a write beside the target rectangle shows too.
    // Both surfaces must have the same height and pitch.
    return std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->height) == 0;
}

TEST(Surface, KeyedAndPlainCopiesMatchTheReference) {
    std::mt19937 rng(1234);
    for (const PixelFormat& f : {k565, k888}) {
        for (int kind = 0; kind < 3; ++kind) {
            // The odd width gives rows that do not divide evenly into larger units.
            auto src = Make(97, 61, f);
            Paint(src.get(), kind, &rng);
            platform::SetColorKey(src.get(), 0, 0);
            for (int round = 0; round < 40; ++round) {
                if (round == 20) {
                    // A write after the first copies must be seen by the next ones.
                    Paint(src.get(), (kind + 1) % 3, &rng);
                }
                auto fast = Make(120, 80, f);
                auto slow = Make(120, 80, f);
                // The target starts as noise, the same in both copies, so a transparent pixel that
                // gets written by mistake is noticed.
                Paint(fast.get(), 2, &rng);
                std::memcpy(slow->pixels, fast->pixels,
                            static_cast<size_t>(fast->pitch) * fast->height);
                const int left = rng() % 97;
                const int top = rng() % 61;
                // Adding at most 97 - left keeps the right edge within the picture. The size may
                // also come out as 0, and an empty rectangle must still succeed.
                SurfaceRect r{left, top, left + static_cast<int>(rng() % (98 - left)),
                              top + static_cast<int>(rng() % (62 - top))};
                if (round % 3 == 0) {
                    // Whole rows take their own path.
                    r.left = 0;
                    r.right = 97;
                }
                // The largest position puts the copy flush with the right edge: a full row of 97
                // pixels can start at 0 to 23, and 23 + 97 = 120.
                const int x = rng() % (121 - (r.right - r.left));
                const int y = rng() % (81 - (r.bottom - r.top));
                // Three rounds in four use the key. As whole rows come every third round, both
                // kinds of copy meet them: round 0 with the key, round 3 without.
                const bool keyed = round % 4 != 3;
                ASSERT_TRUE(voDraw::Blit(fast.get(), x, y, src.get(), r, keyed));
                voDraw::BlitReference(slow.get(), x, y, src.get(), r, keyed);
                ASSERT_TRUE(SameMemory(fast.get(), slow.get()))
                    << "bpp " << f.bitsPerPixel << " kind " << kind << " round " << round;
            }
        }
    }
}

TEST(Surface, PreparedSpansServeTheFirstCopiesAndFollowLaterWrites) {
    std::mt19937 rng(99);
    for (const PixelFormat& f : {k565, k888}) {
        auto plain = Make(20, 10, f);
        voDraw::PrepareKeyedCopies(plain.get());
        // Asking for spans on such a surface is allowed and changes nothing here.
        EXPECT_FALSE(plain->runsValid) << "a picture without a key has no spans to cache";

        auto src = Make(57, 33, f);
        Paint(src.get(), 0, &rng);
        platform::SetColorKey(src.get(), 0, 0);
        // Builds the spans ahead of the first copy, so round 0 draws from prepared data.
        voDraw::PrepareKeyedCopies(src.get());
        EXPECT_TRUE(src->runsValid);
        for (int round = 0; round < 2; ++round) {
            // The cache is valid at this point, so this shows that writing pixels makes a later
            // copy work from the new picture.
            if (round == 1) Paint(src.get(), 2, &rng);
            auto fast = Make(60, 40, f);
            auto slow = Make(60, 40, f);
            const SurfaceRect r{0, 0, 57, 33};
            ASSERT_TRUE(voDraw::Blit(fast.get(), 2, 3, src.get(), r, true));
            voDraw::BlitReference(slow.get(), 2, 3, src.get(), r, true);
            EXPECT_TRUE(SameMemory(fast.get(), slow.get()))
                << "bpp " << f.bitsPerPixel << " round " << round;
        }
    }
}

TEST(Surface, KeyRangeCoversLowToHigh) {
    auto src = Make(4, 1, k565);
    auto dst = Make(4, 1, k565);
    // The pixels are 10, 11, 12 and 13, and the key range 11 to 12 includes both ends. The two
    // middle ones must therefore leave the 7 underneath.
    for (int x = 0; x < 4; ++x) platform::WritePixel(src.get(), x, 0, 10 + x);
    voDraw::Fill(dst.get(), {0, 0, 4, 1}, 7);
    platform::SetColorKey(src.get(), 11, 12);
    ASSERT_TRUE(voDraw::Blit(dst.get(), 0, 0, src.get(), {0, 0, 4, 1}, true));
    EXPECT_EQ(platform::ReadPixel(dst.get(), 0, 0), 10u);
    EXPECT_EQ(platform::ReadPixel(dst.get(), 1, 0), 7u);
    EXPECT_EQ(platform::ReadPixel(dst.get(), 2, 0), 7u);
    EXPECT_EQ(platform::ReadPixel(dst.get(), 3, 0), 13u);
}

TEST(Surface, OverlappingCopyWithinOneSurfaceActsAsMemmove) {
    std::mt19937 rng(7);
    for (bool keyed : {false, true}) {
        // Down and right, up and left, and sideways within the same rows. A copy that runs in one
        // fixed direction would overwrite source pixels it has yet to read in at least one of
        // these.
        for (const auto& [dx, dy] : {std::pair{3, 2}, std::pair{-3, -2}, std::pair{5, 0}}) {
            auto s = Make(40, 30, k565);
            Paint(s.get(), 2, &rng);
            platform::SetColorKey(s.get(), 0, 0);
            auto expected = Make(40, 30, k565);
            std::memcpy(expected->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->height);
            // The reference reads from this untouched duplicate, so its source and target never
            // overlap and its result is what memmove semantics demand.
            auto copy = Make(40, 30, k565);
            std::memcpy(copy->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->height);
            // The key is a property of the surface and not of its pixels, so memcpy does not bring
            // it along.
            platform::SetColorKey(copy.get(), 0, 0);
            const SurfaceRect r{10, 10, 30, 20};
            voDraw::BlitReference(expected.get(), 10 + dx, 10 + dy, copy.get(), r, keyed);
            ASSERT_TRUE(voDraw::Blit(s.get(), 10 + dx, 10 + dy, s.get(), r, keyed));
            EXPECT_TRUE(SameMemory(s.get(), expected.get()))
                << dx << "," << dy << " keyed " << keyed;
        }
    }
}

TEST(Surface, RectanglesOutsideAreRefusedAndWriteNothing) {
    auto src = Make(10, 10, k565);
    auto dst = Make(20, 20, k565);
    // A source that is not zero makes a stray write visible against the blank target.
    voDraw::Fill(src.get(), {0, 0, 10, 10}, 0x1234);
    const struct {
        SurfaceRect source;
        int x, y;
    } cases[] = {
        {{0, 0, 11, 10}, 0, 0},  // past the source's right edge
        {{-1, 0, 5, 5}, 0, 0},   // before its left edge
        {{0, 0, 5, 5}, 16, 0},   // destination past the right edge
        {{0, 0, 5, 5}, 0, -1},   // destination above the top
        {{5, 0, 4, 5}, 0, 0},    // inverted
    };
    for (const auto& c : cases) {
        // Rectangles that stick out are refused as a whole, not clipped to the part that fits. In
        // the third case 16 + 5 = 21 passes the width of 20.
        EXPECT_FALSE(voDraw::Blit(dst.get(), c.x, c.y, src.get(), c.source, false));
    }
    EXPECT_FALSE(voDraw::Fill(dst.get(), {15, 15, 21, 18}, 0xFFFF));
    EXPECT_FALSE(voDraw::StretchBlit(dst.get(), {15, 15, 25, 18}, src.get(), {0, 0, 5, 5}, false));
    // Here the target fits and the source is one column too wide, so both rectangles need their
    // own check.
    EXPECT_FALSE(voDraw::StretchBlit(dst.get(), {0, 0, 8, 8}, src.get(), {0, 0, 11, 5}, false));
    auto zero = Make(20, 20, k565);
    // New surfaces start out as zeros, which makes a fresh one the picture of an untouched target.
    EXPECT_TRUE(SameMemory(dst.get(), zero.get()));
}

TEST(Surface, FillsMatchTheReference) {
    for (const PixelFormat& f : {k565, k888}) {
        // The last value does not fit 16 bits. Fill must keep its low half, 0xCDEF, so the
        // reference gets the colour already masked at that depth.
        for (uint32_t colour : {0x0000u, 0xFFFFu, 0x1234u, 0x00ABCDEFu}) {
            auto fast = Make(33, 17, f);
            auto slow = Make(33, 17, f);
            // An odd start and an odd width of 27 leave partial units at the row ends, and the
            // margin around the rectangle must stay zero.
            ASSERT_TRUE(voDraw::Fill(fast.get(), {3, 2, 30, 15}, colour));
            voDraw::FillReference(slow.get(), {3, 2, 30, 15},
                                  f.bitsPerPixel == 16 ? colour & 0xFFFF : colour);
            EXPECT_TRUE(SameMemory(fast.get(), slow.get())) << std::hex << colour;
        }
    }
}

TEST(Surface, StretchIsNearestNeighbour) {
    auto src = Make(2, 2, k565);
    platform::WritePixel(src.get(), 0, 0, 1);
    platform::WritePixel(src.get(), 1, 0, 2);
    platform::WritePixel(src.get(), 0, 1, 3);
    platform::WritePixel(src.get(), 1, 1, 0);
    platform::SetColorKey(src.get(), 0, 0);
    auto dst = Make(5, 4, k565);
    voDraw::Fill(dst.get(), {0, 0, 5, 4}, 9);
    // Two source pixels cover four columns, so columns 1 and 2 show the first and 3 and 4 the
    // second. The source's bottom right pixel is the key, which leaves the 9 in that quarter.
    // Column 0 lies outside the target and keeps its 9 as well.
    ASSERT_TRUE(voDraw::StretchBlit(dst.get(), {1, 0, 5, 4}, src.get(), {0, 0, 2, 2}, true));
    const uint32_t expected[4][5] = {
        {9, 1, 1, 2, 2}, {9, 1, 1, 2, 2}, {9, 3, 3, 9, 9}, {9, 3, 3, 9, 9}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(platform::ReadPixel(dst.get(), x, y), expected[y][x]);
    }
}

TEST(Surface, LostSurfaceRefusesCopiesUntilRestoredEmpty) {
    auto src = Make(8, 8, k565);
    auto dst = Make(8, 8, k565);
    voDraw::Fill(src.get(), {0, 0, 8, 8}, 0x4321);
    platform::SetLost(src.get(), true);
    EXPECT_FALSE(voDraw::Blit(dst.get(), 0, 0, src.get(), {0, 0, 8, 8}, false));
    EXPECT_EQ(platform::ReadPixel(dst.get(), 0, 0), 0u);
    // Restoring makes the surface usable again but does not bring the old pixels back: it reads 0,
    // not 0x4321, and whoever owns it has to draw the contents anew.
    platform::Restore(src.get());
    EXPECT_FALSE(platform::IsLost(src.get()));
    EXPECT_EQ(platform::ReadPixel(src.get(), 3, 3), 0u);
    EXPECT_TRUE(voDraw::Blit(dst.get(), 0, 0, src.get(), {0, 0, 8, 8}, false));
}

TEST(Surface, SizesOutsideTheRangeAreRefused) {
    // An empty side, a negative side and one past the largest width; all three give a null pointer
    // instead of a surface.
    for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{65536, 1}}) {
        EXPECT_EQ(platform::CreateSurface(w, h), nullptr) << w << "x" << h;
    }
    SurfacePtr s(platform::CreateSurface(3, 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(platform::ReadPixel(s.get(), 2, 1), 0u);
    // The pitch is in bytes and may exceed the pixels of a row, so code that walks rows must use
    // it rather than the width.
    EXPECT_GE(s->pitch, 3 * s->bitsPerPixel / 8);
}

// Each variant decodes to the same four colours in 5-6-5.
TEST(Surface, BmpVariantsLoadInTheDisplayFormat) {
    const std::vector<test::Rgb> palette = {
        {0, 0, 0}, {255, 0, 255}, {12, 200, 99}, {255, 255, 255}};
    // Listed from the top row down. The second row mirrors the first, so swapped rows would show.
    const std::vector<uint32_t> indices = {0, 1, 2, 3, 3, 2, 1, 0};
    std::vector<uint32_t> rgb;
    rgb.reserve(indices.size());
    for (uint32_t i : indices) {
        rgb.push_back((palette[i].r << 16) | (palette[i].g << 8) | palette[i].b);
    }
    // RLE8: two rows of four, bottom row first, each as literal runs, then end.
    const std::vector<uint8_t> rle = {0, 4, 3, 2, 1, 0, 0, 0, 0, 4, 0, 1, 2, 3, 0, 0, 0, 1};
    // The paletted files carry indices and the others full colours, yet the loop below expects the
    // same eight pixels from them. The run-length file passes no indices, as its bytes are given
    // ready encoded.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"4-bit", test::MakeBmp(4, 2, 4, palette, indices)},
        {"8-bit", test::MakeBmp(4, 2, 8, palette, indices)},
        {"8-bit RLE", test::MakeBmp(4, 2, 8, palette, {}, rle)},
        {"24-bit", test::MakeBmp24(4, 2, rgb)},
        {"32-bit", test::MakeBmp(4, 2, 32, {}, rgb)},
    };
    for (const auto& c : cases) {
        SurfacePtr s(platform::LoadBmp(c.file.data(), c.file.size()));
        ASSERT_NE(s, nullptr) << c.name;
        ASSERT_EQ(s->bitsPerPixel, 16);
        for (int i = 0; i < 8; ++i) {
            const test::Rgb& p = palette[indices[i]];
            // Channels are cut down, not rounded. For 12, 200, 99 the fields are 1, 50 and 12,
            // which makes 0x0E4C.
            EXPECT_EQ(platform::ReadPixel(s.get(), i % 4, i / 4),
                      static_cast<uint32_t>(((p.r >> 3) << 11) | ((p.g >> 2) << 5) | (p.b >> 3)))
                << c.name << " pixel " << i;
        }
    }
    // 1-bit: two colours.
    const std::vector<uint8_t> mono =
        test::MakeBmp(3, 1, 1, {{0, 0, 0}, {255, 255, 255}}, {1, 0, 1});
    SurfacePtr s(platform::LoadBmp(mono.data(), mono.size()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(platform::ReadPixel(s.get(), 0, 0), 0xFFFFu);
    EXPECT_EQ(platform::ReadPixel(s.get(), 1, 0), 0u);
    EXPECT_EQ(platform::ReadPixel(s.get(), 2, 0), 0xFFFFu);
}

TEST(Surface, BmpAtThirtyTwoBitsKeepsEightBitChannels) {
    setenv("VO_DISPLAY_DEPTH", "32", 1);
    const std::vector<uint8_t> file = test::MakeBmp24(2, 1, {0x123456, 0xFFFFFF});
    SurfacePtr s(platform::LoadBmp(file.data(), file.size()));
    // Dropped straight after the load and before the first check, because a failed ASSERT returns
    // at once and would leave the 32-bit setting to later tests.
    unsetenv("VO_DISPLAY_DEPTH");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bitsPerPixel, 32);
    // At this depth the channels arrive whole, where 5-6-5 would have lost the low bits of
    // 0x123456.
    EXPECT_EQ(platform::ReadPixel(s.get(), 0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(platform::ReadPixel(s.get(), 1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// The engine's own reading of plain 24-bit files gives what SDL's decoder and
// converter give, in both depths, for every row padding and both row orders;
// a longer header (read by SDL) the same; the padding bytes are zero.
TEST(Surface, PlainBmpReadsAsSdlDecodesIt) {
    std::mt19937 rng(24);
    for (int depth : {16, 32}) {
        if (depth == 32) setenv("VO_DISPLAY_DEPTH", "32", 1);
        // File rows are padded to four bytes. Widths 1 to 4 take 3, 6, 9 and 12 bytes and so need
        // 1, 2, 3 and 0 bytes of padding, and the larger widths repeat the pattern.
        for (int width = 1; width <= 9; ++width) {
            for (int height : {1, 3, -3}) {
                for (uint32_t header : {40u, 108u}) {
                    const int rows = std::abs(height);
                    std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows);
                    for (uint32_t& p : pixels) p = rng() & 0xFFFFFF;
                    std::vector<uint8_t> file = test::MakeBmp24(width, rows, pixels);
                    // Byte 22 holds the height, and a negative one means the rows run from the top
                    // down. The pixel bytes stay as built, so the same data now stands for the
                    // picture with its rows reversed.
                    if (height < 0) test::Put32At(&file, 22, static_cast<uint32_t>(height));
                    if (header != 40) test::WidenInfoHeader(&file, header);
                    SCOPED_TRACE(testing::Message() << depth << "-bit, " << width << " x " << height
                                                    << ", header " << header);
                    SurfacePtr s(platform::LoadBmp(file.data(), file.size()));
                    ASSERT_NE(s, nullptr);
                    // The final 1 lets SDL close the memory stream. The stream reads from the
                    // vector without copying it, so the file has to stay alive during the call.
                    SDL_Surface* decoded = SDL_LoadBMP_RW(
                        SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
                    ASSERT_NE(decoded, nullptr) << SDL_GetError();
                    SDL_Surface* want = SDL_ConvertSurfaceFormat(
                        decoded, depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888, 0);
                    // Released before the next check, so that a failed conversion does not leak
                    // it.
                    SDL_FreeSurface(decoded);
                    ASSERT_NE(want, nullptr);
                    for (int y = 0; y < rows; ++y) {
                        const auto* row =
                            static_cast<const uint8_t*>(want->pixels) + y * want->pitch;
                        for (int x = 0; x < width; ++x) {
                            // At 16 bits just two bytes are copied in, so the rest must already be
                            // zero. Reading them as the low half relies on a little-endian
                            // machine.
                            uint32_t expected = 0;
                            std::memcpy(&expected, row + x * depth / 8, depth / 8);
                            ASSERT_EQ(platform::ReadPixel(s.get(), x, y) & 0xFFFFFF,
                                      expected & 0xFFFFFF)
                                << x << ", " << y;
                        }
                        const int used = width * depth / 8;
                        // SameMemory compares padding too, so these bytes must have a fixed value
                        // and not whatever the memory held before.
                        for (int b = used; b < s->pitch; ++b)
                            ASSERT_EQ(s->pixels[y * s->pitch + b], 0) << "padding of row " << y;
                    }
                    SDL_FreeSurface(want);
                }
            }
        }
        unsetenv("VO_DISPLAY_DEPTH");
    }
}

TEST(Surface, DamagedBmpIsRefusedWithoutOverrun) {
    std::vector<uint32_t> pixels(16 * 16, 0x808080);
    const std::vector<uint8_t> good = test::MakeBmp24(16, 16, pixels);
    // Every truncation, and a header claiming an enormous picture.
    for (size_t length = 0; length < good.size(); length += 7) {
        // The lengths run 0, 7, 14 and so on up to 819 of the 822 bytes, which cuts the headers as
        // well as the rows. The vector holds just the kept bytes, so reading on past the cut would
        // leave its storage.
        std::vector<uint8_t> cut(good.begin(), good.begin() + length);
        SurfacePtr s(platform::LoadBmp(cut.data(), cut.size()));
        EXPECT_EQ(s, nullptr) << "length " << length;
    }
    std::vector<uint8_t> huge = good;
    // Width and height are little-endian at bytes 18 and 22. With three bytes set, both become
    // 16,777,215, and the size of such a picture overflows 32-bit arithmetic, so a wrapped product
    // could look small enough to allocate.
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF;
    huge[22] = 0xFF;
    huge[23] = 0xFF;
    huge[24] = 0xFF;
    SurfacePtr s(platform::LoadBmp(huge.data(), huge.size()));
    EXPECT_EQ(s, nullptr);
}

// A run-length picture that ends at once may not claim 12000 x 12000 pixels
// from a few bytes; one whose runs fill what it claims still loads.
TEST(Surface, RunLengthBmpClaimsNoMorePixelsThanItsBytesEncode) {
    // The bytes 0, 1 mark the end of the picture, so nothing stands behind the claimed 144 million
    // pixels.
    const std::vector<uint8_t> bomb = test::MakeBmp(12000, 12000, 8, {{0, 0, 0}}, {}, {0, 1});
    SurfacePtr s(platform::LoadBmp(bomb.data(), bomb.size()));
    EXPECT_EQ(s, nullptr);
    std::vector<uint8_t> runs;
    // A run of 255 pixels of colour 0, then the end of the line. Forty rows and the end mark take
    // 162 bytes for 10,200 pixels, so the limit must still admit about 63 pixels a byte.
    for (int row = 0; row < 40; ++row) runs.insert(runs.end(), {255, 0, 0, 0});
    runs.insert(runs.end(), {0, 1});
    const std::vector<uint8_t> dense = test::MakeBmp(255, 40, 8, {{0, 0, 0}}, {}, runs);
    SurfacePtr t(platform::LoadBmp(dense.data(), dense.size()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 255);
}

}  // namespace
